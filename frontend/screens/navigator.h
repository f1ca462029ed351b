// The main screens of one run and the way between them: screens are made by factories registered
// under a ScreenId and loaded on first show; modal dialogs that one folder shows and another
// provides are registered under a DialogId. A button or Window menu entry whose screen or dialog is
// not registered stays disabled. The application object registers what this build has.
#ifndef FRONTEND_SCREENS_NAVIGATOR_H
#define FRONTEND_SCREENS_NAVIGATOR_H

#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QDialog;
class QWidget;

namespace frontend {

class Help;
class MainScreen;

enum class ScreenId { Start, Home, Data, Fit, Spreadsheet, Graph };
enum class DialogId { FittingFunction, UserFunction, YErrorMode, XErrorMode, About };

class Navigator final : public QObject {
    Q_OBJECT
  public:
    using ScreenFactory = std::function<MainScreen*()>;
    using DialogFactory = std::function<std::unique_ptr<QDialog>(QWidget* parent)>;

    // `help` is told to quit when the run ends.
    explicit Navigator(Help& help);
    ~Navigator() override;

    void registerScreen(ScreenId id, ScreenFactory factory);
    void registerDialog(DialogId id, DialogFactory factory);
    bool hasScreen(ScreenId id) const { return screenFactories_.count(id) != 0; }
    bool hasDialog(DialogId id) const { return dialogFactories_.count(id) != 0; }
    // A new dialog of the kind, or null when none is registered.
    std::unique_ptr<QDialog> makeDialog(DialogId id, QWidget* parent);

    // The screen when it is loaded, else null.
    MainScreen* loaded(ScreenId id) const;
    template <typename T> T* loadedAs(ScreenId id) const { return dynamic_cast<T*>(loaded(id)); }
    // The loaded screens in the order they were loaded.
    std::vector<MainScreen*> loadedScreens() const;
    // Loads the screen when needed and returns it; null when no factory is registered.
    MainScreen* load(ScreenId id);

    // Hides `from` (when given), shows the screen `id` and lets it refresh itself. With `hourglass`
    // the wait pointer shows on the current screen until the target has refreshed.
    void showScreen(ScreenId id, QWidget* from = nullptr, bool hourglass = false);
    // Unloads a loaded screen; false when it refused to close.
    bool unload(MainScreen* screen);
    // Called by a screen that has closed: it is no longer loaded.
    void forget(MainScreen* screen);

    // Tells every loaded screen to show the state of the Save buttons (RefreshSaveState).
    void refreshSaveState();

    // Ends the run: the main program leaves its event loop on ended().
    void end();
    bool hasEnded() const { return ended_; }

  signals:
    void ended();

  private:
    Help& help_;
    std::map<ScreenId, ScreenFactory> screenFactories_;
    std::map<DialogId, DialogFactory> dialogFactories_;
    struct LoadedScreen {
        ScreenId id;
        QPointer<MainScreen> screen;
    };
    std::vector<LoadedScreen> loaded_;
    bool ended_ = false;
};

} // namespace frontend

#endif
