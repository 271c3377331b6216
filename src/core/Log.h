#pragma once
// The program's one log: a line on standard error, prefixed with the program's name
// and the level, so a user starting Korvane from a terminal sees why a step failed.
// Tests may route the lines elsewhere.

#include <functional>
#include <string_view>

namespace korvane {

enum class LogLevel { Info, Warning, Error };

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
