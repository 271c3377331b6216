/*
 * Tests how a transition rule turns its fields into an instant. A floating rule (month, week,
 * weekday, hour) resolves against a year on each call and stores nothing, while an absolute rule
 * keeps the instant it computes. A year of 0 stands for the fake clock's current year. Later tests
 * cover bad weekdays, display in words with or without a locale, and the semicolon-separated
 * serial form with its leading marker.
 */
#include "timezone/ZoneRule.h"
#include "platform/fake/FakeClock.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

class ZoneRuleTest : public testing::Test {
protected:
    VirtualScheduler scheduler;
    // Year 0 resolves to this clock's year.
    FakeClock clock{scheduler, makeDate(2026, 7, 1, 12, 0, 0)};

    // The helper leaves Year and Day unset, which keeps the rule floating.
    ZoneRule floating(int month, int week, int dayOfWeek, int hour) {
        ZoneRule rule(clock);
        rule.Month = month;
        rule.Week = week;
        rule.DayOfWeek = dayOfWeek;
        rule.Hour = hour;
        return rule;
    }
};

TEST_F(ZoneRuleTest, FloatingInstants) {
    struct Case {
        int month, week, dayOfWeek, hour, year;
        DateValue expected;
    };
    // Week 5 picks the last matching weekday even in a month with only four, such as the last
    // Thursday of a leap February on the 29th, and week 0 is read as week 1.
    const Case cases[] = {
        {3, 2, 0, 2, 2024, makeDate(2024, 3, 10, 2, 0, 0)},
        {10, 5, 0, 3, 2024, makeDate(2024, 10, 27, 3, 0, 0)},
        {3, 5, 0, 2, 2024, makeDate(2024, 3, 31, 2, 0, 0)},
        {11, 1, 0, 2, 2024, makeDate(2024, 11, 3, 2, 0, 0)},
        {4, 1, 0, 3, 2025, makeDate(2025, 4, 6, 3, 0, 0)},
        {2, 5, 4, 0, 2024, makeDate(2024, 2, 29, 0, 0, 0)}, // last Thursday in a leap February
        {3, 0, 6, 1, 2026, makeDate(2026, 3, 7, 1, 0, 0)},  // week 0 acts as the first
        {3, 2, 0, 2, 0, makeDate(2026, 3, 8, 2, 0, 0)},     // year 0: the current year
    };
    for (const auto& c : cases) {
        ZoneRule rule = floating(c.month, c.week, c.dayOfWeek, c.hour);
        EXPECT_EQ(rule.EffectiveDate(c.year), c.expected) << generalDateText(c.expected);
        EXPECT_EQ(rule.storedEffectiveDate(), 0) << "a floating instant is not stored";
    }
}

TEST_F(ZoneRuleTest, AbsoluteRuleUsesItsYearOnlyWhenAYearIsGiven) {
    ZoneRule rule(clock);
    rule.Year = 2007;
    rule.Month = 3;
    rule.Day = 11;
    rule.Hour = 2;
    // Given year 0, an absolute rule uses the current year with its own month, day and time, and
    // keeps that result as its stored instant. Given a nonzero year, it returns its own Year.
    EXPECT_EQ(rule.EffectiveDate(0), makeDate(2026, 3, 11, 2, 0, 0));
    EXPECT_EQ(rule.storedEffectiveDate(), makeDate(2026, 3, 11, 2, 0, 0));
    EXPECT_EQ(rule.EffectiveDate(2030), makeDate(2007, 3, 11, 2, 0, 0));
}

TEST_F(ZoneRuleTest, WeekdayOutsideTheWeekIsAnErrorNotAnEndlessSearch) {
    // A weekday of 7 or -1 raises ZoneError instead of searching for a day that never matches, and
    // Display gives empty text for such a rule.
    ZoneRule rule = floating(3, 2, 7, 2);
    EXPECT_THROW(rule.EffectiveDate(2026), ZoneError);
    rule.DayOfWeek = -1;
    EXPECT_THROW(rule.EffectiveDate(2026), ZoneError);
    EXPECT_EQ(rule.Display(), "");
}

TEST_F(ZoneRuleTest, BeginStoresTheDayAsBothDayAndWeek) {
    ZoneRule rule(clock);
    // The third value fills both Day and Week, which is why 2 appears twice in the serial form,
    // after the leading 0 marker.
    EXPECT_EQ(rule.Begin(0, 3, 2, 0, 2, 0, 0), makeDate(2026, 3, 8, 2, 0, 0));
    EXPECT_EQ(rule.Day, 2);
    EXPECT_EQ(rule.Week, 2);
    EXPECT_EQ(rule.Serialize(2), "0;0;0;3;2;2;0;2;0;0;;;;;");
}

TEST_F(ZoneRuleTest, AssigningAnInstantMakesTheRuleAbsolute) {
    ZoneRule rule = floating(3, 2, 0, 2);
    // SetEffectiveDate copies the instant's parts into Year through Second, and Week keeps its old
    // value.
    rule.SetEffectiveDate(makeDate(2027, 4, 5, 6, 7, 8));
    EXPECT_EQ(rule.Year, 2027);
    EXPECT_EQ(rule.Month, 4);
    EXPECT_EQ(rule.Day, 5);
    EXPECT_EQ(rule.Second, 8);
    EXPECT_EQ(rule.Week, 2);
    EXPECT_EQ(rule.Display(), "2026-04-05 06:07:08");
}

TEST_F(ZoneRuleTest, DisplayInWords) {
    struct Case {
        int month, week, dayOfWeek, hour, minute;
        const char* expected;
    };
    // Hours outside 0 to 23 carry into days: 50 hours is two days plus 02:00, and -1 is 23:00 on
    // the day before. Minute 60 rolls into the hour without a day note. Month 0 or 13 and week 0
    // or 6 give empty text, even though EffectiveDate reads week 0 as week 1.
    const Case cases[] = {
        {3, 2, 0, 2, 0, "Second Sunday of March at 2:00:00 AM"},
        {10, 5, 0, 3, 0, "Last Sunday of October at 3:00:00 AM"},
        {11, 1, 6, 0, 0, "First Saturday of November at 12:00:00 AM"},
        {4, 4, 5, 14, 30, "Fourth Friday of April at 2:30:00 PM"},
        // Times out of range carry as the transition instant does.
        {9, 1, 6, 24, 0, "First Saturday of September at 12:00:00 AM (+1 day)"},
        {3, 4, 4, 50, 0, "Fourth Thursday of March at 2:00:00 AM (+2 days)"},
        {3, 5, 0, -1, 0, "Last Sunday of March at 11:00:00 PM (-1 day)"},
        {3, 2, 0, 2, 60, "Second Sunday of March at 3:00:00 AM"},
        {0, 2, 0, 2, 0, ""},
        {3, 0, 0, 2, 0, ""},
        {3, 6, 0, 2, 0, ""},
        {13, 1, 0, 2, 0, ""},
    };
    for (const auto& c : cases) {
        ZoneRule rule = floating(c.month, c.week, c.dayOfWeek, c.hour);
        rule.Minute = c.minute;
        EXPECT_EQ(rule.Display(), c.expected);
    }
}

TEST_F(ZoneRuleTest, DisplayCanUseALocale) {
    ZoneRule rule = floating(3, 2, 0, 14);
    // With a locale, the time is shown in 24-hour form without AM or PM.
    const std::locale classic = std::locale::classic();
    EXPECT_EQ(rule.Display(&classic), "Second Sunday of March at 14:00:00");
}

TEST_F(ZoneRuleTest, SerializeRoundTripsInEveryReadableFormat) {
    ZoneRule rule = floating(10, 5, 0, 3);
    rule.Minute = 30;
    rule.SetEffectiveDate(makeDate(2026, 10, 25, 3, 30, 0));
    // Formats 0, 1, 2 and 7 are read back, while format 3 text is ignored and the rule stays
    // empty.
    for (const int format : {0, 1, 2, 7}) {
        ZoneRule copy(clock);
        copy.deserialize(format, rule.Serialize(format));
        EXPECT_EQ(copy.Serialize(2), rule.Serialize(2)) << format;
    }
    ZoneRule unreadable(clock);
    unreadable.deserialize(3, rule.Serialize(3));
    EXPECT_EQ(unreadable.Month, 0);
}

TEST_F(ZoneRuleTest, ShortOrUnmarkedTextIsIgnoredAndBadNumbersThrow) {
    ZoneRule rule = floating(3, 2, 0, 2);
    // Text with fewer than 15 fields, a marker other than 0, or no text at all is ignored. A
    // non-numeric field throws only after the earlier fields are assigned, so Month is already 4.
    rule.deserialize(2, "0;0;0;4;1;1;0;2;0;0;;;;");  // 14 fields
    rule.deserialize(2, "1;0;0;4;1;1;0;2;0;0;;;;;"); // wrong marker
    rule.deserialize(2, "");
    EXPECT_EQ(rule.Month, 3);
    EXPECT_THROW(rule.deserialize(2, "0;0;0;4;x;1;0;2;0;0;;;;;"), ZoneError);
    EXPECT_EQ(rule.Month, 4) << "fields before the bad one keep their new values";
}

} // namespace
} // namespace korvane
