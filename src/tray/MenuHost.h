#pragma once
// What the hidden main form reaches outside itself: the tray icon and menu it
// presents, the other windows of the program, and desktop services. Windows and
// services that the program does not have yet keep the do-nothing defaults, so
// their menu entries are inert rather than failing.

#include "core/Geometry.h"
#include "tray/TrayMenu.h"

#include <string>

namespace korvane {

class TrayView {
public:
    virtual ~TrayView() = default;
    virtual void addTrayIcon(const std::string& tooltip) = 0;
    virtual void removeTrayIcon() = 0;
    // Brings the program to the foreground and opens the tray menu at the pointer.
    virtual void openMenuAtPointer() = 0;
    virtual void entryChanged(MenuEntry entry, const EntryState& state) = 0;
    virtual Point cursorPos() = 0;
};

class ProgramWindows {
public:
    virtual ~ProgramWindows() = default;
    // Message box with a style of button set + icon + default button; returns the
    // code of the closing button (6 Yes, 7 No, 2 Cancel or Escape, 1 OK ...).
    virtual int messageBox(const std::string& text, int style, const std::string& title) = 0;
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

class DesktopServices {
public:
    virtual ~DesktopServices() = default;
    virtual bool startupShortcutExists() { return false; }
    virtual void createStartupShortcut() {}
    virtual void removeStartupShortcut() {}
    virtual void setHotkeyEnabled(bool) {}
    virtual void stopHotkey() {}
    virtual void testAndUpdate(bool, bool) {}
};

} // namespace korvane
