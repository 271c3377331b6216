/*
 * Turns the arguments after the program name into one CommandLine: the action to take, its
 * options, and the classic command text. parseCommandLine walks the list once, taking the action
 * from the last action option seen and checking each value as it comes; only after the walk does
 * it check which options were given without the action they belong to. On any failure it fills the
 * caller's CommandLineError and returns nothing, leaving the exit status to the caller.
 * versionText and helpText build the texts for --version and --help.
 */
#include "console/CommandLine.h"

#include "core/Conversions.h"
#include "timesync/ServerAddress.h"

namespace korvane {

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& arguments,
                                            CommandLineError& error) {
    CommandLine command;
    // These record options that only make sense with one action; as options may come in any order,
    // the check waits until every argument has been seen.
    bool consoleSyncOption = false;
    bool statusOption = false;
    // An option that takes a value consumes the next argument by advancing i, so that value is
    // never read as an option: "--top --json" reads "--json" as the count and fails.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const auto& argument = arguments[i];
        // Checked before the dispatch so the ++i in the branches below never reads past the end: a
        // value-taking option as the last argument is an error.
        if ((argument == "--server" || argument == "--interval" || argument == "--write-metrics" ||
             argument == "--top") &&
            i + 1 == arguments.size()) {
            error.message = argument + " needs a value (try --help)";
            return std::nullopt;
        }
        // Each action option overwrites the one before it, so the last wins: "--status --timezone"
        // shows the time zone.
        if (argument == "--version" || argument == "-v") {
            command.action = CommandLine::Action::ShowVersion;
        } else if (argument == "--help" || argument == "-h") {
            command.action = CommandLine::Action::ShowHelp;
        } else if (argument == "--timezone") {
            command.action = CommandLine::Action::ShowTimeZone;
        } else if (argument == "--status") {
            command.action = CommandLine::Action::ShowStatus;
        } else if (const auto request = argument.size() > 2 && argument.starts_with("--")
                                            ? parseRequestLine(std::string_view(argument).substr(2))
                                            : std::nullopt) {
            command.action = CommandLine::Action::SendRequest;
            command.request = *request;
        } else if (argument == "--no-set-clock") {
            command.setClock = false;
        } else if (argument == "--sync") {
            command.action = CommandLine::Action::Synchronize;
        } else if (argument == "--query") {
            // --query leaves the action as it is and only turns off setting the clock; it counts
            // as a sync option for the check after the walk.
            command.setClock = false;
            consoleSyncOption = true;
        } else if (argument == "--json") {
            command.statusJson = true;
            statusOption = true;
        } else if (argument == "--openmetrics") {
            command.statusOpenMetrics = true;
            statusOption = true;
        } else if (argument == "--write-metrics") {
            // Sets the action itself, unlike --openmetrics, so it needs no --status; the file name
            // is stored as given, unchecked here.
            command.action = CommandLine::Action::ShowStatus;
            command.statusOpenMetrics = true;
            command.metricsFile = arguments[++i];
        } else if (argument == "--interval") {
            // Text that is not a 32-bit number gives nothing and is refused below. Accepted are 0
            // and 100 to 60000: 50 and 60001 fail, 0 and 100 pass.
            const auto milliseconds = toInt32(arguments[++i]);
            // Idle time is counted in steps of 10 ms: a shorter sample tells nothing.
            if (!milliseconds || (*milliseconds != 0 && *milliseconds < 100) ||
                *milliseconds > 60'000) {
                error.message = "--interval " + visibleText(arguments[i]) +
                                ": not 0 or a number of milliseconds from 100 to 60000";
                return std::nullopt;
            }
            command.statusIntervalMs = *milliseconds;
            statusOption = true;
        } else if (argument == "--top") {
            const auto count = toInt32(arguments[++i]);
            // The upper bound is kMostTopProcesses, the same constant the message names, so the
            // two cannot drift apart.
            if (!count || *count < 1 || *count > kMostTopProcesses) {
                error.message = "--top " + visibleText(arguments[i]) + ": not a number from 1 to " +
                                std::to_string(kMostTopProcesses);
                return std::nullopt;
            }
            command.statusTop = *count;
            statusOption = true;
        } else if (argument == "--server") {
            const std::string& server = arguments[++i];
            consoleSyncOption = true;
            // The address is only checked here; the text as typed is what gets stored, and each
            // --server appends one more, in order.
            const auto reading = readServerAddress(server);
            if (!reading.address) {
                error.message = "--server " + visibleText(server) + ": " + reading.problem;
                return std::nullopt;
            }
            command.syncServers.push_back(server);
        } else if (argument.starts_with("--")) {
            error.message = "unknown option '" + visibleText(argument) + "' (try --help)";
            return std::nullopt;
        } else {
            // Anything else is the classic command line, only ever compared with "/sync".
            if (!command.commandText.empty())
                command.commandText += ' ';
            // Words are joined with single spaces and lowered before the comparison, so "/SYNC"
            // matches while "/sync" followed by "now" becomes "/sync now" and does not.
            command.commandText += argument;
        }
    }
    // The start-up synchronisation is asked for by a command line of exactly "/sync".
    command.syncRequested = toLowerAscii(command.commandText) == "/sync";
    // Checked after the walk since --server or --query may come before --sync: "--query --sync"
    // passes, "--query" alone fails.
    if (consoleSyncOption && command.action != CommandLine::Action::Synchronize) {
        error.message = "--server and --query go with --sync (try --help)";
        return std::nullopt;
    }
    // Likewise for the status options: "--json --status" passes, and --write-metrics counts here
    // because it sets the ShowStatus action.
    if (statusOption && command.action != CommandLine::Action::ShowStatus) {
        error.message = "--json, --openmetrics, --interval and --top go with --status (try --help)";
        return std::nullopt;
    }
    // The busiest processes are measured over the CPU sample.
    if (command.statusTop && (!command.statusJson || command.statusIntervalMs == 0)) {
        // "--status --json --top 5 --interval 0" is refused: with 0 there is no sample over which
        // to rank processes.
        error.message = "--top goes with --json and an --interval above 0 (try --help)";
        return std::nullopt;
    }
    // One output format only: "--write-metrics FILE --json" fails here, as --write-metrics already
    // chose OpenMetrics.
    if (command.statusJson && command.statusOpenMetrics) {
        error.message = "choose one of --json and --openmetrics (try --help)";
        return std::nullopt;
    }
    // Reaching here, every value-taking option had its value and every combination check passed.
    return command;
}

// Only major and minor are printed: with major 3 and minor 1 the text is "Korvane 3.1".
std::string versionText() {
    // "major.minor", as the About box and the update check name the version.
    return "Korvane " + std::to_string(KORVANE_VERSION_MAJOR) + "." +
           std::to_string(KORVANE_VERSION_MINOR);
}

// The ranges and exit statuses in this text are kept by hand in step with the checks above and
// with the callers; changing a limit such as --interval's 100 to 60000 means changing this text
// too.
std::string helpText() {
    return "Usage: korvane [OPTION]...\n"
           "Watches the computer from the tray and keeps its clock in time.\n"
           "\n"
           "  /sync          synchronise the clock at start-up (when that option is on)\n"
           "  --no-set-clock measure the clock's difference but never set it\n"
           "  --sync [--server HOST[:PORT]]... [--query]\n"
           "                 synchronise the clock once, printing each step, and exit;\n"
           "                 --query only measures; nts://HOST[:PORT] asks a Network Time\n"
           "                 Security server (key exchange on PORT, default 4460), whose\n"
           "                 certificate and replies are checked; several --server are\n"
           "                 asked together and the clock follows only a majority that\n"
           "                 agrees (at least two)\n"
           "  --timezone     describe the computer's time zone and exit\n"
           "  --status [--json [--top N] | --openmetrics] [--interval MS]\n"
           "                 print the monitored figures of this machine and exit; --json\n"
           "                 as one JSON object, --openmetrics in the OpenMetrics text\n"
           "                 format for Prometheus (with the last clock measurement),\n"
           "                 --interval the CPU sample's length (100 to 60000, default\n"
           "                 500; 0 gives the CPU's activity since start-up); --top the N\n"
           "                 busiest and largest processes over that sample (1 to 20)\n"
           "  --write-metrics FILE [--interval MS]\n"
           "                 write the --openmetrics text to FILE, replacing it at once\n"
           "                 (for node_exporter's textfile collector)\n"
           "  --toggle-monitor\n"
           "                 open the running program's monitor window, or close it, as\n"
           "                 Ctrl+Shift+C does; where the hotkey cannot be had (Wayland),\n"
           "                 bind a key to this command in the desktop's shortcut settings\n"
           "  --show-options open the running program's options dialog\n"
           "  --show-menu    open the running program's tray menu, to be worked with the\n"
           "                 keys, where the tray gives no keyboard access to it\n"
           "  -h, --help     show this help and exit\n"
           "  -v, --version  show the version and exit\n"
           "\n"
           "These commands need no display (--toggle-monitor, --show-options and --show-menu\n"
           "need the running program). Without one of them, Korvane runs in the tray.\n"
           "\n"
           "Exit status:\n"
           "  0  done (--sync: the server answered, or a majority of the servers agreed,\n"
           "     and the clock was set, or measured with --query)\n"
           "  1  --sync: no usable answer (over NTS also: a failed key exchange or a reply\n"
           "     that is not authentic), servers that do not agree, or the clock could not\n"
           "     be set although the server answered; --timezone: the time zone cannot be\n"
           "     read; --toggle-monitor, --show-options, --show-menu: Korvane is not running;\n"
           "     --write-metrics: FILE cannot be written; the tray program: no display\n"
           "  2  a command line that cannot be used\n";
}

} // namespace korvane
