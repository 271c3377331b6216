/*
 * Checks the log's text forms: a SYSTEMTIME printed to the millisecond, a response time in
 * milliseconds and seconds, and a signed difference in seconds.
 */
#include "timesync/SyncLogText.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(SyncLogText, TimesAndFiguresOfTheLog) {
    // SYSTEMTIME's order is year, month, day of week, day, hour, minute, second, milliseconds.
    SYSTEMTIME time{2026, 12, 0, 13, 9, 5, 7, 42};
    EXPECT_EQ(FormatSystemTime(time), "2026-12-13 09:05:07.042");
    EXPECT_EQ(responseLine(1234.4), "Response received in: 1,234 msecs (1.234 secs)");
    EXPECT_EQ(responseLine(0.25), "Response received in: 0 msecs (0.000 secs)");
    // Under one second the leading zero is dropped.
    EXPECT_EQ(differenceText(0.25), "+.250 secs");
    EXPECT_EQ(differenceText(-1.5), "-1.500 secs");
    EXPECT_EQ(differenceText(3725.125), "+3,725.125 secs");
}

} // namespace
} // namespace korvane
