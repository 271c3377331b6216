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

} // namespace

std::string logText(LogLevel level, std::string_view message) {
    // Messages carry outside text (server replies, file names): the terminal shows its
    // control characters instead of obeying them.
    return std::string(kProgramName) + ": " + (level == LogLevel::Warning ? "warning: " : "") +
           visibleText(message) + '\n';
}

void logLine(LogLevel level, std::string_view message) {
    if (sink()) {
        sink()(level, message);
        return;
    }
    // One write per line, so lines of concurrent writers do not interleave.
    const std::string line = logText(level, message);
    std::fwrite(line.data(), 1, line.size(), stderr);
}

LogSink setLogSink(LogSink newSink) {
    return std::exchange(sink(), std::move(newSink));
}

} // namespace korvane
