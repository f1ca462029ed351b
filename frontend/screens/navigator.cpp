/*
 * Keeps one factory per screen or dialog id and a list of loaded screens in load order. Each
 * screen is held through a QPointer, so one that Qt has already deleted reads as null and is
 * skipped. load() builds a screen on first request; showScreen() hides the caller and activates
 * the target; unload() closes a screen through its own closeEvent, which calls forget(). end()
 * runs once and emits ended().
 */
#include "screens/navigator.h"

#include "platform/help.h"
#include "screens/main_screen.h"

#include <QApplication>
#include <QDialog>
#include <algorithm>

namespace frontend {

Navigator::Navigator(Help& help) : help_(help) {}

Navigator::~Navigator() {
    // QPointer::data() is null for screens that were already deleted, and deleting null does
    // nothing, so only screens still alive are freed.
    for (LoadedScreen& entry : loaded_)
        delete entry.screen.data();
}

void Navigator::registerScreen(ScreenId id, ScreenFactory factory) {
    // Registering an id a second time replaces its earlier factory.
    screenFactories_[id] = std::move(factory);
}

void Navigator::registerDialog(DialogId id, DialogFactory factory) {
    dialogFactories_[id] = std::move(factory);
}

std::unique_ptr<QDialog> Navigator::makeDialog(DialogId id, QWidget* parent) {
    const auto factory = dialogFactories_.find(id);
    if (factory == dialogFactories_.end()) return nullptr;
    return factory->second(parent);
}

MainScreen* Navigator::loaded(ScreenId id) const {
    for (const LoadedScreen& entry : loaded_)
        if (entry.id == id && entry.screen) return entry.screen;
    return nullptr;
}

std::vector<MainScreen*> Navigator::loadedScreens() const {
    std::vector<MainScreen*> screens;
    for (const LoadedScreen& entry : loaded_)
        if (entry.screen) screens.push_back(entry.screen);
    return screens;
}

MainScreen* Navigator::load(ScreenId id) {
    // A screen that is already loaded is returned as it is, so each id has at most one live
    // instance.
    if (MainScreen* screen = loaded(id)) return screen;
    const auto factory = screenFactories_.find(id);
    if (factory == screenFactories_.end()) return nullptr;
    MainScreen* screen = factory->second();
    loaded_.push_back({id, screen});
    return screen;
}

void Navigator::showScreen(ScreenId id, QWidget* from, bool hourglass) {
    if (hourglass) QApplication::setOverrideCursor(Qt::WaitCursor);
    if (MainScreen* target = load(id)) {
        // Showing the screen the caller is already on does not hide it first.
        if (from && from != target) from->hide();
        target->show();
        target->raise();
        target->activateWindow();
        // activate() comes after show, raise and activateWindow, so the screen refreshes itself
        // while it is in front.
        target->activate();
    }
    if (hourglass) QApplication::restoreOverrideCursor();
}

bool Navigator::unload(MainScreen* screen) {
    if (!screen) return true;
    // A refused close leaves the entry in the list. On success closeEvent has already called
    // forget, and calling it again changes nothing.
    if (!screen->unload()) return false;
    forget(screen);
    return true;
}

void Navigator::forget(MainScreen* screen) {
    // Besides the given screen, this also drops entries whose screen has already been deleted.
    std::erase_if(loaded_,
                  [screen](const LoadedScreen& entry) { return !entry.screen || entry.screen == screen; });
}

void Navigator::refreshSaveState() {
    for (MainScreen* screen : loadedScreens())
        screen->showSaveState();
}

void Navigator::end() {
    // A second call does nothing, so help quits and ended() is emitted just once per run.
    if (ended_) return;
    ended_ = true;
    help_.quit();
    emit ended();
}

} // namespace frontend
