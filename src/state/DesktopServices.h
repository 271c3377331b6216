#pragma once
// Desktop services the tray controller and the options dialog reach: the start-up
// shortcut, the hotkey, the update check and the figures in the tray icon.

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
    virtual void setIconFigures(bool) {}
};

} // namespace korvane
