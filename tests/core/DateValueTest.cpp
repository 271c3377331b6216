/*
 * Checks the day-count date type. A date is a number of days from 1899-12-30, with the time of day
 * as the fraction. Out-of-range months, days and times carry into the next field. splitDate turns
 * a serial back into fields and a weekday. dateDiffDays counts midnights crossed. Text is written
 * in ISO form and read back leniently about spacing, but strictly about whether the date exists.
 */
#include "core/DateValue.h"

#include <gtest/gtest.h>

#include <limits>

namespace korvane {
namespace {

TEST(DateSerial, CountsDaysFromTheEpoch) {
    EXPECT_EQ(dateSerial(1899, 12, 30), 0);
    EXPECT_EQ(dateSerial(1900, 1, 1), 2);
    EXPECT_EQ(dateSerial(2000, 1, 1), 36526);
    // Dates before the epoch get negative serials.
    EXPECT_EQ(dateSerial(1899, 12, 29), -1);
}

struct LenientCase {
    int year, month, day;
    int expectYear, expectMonth, expectDay;
};

class LenientDates : public testing::TestWithParam<LenientCase> {};

TEST_P(LenientDates, CarryOverflowingFields) {
    const auto& c = GetParam();
    const DateParts parts = splitDate(dateSerial(c.year, c.month, c.day));
    EXPECT_EQ(parts.year, c.expectYear);
    EXPECT_EQ(parts.month, c.expectMonth);
    EXPECT_EQ(parts.day, c.expectDay);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LenientDates,
    testing::Values(LenientCase{2026, 4, 31, 2026, 5, 1}, LenientCase{2026, 13, 1, 2027, 1, 1},
                    LenientCase{2026, 0, 1, 2025, 12, 1}, LenientCase{2024, 3, 0, 2024, 2, 29},
                    LenientCase{2023, 2, 29, 2023, 3, 1}, LenientCase{2026, 1, -1, 2025, 12, 30}));

TEST(MakeDate, CarriesTimeIntoTheDate) {
    // Second 60 carries to the next minute, which here carries on through the hour, the day and
    // the year into 2027-01-01 00:00:00.
    const DateParts parts = splitDate(makeDate(2026, 12, 31, 23, 59, 60));
    EXPECT_EQ(parts.year, 2027);
    EXPECT_EQ(parts.month, 1);
    EXPECT_EQ(parts.day, 1);
    EXPECT_EQ(parts.hour, 0);
    EXPECT_EQ(parts.second, 0);
    // Hour 25 becomes 01:00 on the next day, and the milliseconds survive the carry.
    const DateParts noon = splitDate(makeDate(2026, 3, 1, 25, 0, 0, 250));
    EXPECT_EQ(noon.day, 2);
    EXPECT_EQ(noon.hour, 1);
    EXPECT_EQ(noon.millisecond, 250);
}

TEST(DateSerial, FieldsNearTheIntegerLimitsCarryWithoutOverflow) {
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    // INT_MIN months back from January 2026 is April of 178956971 years earlier.
    EXPECT_EQ(dateSerial(2026, kMin, 1), dateSerial(2026 - 178956971, 4, 1));
    // The offset is written as a double so that kMin - 1 cannot overflow int. Days far past the
    // int range still land exactly on the expected serial.
    EXPECT_EQ(dateSerial(2026, 1, kMin), dateSerial(2026, 1, 1) + (kMin - 1.0));
    EXPECT_EQ(dateSerial(2026, 1, kMax), dateSerial(2026, 1, 1) + (kMax - 1.0));
}

TEST(SplitDate, GivesTheWeekdayAndHandlesDaysBeforeTheEpoch) {
    // Weekdays count from 0 on Sunday, so the epoch day 1899-12-30 is 6.
    EXPECT_EQ(weekday(dateSerial(2026, 12, 13)), 0); // a Sunday
    EXPECT_EQ(weekday(dateSerial(1899, 12, 30)), 6);
    // For a negative serial the whole part picks the day and the fraction still counts forward
    // from its midnight. For -1.25, day -1 is 1899-12-29 and 0.25 of a day adds 6 hours.
    const DateParts before = splitDate(-1.25);
    EXPECT_EQ(before.day, 29);
    EXPECT_EQ(before.hour, 6);
}

TEST(DateDiffDays, CountsMidnightsPassed) {
    const DateValue lateEvening = makeDate(2026, 12, 12, 23, 59, 0);
    const DateValue earlyMorning = makeDate(2026, 12, 13, 0, 1, 0);
    // Two minutes apart across midnight counts as one day.
    EXPECT_EQ(dateDiffDays(lateEvening, earlyMorning), 1);
    EXPECT_EQ(dateDiffDays(earlyMorning, lateEvening), -1);
    // Almost 24 hours within one day counts as zero.
    EXPECT_EQ(dateDiffDays(makeDate(2026, 12, 13, 0, 0, 0), makeDate(2026, 12, 13, 23, 59, 59)), 0);
    EXPECT_EQ(dateDiffDays(dateSerial(2026, 12, 6), dateSerial(2026, 12, 13)), 7);
}

TEST(DateText, GeneralFormLeavesOutEmptyParts) {
    // A value with both a date and a time prints both with a space between them. A whole-day
    // serial prints only the date, and a value from timeSerial prints only the time.
    EXPECT_EQ(generalDateText(makeDate(2026, 12, 13, 8, 5, 9)), "2026-12-13 08:05:09");
    EXPECT_EQ(generalDateText(dateSerial(2026, 12, 13)), "2026-12-13");
    EXPECT_EQ(generalDateText(timeSerial(14, 30, 0)), "14:30:00");
}

TEST(DateText, StoredFormRoundTripsAndReadingIsLenient) {
    const DateValue value = makeDate(2026, 12, 13, 8, 5, 9);
    EXPECT_EQ(isoDateText(value), "2026-12-13T08:05:09");
    EXPECT_EQ(parseDateText(isoDateText(value)), value);
    EXPECT_EQ(parseDateText("2026-12-13 08:05:09"), value);
    // Surrounding spaces are trimmed, and missing seconds or a missing time read as zero.
    EXPECT_EQ(parseDateText(" 2026-12-13 "), dateSerial(2026, 12, 13));
    EXPECT_EQ(parseDateText("2026-12-13T08:05"), makeDate(2026, 12, 13, 8, 5, 0));
    // A fractional second becomes milliseconds: .5 gives 500.
    EXPECT_EQ(parseDateText("2026-12-13T08:05:09.5"), makeDate(2026, 12, 13, 8, 5, 9, 500));
    for (const char* bad :
         {"", "yesterday", "2026-02-30", "2026-12-13X", "2026-12-13T25:00", "13/12/2026"})
        EXPECT_EQ(parseDateText(bad), std::nullopt) << bad;
}

} // namespace
} // namespace korvane
