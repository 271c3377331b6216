// The log line on standard error.

#include "core/Log.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(Log, ShowsControlCharactersEscapedInsteadOfSendingThemToTheTerminal) {
    testing::internal::CaptureStderr();
    logWarning("fetching failed: HTTP/1.1 404 \x1b[31mGone\x07\r\nnext");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Korvane: warning: fetching failed: HTTP/1.1 404 \\x1b[31mGone\\x07\\x0d\\x0anext\n");
}

} // namespace
} // namespace korvane
