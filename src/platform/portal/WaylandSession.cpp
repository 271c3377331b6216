/*
 * Reads the four environment variables that decide on Wayland and XWayland into a
 * SessionEnvironment.
 */
#include "platform/portal/WaylandSession.h"

#include <cstdlib>

namespace korvane {

namespace {
std::string variable(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable reads as empty.
    return value ? value : "";
}
} // namespace

SessionEnvironment SessionEnvironment::current() {
    return {variable("WAYLAND_DISPLAY"), variable("XDG_SESSION_TYPE"), variable("DISPLAY"),
            variable("QT_QPA_PLATFORM")};
}

} // namespace korvane
