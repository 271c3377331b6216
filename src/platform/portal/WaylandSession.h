#pragma once
// Whether the desktop session is a Wayland one, and whether the tray program should run
// there through XWayland: an ordinary Wayland window cannot place itself, stay on top or
// set its opacity, an X11 window under XWayland can.

#include <string>

namespace korvane {

struct SessionEnvironment {
    std::string waylandDisplay; // WAYLAND_DISPLAY
    std::string sessionType;    // XDG_SESSION_TYPE
    std::string display;        // DISPLAY
    std::string qtPlatform;     // QT_QPA_PLATFORM, the user's own choice

    static SessionEnvironment current();
    bool wayland() const { return !waylandDisplay.empty() || sessionType == "wayland"; }
    // XWayland is there and the user chose no platform.
    bool wantsXWayland() const { return wayland() && !display.empty() && qtPlatform.empty(); }
};

} // namespace korvane
