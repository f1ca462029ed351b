// The base of every main screen (start, home, data, fit, spreadsheet, graph setup) and of the modal
// dialogs: F1 opens the screen's help page, unloading tells the help viewer to quit, and a modal
// dialog shown from a main screen makes it active again when it closes.
//
// Every screen and dialog receives the ScreenContext (the way to the other screens, the dialogs and
// help services, the edition and the program's folder) and, besides, exactly the models it uses:
// the session record for its own flags and texts, the data set (session/data_set.h) for anything of
// the data, error modes, function or fit.
#ifndef FRONTEND_SCREENS_MAIN_SCREEN_H
#define FRONTEND_SCREENS_MAIN_SCREEN_H

#include "platform/dialogs.h"
#include "platform/help.h"
#include "screens/navigator.h"
#include "session/session.h"

#include <QDialog>
#include <QMainWindow>

namespace frontend {

// What every screen and dialog uses of the program around it.
struct ScreenContext {
    Navigator& navigator;
    Dialogs& dialogs;
    Help& help;
    Edition edition;
    QString programPath; // AppPath: the program's folder, ending in a separator

    // A file shipped beside the program.
    QString programFile(const QString& name) const { return programPath + name; }
    // "Quorvex" or "Tessaly".
    QString productWord() const;
};

class MainScreen : public QMainWindow {
    Q_OBJECT
  public:
    MainScreen(const ScreenContext& context, ScreenId id, int helpContext);

    ScreenId id() const { return id_; }
    const ScreenContext& context() const { return context_; }
    Navigator& navigator() const { return context_.navigator; }
    Dialogs& dialogs() const { return context_.dialogs; }

    // Runs every time the screen becomes active: when it is shown, and when a modal dialog shown
    // from it closes.
    virtual void activate() = 0;
    // This screen's part of RefreshSaveState.
    virtual void showSaveState() {}

    // Shows the dialog modal through the Dialogs service; then the screen becomes active again.
    int runModal(QDialog& dialog);

    // Unloads the screen as the program does (Navigator::unload); false when it refused.
    bool unload();

  protected:
    // Whether the screen may unload now; a screen that refuses keeps itself loaded.
    virtual bool queryUnload() { return true; }
    // The window's close button does what the screen's own exit does. By default that exit unloads
    // the screen (queryUnload may still refuse); a screen whose exit is something else does it here
    // and returns false.
    virtual bool closeButtonUnloads() { return true; }
    // True while the program itself unloads the screen, false for the window's close button.
    bool unloadingByProgram() const { return unloadingByProgram_; }
    // Shift + right mouse button on the screen's background.
    virtual void toggleStyle() {}

    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    const ScreenContext& context_;
    ScreenId id_;
    bool unloadingByProgram_ = false;
};

// Window flags of a window without a close box.
Qt::WindowFlags WithoutCloseBox(Qt::WindowFlags kind);

// A modal dialog of the application: F1 opens its help page, and closing it tells the help viewer
// to quit.
class ModalDialog : public QDialog {
    Q_OBJECT
  public:
    ModalDialog(const ScreenContext& context, QWidget* parent, int helpContext,
                Qt::WindowFlags flags = WithoutCloseBox(Qt::Dialog));
    void done(int result) override;

  protected:
    const ScreenContext& context_;
};

// The edition's icon file beside the program ("quorvex.svg" or "tessaly.svg"), and the icon itself
// (an empty icon when the file is missing).
QString EditionIconFile(const ScreenContext& context);
QIcon EditionIcon(const ScreenContext& context);

// F1 in the window opens the help page of the context.
void AddHelpKey(QWidget& window, Help& help, int context);

// Puts the window in the middle of the screen it is on.
void CentreOnScreen(QWidget& window);

} // namespace frontend

#endif
