/*
 * Checks that rfc3339Text writes UTC to the whole second, dropping the 999 milliseconds rather
 * than rounding, and pads a three-digit year to four digits.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(Clock, Rfc3339TextIsUtcToTheSecondWithEveryFieldPadded) {
    EXPECT_EQ(rfc3339Text(toSystemTime(makeDate(2026, 12, 14, 16, 40, 5, 999))),
              "2026-12-14T16:40:05Z");
    EXPECT_EQ(rfc3339Text(toSystemTime(makeDate(999, 1, 2, 3, 4, 5))), "0999-01-02T03:04:05Z");
}

} // namespace
} // namespace korvane
