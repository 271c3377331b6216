#pragma once
// The tray icon and its menu as the tray controller presents them.

#include "core/Geometry.h"
#include "state/TrayMenu.h"

#include <string>

namespace korvane {

// The tray icon's mouse events, by the classic notification messages' numbers.
enum class TrayMouse : int {
    Move = 512,
    LeftButtonUp = 514,
    LeftDoubleClick = 515,
    RightButtonUp = 517,
};

class TrayView {
public:
    virtual ~TrayView() = default;
    virtual void addTrayIcon(const std::string& tooltip) = 0;
    virtual void removeTrayIcon() = 0;
    // Brings the program to the foreground and opens the tray menu at the pointer.
    virtual void openMenuAtPointer() = 0;
    // Opens the tray menu for the keys: next to the icon, or at the panel's corner where
    // the icon's place is not known.
    virtual void openMenuAtIcon() = 0;
    virtual void entryChanged(MenuEntry entry, const EntryState& state) = 0;
    virtual Point cursorPos() = 0;
};

} // namespace korvane
