/*
 * Tests the zone object against a ZoneEnvironment that bundles a fake clock, fake registry values
 * and a fake zone-info source, so each test controls what the computer appears to report. The
 * fixture fixes the current instant in December, with a local offset of -300 minutes, and loads
 * the eastern rules before every test. The zone reads the source when it is constructed, so tests
 * that need other rules overwrite source.info before building a TimeZone. Later tests cover name
 * normalisation, dirty tracking, offset arithmetic with saturation, conversions, equality and the
 * comma-separated serial form.
 */
#include "timezone/TimeZone.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakePlatformValues.h"
#include "platform/fake/FakeTimeZoneSource.h"

#include <gtest/gtest.h>

#include <limits>

namespace korvane {
namespace {

// wDay carries the week of the month, not a calendar day, so (3, 2, 0, 2) means the second Sunday
// of March at 02:00.
SYSTEMTIME floatingDate(int month, int week, int dayOfWeek, int hour) {
    SYSTEMTIME date;
    date.wMonth = static_cast<std::uint16_t>(month);
    date.wDay = static_cast<std::uint16_t>(week);
    date.wDayOfWeek = static_cast<std::uint16_t>(dayOfWeek);
    date.wHour = static_cast<std::uint16_t>(hour);
    return date;
}

// Eastern time: five hours behind GMT, daylight time from the second Sunday of March
// to the first Sunday of November.
TIME_ZONE_INFORMATION eastern() {
    TIME_ZONE_INFORMATION info;
    // Bias is the number of minutes added to local time to reach GMT, so the zone reports the
    // opposite sign: 300 gives StdBiasGMT -300, and 300 + (-60) = 240 gives DstBiasGMT -240.
    info.Bias = 300;
    info.DaylightBias = -60;
    info.DaylightDate = floatingDate(3, 2, 0, 2);
    info.StandardDate = floatingDate(11, 1, 0, 2);
    return info;
}

// Southern hemisphere: daylight time from the first Sunday of October to the first
// Sunday of April, ten hours ahead of GMT.
TIME_ZONE_INFORMATION southern() {
    TIME_ZONE_INFORMATION info;
    // A negative Bias means ahead of GMT, and a daylight month (10) later than the standard month
    // (4) makes the daylight period wrap through the new year.
    info.Bias = -600;
    info.DaylightBias = -60;
    info.DaylightDate = floatingDate(10, 1, 0, 2);
    info.StandardDate = floatingDate(4, 1, 0, 3);
    return info;
}

// Members are built in declaration order, so the scheduler exists before the clock, and the
// environment is built last, after the three fakes it is given.
class TimeZoneTest : public testing::Test {
protected:
    VirtualScheduler scheduler;
    // 13 December 2026 14:00 UTC, 09:00 in the eastern zone.
    FakeClock clock{scheduler, makeDate(2026, 12, 13, 14, 0, 0), -300};
    FakePlatformValues values;
    FakeTimeZoneSource source;
    ZoneEnvironment environment{clock, values, source};

    // SetUp runs after the members are constructed but before each test body, so any TimeZone
    // built in a test sees the eastern rules unless the test replaces them first.
    void SetUp() override { source.info = eastern(); }
};

TEST_F(TimeZoneTest, CreationReadsTheComputersZone) {
    TimeZone zone(environment);
    EXPECT_EQ(zone.StdBiasGMT(), -300);
    EXPECT_EQ(zone.DstBiasGMT(), -240);
    EXPECT_EQ(zone.DstBeg().Month, 3);
    EXPECT_EQ(zone.StdBeg().Week, 1);
    EXPECT_FALSE(zone.Deleted());
    EXPECT_FALSE(zone.Dirty());
    EXPECT_TRUE(zone.DstEnabled()) << "the auto-daylight value is missing on Linux";
    // A zone read from the computer starts with no index and an empty raw name; Name appends "
    // Time" to the raw name.
    EXPECT_EQ(zone.Index(), -1);
    EXPECT_EQ(zone.SntpServer(), "time.nist.gov");
    EXPECT_EQ(zone.TimeZoneRegKey(), "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Time Zones");
    EXPECT_EQ(zone.Name(), " Time");
}

TEST_F(TimeZoneTest, UnreadableZoneIsDeletedWithoutOffsetsOrRules) {
    // With no info from the source, the zone marks itself deleted and reports zero offsets and no
    // daylight rules.
    source.info.reset();
    TimeZone zone(environment);
    EXPECT_TRUE(zone.Deleted());
    EXPECT_EQ(zone.StdBiasGMT(), 0);
    EXPECT_EQ(zone.DstBiasGMT(), 0);
    EXPECT_FALSE(zone.DstActive(makeDate(2026, 7, 1, 12, 0, 0)));
    EXPECT_FALSE(zone.DstAvailable());
    EXPECT_FALSE(zone.DstEnabled());
}

TEST_F(TimeZoneTest, AutoDaylightValueMapsToDstEnabled) {
    // With a stored 0 this flag yields DstEnabled false and with 1 it yields true; with no value
    // at all the zone reports true, as the first test shows.
    const char* key = "SYSTEM\\CurrentControlSet\\Control\\TimeZoneInformation";
    values.set(RegistryRoot::LocalMachine, key, "DisableAutoDaylightTimeSet",
               RegistryValue::ofNumber(0));
    EXPECT_FALSE(TimeZone(environment).DstEnabled());
    values.set(RegistryRoot::LocalMachine, key, "DisableAutoDaylightTimeSet",
               RegistryValue::ofNumber(1));
    EXPECT_TRUE(TimeZone(environment).DstEnabled());
}

TEST_F(TimeZoneTest, DaylightTestExcludesBothBoundsInTheNorth) {
    TimeZone zone(environment);
    const DateValue march = makeDate(2026, 3, 8, 2, 0, 0);
    const DateValue november = makeDate(2026, 11, 1, 2, 0, 0);
    // DateValue counts in days, so one minute is 1/1440 of a day.
    const double minute = 1.0 / 1440;
    // In the north, both transition instants fall outside daylight time: exactly 02:00 on the
    // March Sunday is not yet daylight, and 02:00 on the November Sunday already counts as
    // standard.
    EXPECT_FALSE(zone.DstActive(march));
    EXPECT_FALSE(zone.DstActive(march - minute));
    EXPECT_TRUE(zone.DstActive(march + minute));
    EXPECT_TRUE(zone.DstActive(november - minute));
    EXPECT_FALSE(zone.DstActive(november));
    EXPECT_TRUE(zone.StdActive(november));
    // Without an argument, the fake clock's current instant is tested.
    EXPECT_FALSE(zone.DstActive()) << "now is December";
    EXPECT_EQ(zone.BiasGMT(makeDate(2026, 7, 1, 0, 0, 0)), -240);
    EXPECT_EQ(zone.BiasGMT(), -300);
}

TEST_F(TimeZoneTest, DaylightTestIncludesBothBoundsInTheSouth) {
    source.info = southern();
    TimeZone zone(environment);
    // In the wrapped southern period both bounds are inclusive: the April end at 03:00 and the
    // October start at 02:00 both count as daylight, and January falls inside the period.
    EXPECT_TRUE(zone.DstActive(makeDate(2026, 4, 5, 3, 0, 0)));
    EXPECT_TRUE(zone.DstActive(makeDate(2026, 10, 4, 2, 0, 0)));
    EXPECT_FALSE(zone.DstActive(makeDate(2026, 6, 15, 12, 0, 0)));
    EXPECT_TRUE(zone.DstActive(makeDate(2026, 1, 15, 12, 0, 0)));
    EXPECT_TRUE(zone.DstActive()) << "now is December";
}

TEST_F(TimeZoneTest, UnsetRuleMeansNoDaylightTime) {
    auto info = eastern();
    // A zero month in the standard rule switches daylight time off entirely: BiasGMT falls back to
    // the standard offset, and both DstEnabled and DstAvailable read false.
    info.StandardDate.wMonth = 0;
    source.info = info;
    TimeZone zone(environment);
    EXPECT_FALSE(zone.DstActive(makeDate(2026, 7, 1, 0, 0, 0)));
    EXPECT_EQ(zone.BiasGMT(makeDate(2026, 7, 1, 0, 0, 0)), zone.StdBiasGMT());
    EXPECT_FALSE(zone.DstEnabled());
    EXPECT_FALSE(zone.DstAvailable());
}

TEST_F(TimeZoneTest, NameIsNormalised) {
    struct Case {
        const char* given;
        const char* raw;
    };
    // SetName trims spaces and drops a trailing "Standard Time" or "Daylight Time" in any letter
    // case, or a bare "Standard", keeping the rest as RawName; Desc becomes the raw name plus "
    // Time".
    for (const Case& c :
         {Case{"Pacific Standard Time", "Pacific"}, Case{"Pacific Daylight Time", "Pacific"},
          Case{"  Pacific  ", "Pacific"}, Case{"W. Europe   standard TIME", "W. Europe"},
          Case{"Timelord Standard", "Timelord"}}) {
        TimeZone zone(environment);
        zone.SetName(c.given);
        EXPECT_EQ(zone.RawName(), c.raw) << c.given;
        EXPECT_EQ(zone.Desc(), std::string(c.raw) + " Time");
        EXPECT_TRUE(zone.Dirty());
    }
    TimeZone zone(environment);
    zone.SetName("Pacific");
    EXPECT_EQ(zone.Name(), "Pacific Time");
    EXPECT_EQ(zone.StdName(), "Pacific Standard Time");
    EXPECT_EQ(zone.DstName(), "Pacific Daylight Time");
}

TEST_F(TimeZoneTest, ChangeTracking) {
    TimeZone zone(environment);
    // Neither these setters nor a new SNTP server marks the zone dirty, but a name change does.
    zone.SetMapId("");
    zone.SetIndex(-1);
    zone.SetSntpServer("ntp.example");
    zone.SetOrigActive(true);
    zone.SetReadOnly(false);
    EXPECT_FALSE(zone.Dirty());
    zone.SetName("Eastern");
    EXPECT_TRUE(zone.Dirty());

    TimeZone again(environment);
    // A bias setter marks the zone dirty only when the value differs: -300 equals the value read
    // from the source, and -360 does not.
    again.SetStdBiasGMT(-300);
    EXPECT_FALSE(again.Dirty());
    again.SetStdBiasGMT(-360);
    EXPECT_TRUE(again.Dirty());
}

TEST_F(TimeZoneTest, ReadOnlyZoneIsHiddenInsteadOfDeleted) {
    TimeZone zone(environment);
    // On a read-only zone, a deletion request becomes hiding: Deleted stays false and Hidden turns
    // true. Marking the zone read-only after deleting it converts the deletion the same way.
    zone.SetReadOnly(true);
    zone.SetDeleted(true);
    EXPECT_FALSE(zone.Deleted());
    EXPECT_TRUE(zone.Hidden());
    EXPECT_TRUE(zone.Dirty());

    TimeZone deleted(environment);
    deleted.SetDeleted(true);
    deleted.SetReadOnly(true);
    EXPECT_FALSE(deleted.Deleted());
    EXPECT_TRUE(deleted.Hidden());
}

TEST_F(TimeZoneTest, DispBias) {
    // The label is prefixed to a signed hours:minutes form, and zero takes the + sign: -90 gives
    // -01:30.
    EXPECT_EQ(TimeZone::DispBias(-300, "GMT"), "GMT-05:00");
    EXPECT_EQ(TimeZone::DispBias(-90, ""), "-01:30");
    EXPECT_EQ(TimeZone::DispBias(330, ""), "+05:30");
    EXPECT_EQ(TimeZone::DispBias(0, ""), "+00:00");
}

// Local offsets are measured against the computer's current -300. The two directions subtract in
// opposite orders, and SetStdBiasLocal(30) stores 30 + (-300) = -270.
TEST_F(TimeZoneTest, LocalOffsetsSubtractInOppositeOrders) {
    TimeZone zone(environment);
    zone.SetStdBiasGMT(60);
    zone.SetDstBiasGMT(120);
    EXPECT_EQ(zone.StdBiasLocal(), 360); // 60 - (-300)
    EXPECT_EQ(zone.DstBiasLocal(), 420); // 120 - (-300)
    EXPECT_EQ(zone.BiasLocal(), -360);   // -300 - 60
    zone.SetStdBiasLocal(30);
    EXPECT_EQ(zone.StdBiasGMT(), -270);
    EXPECT_EQ(zone.StdBiasLocal(), 30);
    zone.SetDstBiasLocal(-15);
    EXPECT_EQ(zone.DstBiasLocal(), -15);
}

// These sums clamp to the int32 range. kMax - (-300) stays kMax, and -300 - kMax clamps to kMin. A
// source Bias of kMin clamps to kMax for both offsets once negated, even with -60 added for
// daylight time.
TEST_F(TimeZoneTest, ExtremeOffsetsSaturateInsteadOfOverflowing) {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    TimeZone zone(environment); // the computer's offset now is -300
    zone.SetStdBiasGMT(kMax);
    zone.SetDstBiasGMT(kMax);
    EXPECT_EQ(zone.StdBiasLocal(), kMax);
    EXPECT_EQ(zone.DstBiasLocal(), kMax);
    EXPECT_EQ(zone.BiasLocal(), kMin);
    zone.SetStdBiasLocal(kMin);
    EXPECT_EQ(zone.StdBiasGMT(), kMin);
    zone.SetDstBiasLocal(kMin);
    EXPECT_EQ(zone.DstBiasGMT(), kMin);

    source.info->Bias = kMin;
    source.info->DaylightBias = -60;
    const TimeZone extreme(environment);
    EXPECT_EQ(extreme.StdBiasGMT(), kMax);
    EXPECT_EQ(extreme.DstBiasGMT(), kMax);
}

TEST_F(TimeZoneTest, ConversionsUseTheOffsetInEffectNow) {
    TimeZone zone(environment);
    EXPECT_EQ(zone.DateTimeGMT(), makeDate(2026, 12, 13, 14, 0, 0));
    EXPECT_EQ(zone.DateTimeLocal(), makeDate(2026, 12, 13, 9, 0, 0));
    // A July instant still gets December's standard offset.
    EXPECT_EQ(zone.DateTimeLocal(makeDate(2026, 7, 1, 12, 0, 0)), makeDate(2026, 7, 1, 7, 0, 0));
    // DateLocal keeps only the day, so 03:00 GMT minus five hours lands on the previous day.
    EXPECT_EQ(zone.DateLocal(makeDate(2026, 7, 1, 3, 0, 0)), dateSerial(2026, 6, 30));
    // A bare time can go below zero: 01:00 minus five hours is -4/24 of a day, which splitDate
    // reads as 20:00.
    EXPECT_DOUBLE_EQ(zone.TimeLocal(timeSerial(1, 0, 0)), addDays(0, -4.0 / 24));
    EXPECT_EQ(splitDate(zone.TimeLocal(timeSerial(1, 0, 0))).hour, 20);
    EXPECT_DOUBLE_EQ(zone.TimeGMT(), timeSerial(14, 0, 0));
    EXPECT_EQ(zone.DateGMT(), dateSerial(2026, 12, 13));
}

TEST_F(TimeZoneTest, EqualityAndActive) {
    TimeZone zone(environment);
    TimeZone other(environment);
    EXPECT_TRUE(zone.Equals(other));
    EXPECT_TRUE(zone.Active());
    other.SetName("Eastern");
    EXPECT_FALSE(zone.Equals(other));
    TimeZone renamed(environment);
    // This record carries a different name but stores a previous name equal to zone's name, and
    // Equals accepts that match.
    renamed.deserialize(1,
                        "0,Central,,False,False,False,True,-240,0;0;0;3;2;2;0;2;0;0;;;;;,,,,,-300,"
                        "0;0;0;11;1;1;0;2;0;0;;;;;,,,,,,-1,False,False, Time,x,,,,");
    EXPECT_TRUE(renamed.Equals(zone)) << "the previous name matches";
    // Changing the source after construction makes Active false, so Active consults the source
    // each time it is called.
    source.info->Bias = 360;
    EXPECT_FALSE(zone.Active());
}

TEST_F(TimeZoneTest, SerializeRestoresEveryMember) {
    TimeZone zone(environment);
    zone.SetName("Eastern Standard Time");
    zone.SetDesc("(GMT-05:00) Eastern Time (US & Canada)");
    zone.SetMapId("5-8");
    zone.SetIndex(35);
    zone.SetHidden(true);
    zone.SetDstEnabled(false);
    zone.SetSntpServer("ntp.example");
    zone.SetOrigActive(true);
    zone.SetReadOnly(true);
    zone.StdBeg().Hour = 3;
    const std::string text = zone.Serialize(1);

    // The copy is built with no source info, so every value it shows comes from the deserialized
    // text.
    source.info.reset();
    TimeZone copy(environment);
    copy.deserialize(1, text);
    EXPECT_EQ(copy.Serialize(1), text);
    EXPECT_EQ(copy.RawName(), "Eastern");
    EXPECT_EQ(copy.StdBiasGMT(), -300);
    EXPECT_EQ(copy.StdBeg().Hour, 3);
    EXPECT_TRUE(copy.ReadOnly());
    // A deserialized zone counts as dirty and not deleted, even though the source was empty.
    EXPECT_TRUE(copy.Dirty());
    EXPECT_FALSE(copy.Deleted());

    // Each text is rejected and leaves the zone untouched: format 3, a record missing its last
    // field, a leading marker other than 0, and empty text.
    const std::pair<int, std::string> unreadable[] = {{3, zone.Serialize(3)},
                                                      {1, text.substr(0, text.rfind(','))},
                                                      {1, "1" + text.substr(1)},
                                                      {1, ""}};
    for (const auto& [format, unreadableText] : unreadable) {
        TimeZone untouched(environment);
        untouched.deserialize(format, unreadableText);
        EXPECT_EQ(untouched.RawName(), "") << unreadableText;
    }
    // Format 1 writes 29 comma-separated fields.
    EXPECT_EQ(std::count(text.begin(), text.end(), ','), 28);
    EXPECT_EQ(zone.Serialize(0), zone.Serialize(2));
}

TEST_F(TimeZoneTest, BadFieldThrowsAfterAssigningTheEarlierOnes) {
    TimeZone zone(environment);
    std::string text = zone.Serialize(1);
    // The numeric offset field becomes a non-number, and the name field is set to "Broken".
    text.replace(text.find(",-240,"), 6, ",many,");
    text.replace(0, 2, "0,Broken");
    // Fields are assigned in order, so the bad number throws ZoneError only after the earlier name
    // field has been set.
    EXPECT_THROW(zone.deserialize(1, text), ZoneError);
    EXPECT_EQ(zone.RawName(), "Broken");
}

} // namespace
} // namespace korvane
