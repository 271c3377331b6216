#pragma once
// The program's windows on Qt: one object gives every window's handle, as the tray
// controller and the other windows reach them.

#include "state/AboutHandle.h"
#include "state/AlertBalloonHandle.h"
#include "state/MessageBoxes.h"
#include "state/MonitorWindowHandle.h"
#include "state/OptionsWindowHandle.h"
#include "state/PopupHandle.h"
#include "state/SplashHandle.h"
#include "state/SyncWindowHandle.h"

#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <functional>

namespace korvane {

class DisplayWindow;
class PopupWindow;
class ThresholdAlerts;
class OptionsDialog;

class QtProgramWindows : public MessageBoxes,
                         public SplashHandle,
                         public OptionsWindowHandle,
                         public MonitorWindowHandle,
                         public PopupHandle,
                         public AlertBalloonHandle,
                         public SyncWindowHandle,
                         public AboutHandle {
public:
    MessageAnswer messageBox(const std::string& text, MessageStyle style,
                             const std::string& title) override;
    void showSyncWindow() override;
    void unloadMessageBox() override;
    void showMonitor() override;
    void unloadMonitor() override;
    bool monitorOpen() const override { return monitor() != nullptr; }
    void setMonitorOnTop(bool on) override;
    void setMonitorTranslucent(bool on, int alpha) override;
    void setMonitorStandsInForTray(bool on) override;
    void thresholdCheck() override;
    void hideAlertBalloon() override;
    void showPopup() override;
    void unloadPopup() override;
    bool popupVisible() const override;
    void restartPopupCloseTimer() override;
    void showOptions() override;
    void selectOptionsTab(int tab) override;
    void unloadOptions() override;
    int optionsTab() const override;
    void setOptionsCheck(int index, bool checked) override;
    void setOptionsSyncAtStart(bool checked) override;
    void showSplash() override;
    void showAbout() override;
    void unloadAbout() override;

    // Opens the synchronisation window (set by the composition root).
    std::function<void()> openSyncWindow;
    // Loads a monitor window (set by the composition root).
    std::function<DisplayWindow*()> loadMonitor;
    // The main form's threshold alerts (set by the composition root).
    ThresholdAlerts* alerts = nullptr;
    // Loads a quick popup (set by the composition root).
    std::function<PopupWindow*()> loadPopup;
    // The tray menu, which the monitor window opens from the keyboard (and as its context
    // menu while it stands in for the tray), and what closing the window does then (set by
    // the composition root).
    QMenu* trayMenu = nullptr;
    std::function<void()> standInClosed;
    // Loads an options dialog (set by the composition root).
    std::function<OptionsDialog*()> loadOptions;
    // Loads the splash screen and the About box (set by the composition root).
    std::function<QDialog*()> loadSplash;
    std::function<QDialog*()> loadAbout;

    // The open options dialog, if any.
    OptionsDialog* options() const;

private:
    // The open monitor window, if any.
    DisplayWindow* monitor() const;
    // The loaded quick popup, if any.
    PopupWindow* popup() const;

    QPointer<DisplayWindow> monitor_;
    bool monitorStandsIn_ = false;
    QPointer<PopupWindow> popup_;
    QPointer<OptionsDialog> options_;
    QPointer<QDialog> about_;
};

} // namespace korvane
