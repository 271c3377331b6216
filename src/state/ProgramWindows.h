#pragma once
// The program's windows as the tray controller and the other windows open and close
// them. Windows the program does not have yet keep the do-nothing defaults, so their
// menu entries are inert rather than failing.

#include "core/MessageStyle.h"

#include <string>

namespace korvane {

class ProgramWindows {
public:
    virtual ~ProgramWindows() = default;
    // The program's message box; returns the button that closed it.
    virtual MessageAnswer messageBox(const std::string& text, MessageStyle style,
                                     const std::string& title) = 0;
    // Modal splash screen.
    virtual void showSplash() {}
    // Options dialog, not modal.
    virtual void showOptions() {}
    virtual void selectOptionsTab(int) {}
    virtual void unloadOptions() {}
    virtual int optionsTab() const { return 0; }
    // Sets a check box of the open options dialog, keeping its Apply button's state.
    virtual void setOptionsCheck(int, bool) {}
    virtual void setOptionsSyncAtStart(bool) {}
    virtual void showMonitor() {}
    virtual void unloadMonitor() {}
    virtual bool monitorOpen() const { return false; }
    virtual void setMonitorOnTop(bool) {}
    virtual void setMonitorTranslucent(bool, int) {}
    // Without a tray the monitor window is an ordinary window (task-bar entry, the tray
    // menu as its context menu, closing it ends the program) until a tray appears.
    virtual void setMonitorStandsInForTray(bool) {}
    virtual void showPopup() {}
    virtual void unloadPopup() {}
    virtual bool popupVisible() const { return false; }
    // Keeps the popup open for three seconds more.
    virtual void restartPopupCloseTimer() {}
    virtual void hideAlertBalloon() {}
    virtual void thresholdCheck() {}
    virtual void showSyncWindow() {}
    virtual void showAbout() {}
    virtual void unloadAbout() {}
    virtual void unloadMessageBox() {}
};

} // namespace korvane
