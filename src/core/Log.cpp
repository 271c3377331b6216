#include "core/Log.h"

#include "core/Conversions.h"

#include <cstdio>
#include <string>
#include <utility>

namespace korvane {

namespace {
LogSink& sink() {
    static LogSink current;
    return current;
}

const char* levelWord(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "";
    case LogLevel::Warning:
        return "warning: ";
    case LogLevel::Error:
        return "error: ";
    }
    return "";
}
} // namespace

void logLine(LogLevel level, std::string_view message) {
    if (sink()) {
        sink()(level, message);
        return;
    }
    // One write per line, so lines of concurrent writers do not interleave. Messages
    // carry outside text (server replies, file names): the terminal shows its control
    // characters instead of obeying them.
    const std::string line =
        std::string("Korvane: ") + levelWord(level) + visibleText(message) + '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

LogSink setLogSink(LogSink newSink) {
    return std::exchange(sink(), std::move(newSink));
}

} // namespace korvane
