#pragma once

#include <string>

namespace korvane {

// "Version " + major + "." + minor: Version 3.3.
std::string versionLine(int major, int minor);
// The line of this build.
std::string programVersionLine();

} // namespace korvane
