// The log line on standard error.

#include "core/Log.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Errors and info lines look alike: the program name, a colon and the message. Only warnings add a
// "warning:" tag, and each line ends in a newline.
TEST(Log, EveryLineStartsWithTheProgramsNameInOneWay) {
    const struct {
        LogLevel level;
        const char* message;
        const char* line;
    } cases[] = {
        {LogLevel::Error, "cannot read the time zone: no such file",
         "korvane: cannot read the time zone: no such file\n"},
        {LogLevel::Warning, "update: no newer version has been found to download",
         "korvane: warning: update: no newer version has been found to download\n"},
        {LogLevel::Info, "update: the download was cancelled",
         "korvane: update: the download was cancelled\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(logText(c.level, c.message), c.line);
}

TEST(Log, ShowsControlCharactersEscapedInsteadOfSendingThemToTheTerminal) {
    // Capturing standard error shows what logWarning really writes. Escape, bell, carriage return
    // and line feed each become a `\xNN` escape with two lowercase hex digits. The message
    // therefore stays on one line and emits no terminal control sequences.
    testing::internal::CaptureStderr();
    logWarning("fetching failed: HTTP/1.1 404 \x1b[31mGone\x07\r\nnext");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "korvane: warning: fetching failed: HTTP/1.1 404 \\x1b[31mGone\\x07\\x0d\\x0anext\n");
}

} // namespace
} // namespace korvane
