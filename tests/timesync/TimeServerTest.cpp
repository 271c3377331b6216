/*
 * Tests the TimeServer record. It covers the text form, written with a chosen separator and read
 * back in several layouts, and what deserialize does with short, unreadable or unknown input. It
 * also covers the getters' fallbacks, host-name equality, the time zone made on first use and the
 * key test for server nodes. fullRecord builds one record with every member set, which the
 * round-trip and separator tests reuse.
 */
#include "timesync/TimeServer.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakePlatformValues.h"
#include "platform/fake/FakeTimeZoneSource.h"
#include "timesync/TimeSync.h"
#include "timezone/TimeZone.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace korvane {
namespace {

// Every member gets a value that differs from a fresh record's, so a member dropped by Serialize
// or deserialize shows up as a changed text.
TimeServer fullRecord() {
    TimeServer server;
    server.SetEnabled(false);
    server.SetCountry("Germany");
    server.SetState("");
    server.SetCity("Braunschweig");
    server.SetHostName("ptbtime1.ptb.de");
    server.SetStratum(1);
    server.SetLocation("PTB, Braunschweig");
    server.SetCoords("52.30N 10.46E");
    server.SetServiceArea("Europe");
    server.SetPolicy("Open access");
    server.SetContact("Network operations");
    server.SetSyncProto("NTP V4");
    server.SetSyncHardware("Cesium clocks");
    server.SetServerOpSys("Linux");
    server.SetServerHardware("PC server");
    server.SetTag("17");
    server.SetSntpSupported(false);
    server.SetTimeSupported(true);
    server.SetDaytimeSupported(true);
    server.SetDaytimeFormat(4);
    server.SetIndex(5);
    server.SetRoundTrip(35);
    return server;
}

TEST(TimeServer, TextFormReadsBackEveryMemberButCityIndexDeletedAndRoundTrip) {
    for (const int format : {1, 0, 2}) {
        const TimeServer original = fullRecord();
        TimeServer copy;
        ASSERT_TRUE(copy.deserialize(format, original.Serialize(format))) << format;
        // The copy's text equals the original's with City cleared, so City is written but not read
        // back; Index and RoundTrip likewise come back as -1 and 0 whatever the original held.
        TimeServer withoutCity = original;
        withoutCity.SetCity("");
        EXPECT_EQ(copy.Serialize(format), withoutCity.Serialize(format)) << format;
        EXPECT_EQ(copy.Index(), -1);
        EXPECT_EQ(copy.RoundTrip(), 0);
        EXPECT_FALSE(copy.Deleted());
        // The code 4 survives because the record has DaytimeSupported true; without it the getter
        // reads 0, as a later test shows.
        EXPECT_EQ(copy.DaytimeFormat(), 4);
    }
}

TEST(TimeServer, WritesFortyThreeFieldsWithTheChosenSeparator) {
    const std::string text = fullRecord().Serialize(1);
    // Forty-three fields take 42 separators; format 1 uses ';', format 7 a tab, and format 3 none,
    // so 1, 0, Germany, the empty state and Braunschweig run together.
    EXPECT_EQ(std::count(text.begin(), text.end(), ';'), 42);
    EXPECT_EQ(text.substr(0, 41), "1;0;Germany;;Braunschweig;ptbtime1.ptb.de");
    EXPECT_EQ(fullRecord().Serialize(3).substr(0, 12), "10GermanyBra");
    const std::string tabbed = fullRecord().Serialize(7);
    EXPECT_EQ(std::count(tabbed.begin(), tabbed.end(), '\t'), 42);
}

// A 31-field text whose first field is 0 puts members at other positions than layout 1 does;
// SyncHardware is not overwritten and keeps its earlier value.
TEST(TimeServer, ReadsLayoutZeroFromItsOwnFieldPositions) {
    std::vector<std::string> fields(31, "");
    fields[0] = "0";
    fields[1] = "True";
    fields[3] = "Chile";
    fields[5] = "ntp.shoa.cl";
    fields[6] = "SHOA";
    fields[11] = "Rack server";
    fields[12] = "Operations";
    fields[13] = "tag";
    fields[18] = "0";
    fields[19] = "1";
    fields[25] = "-1";
    fields[29] = "false";
    fields[30] = "3";
    std::string text = fields[0];
    for (std::size_t i = 1; i < fields.size(); ++i)
        text += ";" + fields[i];
    TimeServer server;
    server.SetSyncHardware("kept");
    ASSERT_TRUE(server.deserialize(1, text));
    EXPECT_EQ(server.Country(), "Chile");
    EXPECT_EQ(server.HostName(), "ntp.shoa.cl");
    EXPECT_EQ(server.Location(), "SHOA");
    EXPECT_EQ(server.ServerHardware(), "Rack server");
    EXPECT_EQ(server.Contact(), "Operations");
    EXPECT_EQ(server.Tag(), "tag");
    EXPECT_FALSE(server.SntpSupported());
    EXPECT_EQ(server.Stratum(), 1);
    EXPECT_TRUE(server.TimeSupported());
    EXPECT_EQ(server.SyncHardware(), "kept");
}

// Empty text and a first field that is not a known whole layout number leave the record at its
// defaults, yet deserialize reports success. Rejected first fields include 2, a word, and
// fractions such as 0.5, 1.4 and -0.4.
TEST(TimeServer, LeavesTheRecordAloneForEmptyTextsAndUnknownLayouts) {
    const std::string valid = fullRecord().Serialize(1);
    for (const std::string& text :
         {std::string(), "2" + valid.substr(1), "one" + valid.substr(1), "0.5" + valid.substr(1),
          "1.4" + valid.substr(1), "-0.4" + valid.substr(1)}) {
        TimeServer server;
        EXPECT_TRUE(server.deserialize(1, text));
        EXPECT_EQ(server.Serialize(1), TimeServer().Serialize(1)) << text;
    }
}

TEST(TimeServer, LettersInTheStratumFieldReadAsMinusOne) {
    std::string text = fullRecord().Serialize(1);
    // ";1;" is the stratum field between the host and the location; replacing it with ";x;" keeps
    // the field count.
    text.replace(text.find(";1;PTB"), 3, ";x;");
    TimeServer server;
    ASSERT_TRUE(server.deserialize(1, text));
    EXPECT_EQ(server.Stratum(), -1);
}

// Reading stops at the first missing or unreadable field and returns false, but members read
// before it stay set: ten fields fill up to ServiceArea and leave Policy empty.
TEST(TimeServer, AShortOrUnreadableTextFailsKeepingTheFieldsReadBeforeIt) {
    TimeServer server;
    EXPECT_FALSE(server.deserialize(1, "1;-1;France;;;ntp.laas.fr;1;LAAS;;Europe"));
    EXPECT_EQ(server.HostName(), "ntp.laas.fr");
    EXPECT_EQ(server.ServiceArea(), "Europe");
    EXPECT_EQ(server.Policy(), "");

    std::string text = fullRecord().Serialize(1);
    // Replacing "1;0" makes the enabled field unreadable, so reading fails before Country is
    // reached.
    text.replace(0, 3, "1;maybe");
    TimeServer unreadable;
    EXPECT_FALSE(unreadable.deserialize(1, text));
    EXPECT_EQ(unreadable.Country(), "");
}

// Location falls back to Country, and ServiceArea to Location, so a bare country fills both; a
// daytime code set while DaytimeSupported is false is kept but reads 0 until support is switched
// on.
TEST(TimeServer, FallsBackToCountryAndHidesTheDaytimeCodeOfAServerWithoutDaytime) {
    TimeServer server;
    server.SetCountry("Norway");
    EXPECT_EQ(server.Location(), "Norway");
    EXPECT_EQ(server.ServiceArea(), "Norway");
    server.SetLocation("Kjeller");
    EXPECT_EQ(server.ServiceArea(), "Kjeller");
    server.SetDaytimeFormat(3);
    EXPECT_EQ(server.DaytimeFormat(), 0);
    server.SetDaytimeSupported(true);
    EXPECT_EQ(server.DaytimeFormat(), 3);
}

// Equals here rests on the host name alone, compared without regard to case.
TEST(TimeServer, EqualsComparesHostNamesRegardlessOfCase) {
    TimeServer a, b;
    a.SetHostName("Time.NIST.gov");
    b.SetHostName("time.nist.gov");
    EXPECT_TRUE(a.Equals(b));
    b.SetHostName("time-a-g.nist.gov");
    EXPECT_FALSE(a.Equals(b));
}

// The zone is built on the first call and cached: a second call returns the same pointer and the
// source is read once. SetTimeZone replaces the cached zone.
TEST(TimeServer, MakesItsZoneOnTheFirstReadAndKeepsItUntilReplaced) {
    VirtualScheduler scheduler;
    FakeClock clock(scheduler, makeDate(2026, 12, 13, 9, 0, 0));
    FakePlatformValues values;
    FakeTimeZoneSource source;
    const ZoneEnvironment environment{clock, values, source};
    TimeServer server;
    const auto first = server.TimeZone(environment);
    ASSERT_TRUE(first);
    EXPECT_EQ(server.TimeZone(environment), first);
    EXPECT_EQ(source.reads, 1);
    const auto other = std::make_shared<TimeZone>(environment);
    server.SetTimeZone(other);
    EXPECT_EQ(server.TimeZone(environment), other);
}

// Only keys that begin with upper-case "XH" count as server nodes; lower case, other prefixes, a
// lone "X" and the empty key do not.
TEST(TimeServer, ServerNodesAreKeyedWithAnUpperCaseXH) {
    EXPECT_TRUE(IsServerNode("XHtime.nist.gov"));
    for (const char* key : {"xhtime.nist.gov", "XCUnited States", "XSColorado", "X", ""})
        EXPECT_FALSE(IsServerNode(key)) << key;
}

} // namespace
} // namespace korvane
