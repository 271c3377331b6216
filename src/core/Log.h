#pragma once
// The program's one log: a line on standard error, prefixed with the program's name in
// one way, as other Linux tools write theirs ("korvane: cannot ...", "korvane: warning:
// ..."), so a user starting Korvane from a terminal sees which program says why a step
// failed. Both programs, the console commands included, write their errors here.
// Tests may route the lines elsewhere.

#include <functional>
#include <string>
#include <string_view>

namespace korvane {

// The name the user starts, which both programs give their messages.
inline constexpr std::string_view kProgramName = "korvane";

enum class LogLevel { Info, Warning, Error };

// "korvane: warning: MESSAGE\n", control characters made visible; an error and a note
// carry no level word.
std::string logText(LogLevel level, std::string_view message);

void logLine(LogLevel level, std::string_view message);

inline void logInfo(std::string_view message) {
    logLine(LogLevel::Info, message);
}
inline void logWarning(std::string_view message) {
    logLine(LogLevel::Warning, message);
}
inline void logError(std::string_view message) {
    logLine(LogLevel::Error, message);
}

using LogSink = std::function<void(LogLevel, std::string_view)>;
// Replaces the sink (an empty one restores standard error); returns the previous one.
LogSink setLogSink(LogSink sink);

} // namespace korvane
