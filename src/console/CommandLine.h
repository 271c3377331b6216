#pragma once
// What the program was asked to do on its command line.

#include "tray/InstanceRequest.h"

#include <optional>
#include <string>
#include <vector>

namespace korvane {

// The most processes `--top` lists of each kind.
inline constexpr int kMostTopProcesses = 20;

struct CommandLine {
    enum class Action {
        RunTray,
        ShowVersion,
        ShowHelp,
        ShowTimeZone,
        ShowStatus,
        Synchronize,
        SendRequest
    };
    Action action = Action::RunTray;
    // --toggle-monitor, --show-options: what SendRequest asks of the running program.
    InstanceRequest request = InstanceRequest::ToggleMonitor;
    // The command line (without the program's own "--" options) is "/sync" in any case.
    bool syncRequested = false;
    // False with --no-set-clock or --query: synchronisations measure but never set the clock.
    bool setClock = true;
    // --sync --server HOST[:PORT] ...: the servers of the console synchronisation, in
    // the order given; several are asked together and must agree.
    std::vector<std::string> syncServers;
    // --status --json: one JSON object instead of lines; --interval: the CPU sample's
    // length (0: the CPU's activity since the system started, without waiting).
    bool statusJson = false;
    int statusIntervalMs = 500;
    // --status --json --top N: the N busiest and largest processes over the CPU sample.
    std::optional<int> statusTop;
    // --status --openmetrics: the OpenMetrics text format; --write-metrics FILE: the same,
    // written to FILE at once instead of printed.
    bool statusOpenMetrics = false;
    std::optional<std::string> metricsFile;
    // The classic command line: every argument that is no "--" option, as the start-up
    // decision reads it.
    std::string commandText;
};

struct CommandLineError {
    std::string message; // one line naming the offending argument
};

// Parses the arguments after the program name.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& arguments,
                                            CommandLineError& error);

std::string helpText();
std::string versionText(); // "Korvane 1.0"

} // namespace korvane
