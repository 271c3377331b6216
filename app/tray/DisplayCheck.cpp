#include "DisplayCheck.h"

#include <cstdlib>
#include <xcb/xcb.h>

namespace korvane {

namespace {
bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}
} // namespace

std::optional<std::string> displayProblem() {
    if (isSet("QT_QPA_PLATFORM") || isSet("WAYLAND_DISPLAY"))
        return std::nullopt;
    if (!isSet("DISPLAY"))
        return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    if (failed)
        return std::string("cannot connect to the X display ") + std::getenv("DISPLAY");
    return std::nullopt;
}

} // namespace korvane
