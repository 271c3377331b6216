/*
 * Holds the program's windows behind the handle interfaces the rest of the program calls. Each
 * window is made by a loader function the composition root sets, and is watched through a
 * QPointer, so a deleted window reads as absent. A window whose view reports itself unloaded also
 * counts as absent, so the next show loads a new one. Calls made while a window is absent, or
 * while its loader is unset, do nothing; getters give null, false or 0.
 */
#include "gui/QtProgramWindows.h"

#include "gui/DisplayWindow.h"
#include "gui/MessageBoxDialog.h"
#include "gui/OptionsDialog.h"
#include "gui/PopupWindow.h"
#include "monitor/ThresholdAlerts.h"
#include "platform/x11/OnTop.h"

#include <QApplication>
#include <memory>

namespace korvane {

MessageAnswer QtProgramWindows::messageBox(const std::string& text, MessageStyle style,
                                           const std::string& title) {
    // The dialog's integer result is cast straight to MessageAnswer, and the style is passed as
    // its code.
    return static_cast<MessageAnswer>(
        MessageBoxDialog::MessageBoxDisplay(text, style.code(), title));
}

void QtProgramWindows::showSyncWindow() {
    if (openSyncWindow)
        openSyncWindow();
}

void QtProgramWindows::unloadMessageBox() {
    // Rejects every open message box, not just the newest one.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<MessageBoxDialog*>(widget))
            box->reject();
}

DisplayWindow* QtProgramWindows::monitor() const {
    // Null when the window was deleted or its display was unloaded.
    return monitor_ && !monitor_->display().unloaded() ? monitor_.data() : nullptr;
}

// A window already open comes to the front instead of loading again.
void QtProgramWindows::showMonitor() {
    if (!monitor() && loadMonitor) {
        monitor_ = loadMonitor();
        if (DisplayWindow* window = monitor()) {
            window->setTrayMenu(trayMenu);
            if (monitorStandsIn_)
                window->standInForTray(standInClosed);
        }
    }
    if (DisplayWindow* window = monitor()) {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

void QtProgramWindows::setMonitorStandsInForTray(bool on) {
    // Remembered, so a monitor loaded later takes the same mode.
    monitorStandsIn_ = on;
    if (DisplayWindow* window = monitor()) {
        if (on)
            window->standInForTray(standInClosed);
        else
            window->returnToTray();
    }
}

void QtProgramWindows::unloadMonitor() {
    if (DisplayWindow* window = monitor())
        window->close();
}

void QtProgramWindows::setMonitorOnTop(bool on) {
    if (DisplayWindow* window = monitor())
        setOnTop(*window, on);
}

void QtProgramWindows::setMonitorTranslucent(bool on, int alpha) {
    if (DisplayWindow* window = monitor())
        window->display().transparencyToggled(on, alpha);
}

void QtProgramWindows::thresholdCheck() {
    if (alerts)
        alerts->check();
}

void QtProgramWindows::hideAlertBalloon() {
    if (alerts)
        alerts->HideBalloon();
}

PopupWindow* QtProgramWindows::popup() const {
    return popup_ && !popup_->popup().unloaded() ? popup_.data() : nullptr;
}

// Each showing after an unload loads a fresh popup.
void QtProgramWindows::showPopup() {
    if (!popup() && loadPopup)
        popup_ = loadPopup();
    if (PopupWindow* window = popup())
        window->popup().show();
}

void QtProgramWindows::unloadPopup() {
    if (PopupWindow* window = popup())
        window->popup().unload();
}

bool QtProgramWindows::popupVisible() const {
    PopupWindow* window = popup();
    return window && window->popup().visible();
}

void QtProgramWindows::restartPopupCloseTimer() {
    if (PopupWindow* window = popup())
        window->popup().restartCloseTimer();
}

OptionsDialog* QtProgramWindows::options() const {
    return options_ && !options_->options().unloaded() ? options_.data() : nullptr;
}

// At most one dialog: an open one comes to the front.
void QtProgramWindows::showOptions() {
    if (!options() && loadOptions)
        options_ = loadOptions();
    if (OptionsDialog* dialog = options()) {
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
    }
}

void QtProgramWindows::selectOptionsTab(int tab) {
    if (OptionsDialog* dialog = options())
        dialog->options().selectTab(tab);
}

void QtProgramWindows::unloadOptions() {
    if (OptionsDialog* dialog = options())
        dialog->close();
}

int QtProgramWindows::optionsTab() const {
    const OptionsDialog* dialog = options();
    // Tab 0 when no dialog is open.
    return dialog ? dialog->tab() : 0;
}

void QtProgramWindows::setOptionsCheck(int index, bool checked) {
    if (OptionsDialog* dialog = options())
        dialog->options().general().setGeneralCheck(index, checked);
}

void QtProgramWindows::setOptionsSyncAtStart(bool checked) {
    if (OptionsDialog* dialog = options())
        dialog->options().timeSync().setSyncAtStart(checked);
}

// Start-up waits here until the splash screen closes itself.
void QtProgramWindows::showSplash() {
    if (!loadSplash)
        return;
    const std::unique_ptr<QDialog> splash(loadSplash());
    // exec blocks in a nested event loop; the unique_ptr deletes the splash once it returns.
    splash->exec();
}

// An open About box comes to the front; a closed one is created afresh.
void QtProgramWindows::showAbout() {
    if (!about_ && loadAbout)
        about_ = loadAbout();
    if (about_) {
        about_->show();
        about_->raise();
        about_->activateWindow();
    }
}

void QtProgramWindows::unloadAbout() {
    if (about_)
        about_->close();
}

} // namespace korvane
