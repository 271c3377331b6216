#pragma once
// Commands that print to the console and exit, without the tray.

#include <ostream>

namespace korvane {

// Describes the computer's time zone; returns the exit code.
int runTimeZoneCommand(std::ostream& out);
// Measures the CPU for half a second and prints the popup line of every monitored item
// on this machine; needs no display.
int runStatusCommand(std::ostream& out);

} // namespace korvane
