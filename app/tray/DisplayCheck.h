#pragma once
// Whether the tray program has a display to run on, asked before the toolkit starts:
// without one Qt ends the process with advice about reinstalling, which misleads.

#include <optional>
#include <string>

namespace korvane {

// Empty when a display is there (or Wayland, or a Qt platform other than X11 was
// chosen); else what is missing, for one line on the console.
std::optional<std::string> displayProblem();

} // namespace korvane
