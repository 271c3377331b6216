/*
 * Tests parsePosixTimeZone, readTzifRule and LinuxTimeZoneSource. Rules are read into
 * TIME_ZONE_INFORMATION fields: Bias is minutes west of UTC, DaylightBias is added on top of it,
 * and each transition is a month, a week of the month (5 = last) and an hour. Real tzdata zones
 * are then passed through LinuxTimeZoneSource into TimeZone. Each is checked in 2025 and 2026
 * against known offsets and switch instants.
 */
#include "platform/linux/PosixTimeZone.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakePlatformValues.h"
#include "timezone/TimeZone.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace korvane {
namespace {

TEST(PosixTimeZone, ReadsOffsetsAndFloatingTransitions) {
    struct Case {
        const char* rule;
        int bias, daylightBias;
        int startMonth, startWeek, startHour; // daylight time begins
        int endMonth, endWeek, endHour;       // standard time begins
    };
    // Worked case: "EST5EDT,M3.2.0,M11.1.0" is 5 hours west, so Bias 300, and daylight is one hour
    // ahead, so -60. M3.2.0 is March, second week, at the default hour 2. "<+1030>-10:30<+11>-11"
    // gives Bias -630 and DaylightBias -660 - (-630) = -30. "EST5EDT" without rules gets the same
    // March and November dates as the first case. Zones with no daylight name, such as "IST-5:30",
    // leave every transition field zero.
    const Case cases[] = {
        {"EST5EDT,M3.2.0,M11.1.0", 300, -60, 3, 2, 2, 11, 1, 2},
        {"CET-1CEST,M3.5.0,M10.5.0/3", -60, -60, 3, 5, 2, 10, 5, 3},
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", -600, -60, 10, 1, 2, 4, 1, 3},
        {"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", -630, -30, 10, 1, 2, 4, 1, 2},
        {"EST5EDT", 300, -60, 3, 2, 2, 11, 1, 2},
        {"IST-5:30", -330, 0, 0, 0, 0, 0, 0, 0},
        {"<-03>3", 180, 0, 0, 0, 0, 0, 0, 0},
        {"UTC0", 0, 0, 0, 0, 0, 0, 0, 0},
        // Times at 24:00 and later or before midnight are kept for the lenient rules.
        {"IST-2IDT,M3.4.4/26,M10.5.0", -120, -60, 3, 4, 26, 10, 5, 2},
        {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0", 120, -60, 3, 5, -1, 10, 5, 0},
        {"<-04>4<-03>,M9.1.6/24,M4.1.6/24", 240, -60, 9, 1, 24, 4, 1, 24},
        {"EET-2EEST,M3.4.4/50,M10.4.4/50", -120, -60, 3, 4, 50, 10, 4, 50},
        // Julian days have no floating form: offsets kept, transitions dropped.
        {"XST3XDT,J60,J300", 180, -60, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const auto info = parsePosixTimeZone(c.rule);
        ASSERT_TRUE(info) << c.rule;
        EXPECT_EQ(info->Bias, c.bias) << c.rule;
        EXPECT_EQ(info->StandardBias, 0) << c.rule;
        EXPECT_EQ(info->DaylightBias, c.daylightBias) << c.rule;
        EXPECT_EQ(info->DaylightDate.wMonth, c.startMonth) << c.rule;
        EXPECT_EQ(info->DaylightDate.wDay, c.startWeek) << c.rule;
        // wHour is unsigned, so it is read back as a signed 16-bit value to see hours before
        // midnight such as -1.
        EXPECT_EQ(static_cast<std::int16_t>(info->DaylightDate.wHour), c.startHour) << c.rule;
        EXPECT_EQ(info->StandardDate.wMonth, c.endMonth) << c.rule;
        EXPECT_EQ(info->StandardDate.wDay, c.endWeek) << c.rule;
        EXPECT_EQ(static_cast<std::int16_t>(info->StandardDate.wHour), c.endHour) << c.rule;
    }
}

TEST(PosixTimeZone, RejectsMalformedRules) {
    // Rejected in turn: empty, a name of two letters, a missing offset, a single transition, month
    // 13, weekday 7, an unclosed angle bracket, trailing text, and hour 168.
    for (const char* rule :
         {"", "E5", "EST", "EST5EDT,M3.2.0", "EST5EDT,M13.2.0,M11.1.0", "EST5EDT,M3.2.7,M11.1.0",
          "<EST5", "EST5EDT,M3.2.0,M11.1.0junk", "EST5EDT,M3.2.0/168,M11.1.0"})
        EXPECT_FALSE(parsePosixTimeZone(rule)) << rule;
}

TEST(PosixTimeZone, UnreadableZoneFileFails) {
    // The arguments are the TZ value (nullopt when unset), the zoneinfo folder and the localtime
    // file; a localtime file that is not TZif gives no information.
    LinuxTimeZoneSource missing(std::nullopt, "/nonexistent",
                                KORVANE_TEST_DATA "/timezone/not-tzif");
    EXPECT_FALSE(missing.GetTimeZoneInformation());
    EXPECT_FALSE(readTzifRule("/nonexistent/zone"));
    LinuxTimeZoneSource absent(std::nullopt, "/nonexistent", "/nonexistent/localtime");
    ASSERT_TRUE(absent.GetTimeZoneInformation()) << "no /etc/localtime means UTC";
    EXPECT_EQ(absent.GetTimeZoneInformation()->Bias, 0);
}

// Real zones from the installed TZ database, read through the TZ variable's value.
class RealZones : public testing::Test {
protected:
    void SetUp() override {
        // Berlin's file stands for the whole database; without it the fixture skips every test.
        if (!std::filesystem::exists("/usr/share/zoneinfo/Europe/Berlin"))
            GTEST_SKIP() << "the TZ database (tzdata) is not installed";
    }
};

TEST_F(RealZones, OffsetsTransitionsAndDaylightTest) {
    struct Case {
        const char* tz;
        int stdBiasGMT, dstBiasGMT;
        // Daylight and standard transition instants (local time) in 2025 and 2026;
        // all zero for zones without daylight time.
        DateValue daylight2025, standard2025, daylight2026, standard2026;
    };
    // StdBiasGMT and DstBiasGMT are minutes east, the opposite sign of Bias: New York is -300.
    // Sydney and the NZST rule switch back to standard time in April, before daylight begins in
    // the spring. ":Europe/Berlin" must match the plain name, and the NZST case is a POSIX rule
    // given directly as TZ.
    const Case cases[] = {
        {"America/New_York", -300, -240, makeDate(2025, 3, 9, 2, 0, 0),
         makeDate(2025, 11, 2, 2, 0, 0), makeDate(2026, 3, 8, 2, 0, 0),
         makeDate(2026, 11, 1, 2, 0, 0)},
        {"Europe/Berlin", 60, 120, makeDate(2025, 3, 30, 2, 0, 0), makeDate(2025, 10, 26, 3, 0, 0),
         makeDate(2026, 3, 29, 2, 0, 0), makeDate(2026, 10, 25, 3, 0, 0)},
        {"Australia/Sydney", 600, 660, makeDate(2025, 10, 5, 2, 0, 0),
         makeDate(2025, 4, 6, 3, 0, 0), makeDate(2026, 10, 4, 2, 0, 0),
         makeDate(2026, 4, 5, 3, 0, 0)},
        {"Asia/Kolkata", 330, 330, 0, 0, 0, 0},
        {"America/Sao_Paulo", -180, -180, 0, 0, 0, 0},
        {"UTC", 0, 0, 0, 0, 0, 0},
        {":Europe/Berlin", 60, 120, makeDate(2025, 3, 30, 2, 0, 0), makeDate(2025, 10, 26, 3, 0, 0),
         makeDate(2026, 3, 29, 2, 0, 0), makeDate(2026, 10, 25, 3, 0, 0)},
        {"NZST-12NZDT,M9.5.0,M4.1.0/3", 720, 780, makeDate(2025, 9, 28, 2, 0, 0),
         makeDate(2025, 4, 6, 3, 0, 0), makeDate(2026, 9, 27, 2, 0, 0),
         makeDate(2026, 4, 5, 3, 0, 0)},
    };
    FakePlatformValues values;
    // DateValue counts days, so one minute is 1/1440 of a day.
    const double minute = 1.0 / 1440;
    for (const auto& c : cases) {
        LinuxTimeZoneSource source(std::string(c.tz), "/usr/share/zoneinfo", "/etc/localtime");
        for (const int year : {2025, 2026}) {
            VirtualScheduler scheduler;
            // The clock is set to June 1 so that the zone is built for the year under test.
            FakeClock clock(scheduler, makeDate(year, 6, 1, 0, 0, 0));
            ZoneEnvironment environment{clock, values, source};
            TimeZone zone(environment);
            ASSERT_FALSE(zone.Deleted()) << c.tz;
            EXPECT_EQ(zone.StdBiasGMT(), c.stdBiasGMT) << c.tz;
            EXPECT_EQ(zone.DstBiasGMT(), c.dstBiasGMT) << c.tz;
            const DateValue daylight = year == 2025 ? c.daylight2025 : c.daylight2026;
            const DateValue standard = year == 2025 ? c.standard2025 : c.standard2026;
            // A zero daylight instant marks the zones without daylight time.
            if (daylight == 0) {
                EXPECT_FALSE(zone.DstAvailable()) << c.tz;
                EXPECT_FALSE(zone.DstActive(makeDate(year, 1, 15, 12, 0, 0))) << c.tz;
                continue;
            }
            EXPECT_EQ(zone.DstBeg().EffectiveDate(year), daylight) << c.tz << " " << year;
            EXPECT_EQ(zone.StdBeg().EffectiveDate(year), standard) << c.tz << " " << year;
            // One minute either side of each switch must land on the expected side.
            EXPECT_FALSE(zone.DstActive(daylight - minute)) << c.tz << " " << year;
            EXPECT_TRUE(zone.DstActive(daylight + minute)) << c.tz << " " << year;
            EXPECT_TRUE(zone.DstActive(standard - minute)) << c.tz << " " << year;
            EXPECT_FALSE(zone.DstActive(standard + minute)) << c.tz << " " << year;
        }
    }
}

} // namespace
} // namespace korvane
