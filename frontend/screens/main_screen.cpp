/*
 * Gives main screens and modal dialogs their shared behaviour: an F1 key bound to a help context,
 * and closing that tells a program unload apart from the window's close button. A modal dialog run
 * from a screen gives control back to that screen when it closes. Helpers pick the edition's icon
 * and centre a window. A screen only leaves memory through closeEvent, which quits help, removes
 * the screen from the Navigator and schedules its deletion, so every unload path must pass through
 * close().
 */
#include "screens/main_screen.h"

#include "session/helpers.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QScreen>
#include <QShortcut>

namespace frontend {

// The shortcut is a child of the window and dies with it. Qt::WindowShortcut makes F1 fire only
// while this window is active. The lambda keeps `help` by reference, so the Help object must
// outlive the window.
void AddHelpKey(QWidget& window, Help& help, int context) {
    auto* key = new QShortcut(QKeySequence(Qt::Key_F1), &window);
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, &window, [&help, context] { help.showContext(context); });
}

QString ScreenContext::productWord() const {
    return EditionWord(edition);
}

MainScreen::MainScreen(const ScreenContext& context, ScreenId id, int helpContext)
    : context_(context), id_(id) {
    // Qt must not delete the screen on close; closeEvent calls deleteLater itself, and only once
    // the close has been accepted, so a refused close leaves the screen intact.
    setAttribute(Qt::WA_DeleteOnClose, false);
    AddHelpKey(*this, context.help, helpContext);
}

int MainScreen::runModal(QDialog& dialog) {
    // activate() runs even when the screen is hidden, so its state is refreshed after every
    // dialog; raising the window only makes sense for a visible one.
    const int result = context_.dialogs.runModal(dialog);
    // The last box of the dialog may have been the active window; the screen below takes over again.
    if (isVisible()) {
        raise();
        activateWindow();
    }
    activate();
    return result;
}

bool MainScreen::unload() {
    // The flag is only true during close(), so closeEvent can tell this call apart from a later
    // click on the close button.
    unloadingByProgram_ = true;
    const bool closed = close();
    unloadingByProgram_ = false;
    return closed;
}

void MainScreen::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton && (event->modifiers() & Qt::ShiftModifier)) {
        toggleStyle();
        event->accept();
        return;
    }
    QMainWindow::mousePressEvent(event);
}

void MainScreen::closeEvent(QCloseEvent* event) {
    // A program unload skips closeButtonUnloads because of the short-circuit; either kind of close
    // is still refused when queryUnload returns false.
    if ((!unloadingByProgram_ && !closeButtonUnloads()) || !queryUnload()) {
        event->ignore();
        return;
    }
    event->accept();
    // Help quits before the screen leaves the Navigator's list, and deletion is deferred because
    // this runs inside the screen's own event handler.
    context_.help.quit();
    context_.navigator.forget(this);
    deleteLater();
}

ModalDialog::ModalDialog(const ScreenContext& context, QWidget* parent, int helpContext,
                         Qt::WindowFlags flags)
    : QDialog(parent, flags), context_(context) {
    AddHelpKey(*this, context.help, helpContext);
}

void ModalDialog::done(int result) {
    // Every way of ending the dialog (accept, reject, done) passes through here, so the help
    // viewer quits whatever the result.
    context_.help.quit();
    QDialog::done(result);
}

Qt::WindowFlags WithoutCloseBox(Qt::WindowFlags kind) {
    // With CustomizeWindowHint set, Qt shows only the hints given explicitly, which here is just
    // the title bar, so no close button appears.
    return kind | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
}

QString EditionIconFile(const ScreenContext& context) {
    // Edition::Linear takes "tessaly.svg"; every other edition takes "quorvex.svg".
    return context.programFile(context.edition == Edition::Linear ? QStringLiteral("tessaly.svg")
                                                                  : QStringLiteral("quorvex.svg"));
}

QIcon EditionIcon(const ScreenContext& context) {
    const QString file = EditionIconFile(context);
    return QFileInfo(file).isFile() ? QIcon(file) : QIcon();
}

void CentreOnScreen(QWidget& window) {
    // A window not yet placed on any screen falls back to the primary screen; when there is none,
    // the window stays where it is.
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

} // namespace frontend
