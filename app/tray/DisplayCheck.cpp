#include "DisplayCheck.h"

#include <cstdlib>
#include <xcb/xcb.h>

namespace korvane {

namespace {
bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// The platform Qt will load: the first of QT_QPA_PLATFORM's list, without its options.
std::string chosenPlatform() {
    const char* value = std::getenv("QT_QPA_PLATFORM");
    const std::string list = value ? value : "";
    return list.substr(0, list.find_first_of(":;"));
}
} // namespace

std::optional<std::string> displayProblem() {
    const std::string platform = chosenPlatform();
    // X11 chosen explicitly fails on a missing display as it would by default.
    if (platform.empty() ? isSet("WAYLAND_DISPLAY") : platform != "xcb")
        return std::nullopt;
    if (!isSet("DISPLAY"))
        return platform.empty() ? "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"
                                : "no X display (DISPLAY is not set)";
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    if (failed)
        return std::string("cannot connect to the X display ") + std::getenv("DISPLAY");
    return std::nullopt;
}

} // namespace korvane
