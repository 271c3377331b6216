#pragma once
// Commands that print to the console and exit, without the tray.

#include "console/CommandLine.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace korvane {

// Describes the computer's time zone and returns 0; for a zone that cannot be read,
// says why on `err` and returns 1.
int runTimeZoneCommand(std::ostream& out);
// Measures the CPU (half a second unless the command line says otherwise) and prints
// the popup line of every monitored item on this machine, or one JSON object; needs no
// display.
int runStatusCommand(const CommandLine& command, std::ostream& out);
// Runs one clock synchronisation with `servers` (host[:port] or nts://host[:port]; none:
// the chosen server of the settings), printing its log; several are asked together and
// must agree. Exits 0 when the server answered or a majority agreed, else 1. Without
// `setClock` it only measures.
int runSyncCommand(const std::vector<std::string>& servers, bool setClock, std::ostream& out);
// Asks the running tray program to carry out `request`; 0 when it did, else says why
// on `err` and returns 1.
int runRequestCommand(InstanceRequest request);
// Replaces this process by the tray program with the same arguments; returns 1 only
// when it cannot be started.
int startTrayProgram(char* argv[]);

} // namespace korvane
