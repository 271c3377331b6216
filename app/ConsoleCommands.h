#pragma once
// Commands that print to the console and exit, without the tray.

#include <ostream>

namespace korvane {

// Describes the computer's time zone; returns the exit code.
int runTimeZoneCommand(std::ostream& out);

} // namespace korvane
