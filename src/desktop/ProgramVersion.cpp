/*
 * Builds the "Version major.minor" line, taking this build's numbers from the
 * KORVANE_VERSION_MAJOR and _MINOR macros.
 */
#include "desktop/ProgramVersion.h"

namespace korvane {

std::string versionLine(int major, int minor) {
    return "Version " + std::to_string(major) + "." + std::to_string(minor);
}

std::string programVersionLine() {
    return versionLine(KORVANE_VERSION_MAJOR, KORVANE_VERSION_MINOR);
}

} // namespace korvane
