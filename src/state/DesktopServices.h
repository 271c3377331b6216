#pragma once
// Desktop services the tray controller and the options dialog reach: the start-up
// shortcut, the hotkey and the update check.

namespace korvane {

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
