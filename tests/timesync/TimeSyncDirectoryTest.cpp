/*
 * Tests the built-in server directory that TimeSync loads. It checks which text slots are empty,
 * that each filled slot becomes one record indexed by its position, and the field layout of the
 * stored texts. It also checks the published counts of strata, protocols, filled fields, countries
 * and states, host selection, and loading from given text. The fixture loads the built-in list
 * before each test; count and filled tally its records by a derived key or by a non-empty field.
 */
#include "core/SettingKeys.h"
#include "timesync/TimeSync.h"
#include "timezone/ZoneRule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace korvane {
namespace {

using Counts = std::map<std::string, int>;

class BuiltInDirectory : public testing::Test {
protected:
    void SetUp() override { directory.LoadServers(); }

    // Maps each record through key and counts each result; with the stratum as text it gives {"1":
    // 98, "2": 118, "3": 3, "4": 1}.
    template <typename Key> Counts count(Key key) const {
        Counts counts;
        for (const auto& server : directory.Servers())
            ++counts[key(*server)];
        return counts;
    }
    // Counts the records whose field, read through the given function, is not empty.
    int filled(std::string (*field)(const TimeServer&)) const {
        return static_cast<int>(
            std::count_if(directory.Servers().begin(), directory.Servers().end(),
                          [field](const auto& server) { return !field(*server).empty(); }));
    }

    TimeSync directory;
};

TEST_F(BuiltInDirectory, HasItsSlotsRecordsAndDefaultWhereTheyBelong) {
    // One-based slot numbers whose texts are empty, 72 of them; every other slot up to kSlotCount
    // holds text.
    const std::set<int> empty = {
        4,   9,   26,  30,  38,  46,  47,  49,  50,  51,  58,  60,  62,  71,  81,  83,  88,  92,
        93,  111, 112, 113, 118, 131, 139, 140, 143, 148, 155, 156, 157, 161, 163, 166, 183, 184,
        196, 204, 215, 218, 219, 225, 227, 228, 230, 231, 239, 246, 247, 249, 252, 254, 262, 264,
        266, 267, 268, 269, 270, 271, 272, 273, 275, 277, 279, 280, 281, 282, 283, 286, 287, 290};
    for (int slot = 1; slot <= TimeSync::kSlotCount; ++slot)
        EXPECT_EQ(directory.ServerTexts()[slot - 1].empty(), empty.count(slot) == 1) << slot;
    // One record per filled slot gives 220 records.
    ASSERT_EQ(directory.ServerCount(), 220);
    // Index is the position among the records, not the slot number, since empty slots are skipped.
    for (int position = 0; position < 220; ++position)
        EXPECT_EQ(directory.Servers()[position]->Index(), position);
    // The record's layout-1 text matches the stored one only at its start; the stored texts have
    // 34 fields and Serialize writes 43.
    EXPECT_EQ(directory.Servers()[0]->Serialize(1).substr(0, 40),
              directory.ServerTexts()[0].substr(0, 40));
    // The last record's tag is the one tag that is not all digits, which the tags test counts.
    EXPECT_EQ(directory.Servers()[219]->Tag(), "new 291");
    // The 0-based texts 222 and 223 are identical, which is why 220 filled texts give only 219
    // distinct ones.
    EXPECT_EQ(directory.ServerTexts()[222], directory.ServerTexts()[223]);

    // Position 188 holds the default server, which answers SNTP only.
    const auto& byDefault = *directory.Servers()[188];
    EXPECT_EQ(byDefault.HostName(), kDefaultTimeServer);
    EXPECT_EQ(byDefault.Stratum(), 1);
    EXPECT_TRUE(byDefault.SntpSupported());
    EXPECT_FALSE(byDefault.TimeSupported());
    EXPECT_FALSE(byDefault.DaytimeSupported());
}

TEST_F(BuiltInDirectory, EveryTextHasThirtyFourFieldsInTheWrittenLayout) {
    Counts lastField;
    std::set<std::string> texts, hosts;
    for (const auto& text : directory.ServerTexts()) {
        if (text.empty())
            continue;
        const auto fields = splitFields(text, ";");
        // The stored layout: 1 first, enabled -1, fixed blank positions, and flags at 21, 27 and
        // 31 written as -1 or 0.
        ASSERT_EQ(fields.size(), 34u) << text;
        EXPECT_EQ(fields[0], "1");
        EXPECT_EQ(fields[1], "-1");
        for (const int blank : {4, 17, 18, 19, 20, 22, 23, 24, 25, 26, 28, 29, 30})
            EXPECT_EQ(fields[blank], "") << blank << " in " << text;
        for (const int flag : {21, 27, 31})
            EXPECT_TRUE(fields[flag] == "-1" || fields[flag] == "0") << text;
        ++lastField[fields[33] == "0" ? "0" : "other"];
        texts.insert(text);
        hosts.insert(fields[5]);
    }
    // 218 + 2 = 220 filled texts.
    EXPECT_EQ(lastField, (Counts{{"0", 218}, {"other", 2}}));
    EXPECT_EQ(texts.size(), 219u);
    // 220 texts, 219 distinct and 218 hosts: the duplicated pair shares a host, and one more pair
    // of different texts shares a host too.
    EXPECT_EQ(hosts.size(), 218u);
}

// Numeric tags never decrease along the records, from "0" to 290; any non-numeric or empty tag
// counts as a word, and there is exactly one.
TEST_F(BuiltInDirectory, TagsCountUpWithTheSlotsButOne) {
    int previous = -1, words = 0;
    for (const auto& server : directory.Servers()) {
        const auto& tag = server->Tag();
        if (!tag.empty() && std::all_of(tag.begin(), tag.end(), ::isdigit)) {
            EXPECT_GE(std::stoi(tag), previous);
            previous = std::stoi(tag);
        } else {
            ++words;
        }
    }
    EXPECT_EQ(words, 1);
    EXPECT_EQ(directory.Servers().front()->Tag(), "0");
    EXPECT_EQ(previous, 290);
}

TEST_F(BuiltInDirectory, StrataProtocolsAndFillCountsAreDistributedAsPublished) {
    // 98 + 118 + 3 + 1 = 220, so every record has a stratum from 1 to 4.
    EXPECT_EQ(count([](const TimeServer& s) { return std::to_string(s.Stratum()); }),
              (Counts{{"1", 98}, {"2", 118}, {"3", 3}, {"4", 1}}));
    // Counts the records whose boolean member returns true, tallied as "yes" against "no".
    auto flags = [this](bool (TimeServer::*flag)() const) {
        return count([flag](const TimeServer& s) { return (s.*flag)() ? "yes" : "no"; })["yes"];
    };
    EXPECT_EQ(flags(&TimeServer::SntpSupported), 218);
    EXPECT_EQ(flags(&TimeServer::TimeSupported), 31);
    EXPECT_EQ(flags(&TimeServer::DaytimeSupported), 18);
    // All 220 records are enabled, matching the -1 in field 1 of each text.
    EXPECT_EQ(flags(&TimeServer::Enabled), 220);
    Counts storedCodes;
    int codeThreeWithoutDaytime = 0;
    // The daytime codes are read from the raw texts, field 32, because DaytimeFormat hides the
    // code of a server without daytime.
    for (const auto& text : directory.ServerTexts()) {
        if (text.empty())
            continue;
        const auto fields = splitFields(text, ";");
        ++storedCodes[fields[32]];
        codeThreeWithoutDaytime += fields[32] == "3" && fields[31] == "0";
    }
    // 201 + 11 + 6 + 2 = 220; one of the two code-3 texts has its daytime flag, field 31, at 0.
    EXPECT_EQ(storedCodes, (Counts{{"0", 201}, {"4", 11}, {"1", 6}, {"3", 2}}));
    EXPECT_EQ(codeThreeWithoutDaytime, 1);

    // City is never filled, since field 4 is blank in every stored text.
    EXPECT_EQ(filled([](const TimeServer& s) { return s.City(); }), 0);
    EXPECT_EQ(filled([](const TimeServer& s) { return s.Coords(); }), 64);
    EXPECT_EQ(filled([](const TimeServer& s) { return s.Policy(); }), 219);
    EXPECT_EQ(filled([](const TimeServer& s) { return s.Contact(); }), 215);
    EXPECT_EQ(filled([](const TimeServer& s) { return s.SyncProto(); }), 217);
    EXPECT_EQ(filled([](const TimeServer& s) { return s.SyncHardware(); }), 83);
    EXPECT_EQ(filled([](const TimeServer& s) { return s.ServerOpSys(); }), 166);
    EXPECT_EQ(filled([](const TimeServer& s) { return s.ServerHardware(); }), 149);
    EXPECT_EQ(filled([](const TimeServer& s) { return s.State(); }), 101);
    // State is set exactly for United States records. The location appears as a whole field of the
    // written text, and ServiceArea is field 9 of that text.
    for (const auto& server : directory.Servers()) {
        EXPECT_EQ(server->State().empty(), server->Country() != "United States");
        EXPECT_NE(server->Serialize(1).find(";" + server->Location() + ";"), std::string::npos);
        EXPECT_EQ(server->ServiceArea(), splitFields(server->Serialize(1), ";")[9]);
    }
}

TEST_F(BuiltInDirectory, CountriesAndStatesHaveTheirPublishedShares) {
    std::map<std::string, std::array<int, 4>> strata;
    // The array is indexed by stratum minus one, which the strata counts above keep within 0 to 3.
    for (const auto& server : directory.Servers())
        ++strata[server->Country()][server->Stratum() - 1];
    // The United States' strata sum to 101, the number of records with a state; the other 119 have
    // an empty state.
    const std::map<std::string, std::array<int, 4>> expected = {
        {"United States", {48, 51, 1, 1}}, {"France", {7, 5, 0, 0}},
        {"Germany", {9, 3, 0, 0}},         {"Canada", {3, 8, 0, 0}},
        {"Sweden", {8, 2, 0, 0}},          {"United Kingdom", {0, 9, 0, 0}},
        {"New Zealand", {0, 5, 1, 0}},     {"Slovenia", {1, 5, 0, 0}},
        {"Brazil", {1, 4, 0, 0}},          {"Croatia", {0, 4, 1, 0}},
        {"Czech Republic", {1, 4, 0, 0}},  {"Argentina", {0, 3, 0, 0}},
        {"Netherlands", {3, 0, 0, 0}},     {"Poland", {2, 1, 0, 0}},
        {"Belgium", {0, 2, 0, 0}},         {"Finland", {0, 2, 0, 0}},
        {"Russia", {0, 2, 0, 0}},          {"Spain", {0, 2, 0, 0}},
        {"Chile", {2, 0, 0, 0}},           {"Ireland", {2, 0, 0, 0}},
        {"Italy", {2, 0, 0, 0}},           {"Japan", {2, 0, 0, 0}},
        {"Switzerland", {2, 0, 0, 0}},     {"Hong Kong", {1, 1, 0, 0}},
        {"Norway", {1, 1, 0, 0}},          {"Australia", {1, 0, 0, 0}},
        {"Mexico", {1, 0, 0, 0}},          {"Singapore", {1, 0, 0, 0}},
        {"Greece", {0, 1, 0, 0}},          {"Hungary", {0, 1, 0, 0}},
        {"Malaysia", {0, 1, 0, 0}},        {"Turkey", {0, 1, 0, 0}},
    };
    EXPECT_EQ(strata, expected);

    // "(All States)" counts as a state value like any other.
    const Counts states = {
        {"California", 17},   {"Colorado", 9},
        {"Pennsylvania", 9},  {"Illinois", 6},
        {"Georgia", 5},       {"New York", 5},
        {"Texas", 5},         {"Virginia", 5},
        {"Arizona", 3},       {"District of Columbia", 3},
        {"Montana", 3},       {"Nevada", 3},
        {"New Jersey", 3},    {"Wisconsin", 3},
        {"Indiana", 2},       {"Kansas", 2},
        {"Maryland", 2},      {"Minnesota", 2},
        {"Missouri", 2},      {"North Carolina", 2},
        {"Washington", 2},    {"(All States)", 1},
        {"Alaska", 1},        {"Delaware", 1},
        {"Florida", 1},       {"Hawaii", 1},
        {"Massachusetts", 1}, {"Oklahoma", 1},
        {"Utah", 1},          {"", 119},
    };
    EXPECT_EQ(count([](const TimeServer& s) { return s.State(); }), states);
}

TEST_F(BuiltInDirectory, SelectServerFindsAHostInAnyCaseAndKeepsTheCurrentOneOtherwise) {
    // SelectServer matches host names without regard to case.
    directory.SelectServer(directory.Servers()[0]->HostName());
    EXPECT_EQ(directory.SelectedServerIndex(), 0);
    directory.SelectServer(directory.Servers()[219]->HostName());
    EXPECT_EQ(directory.SelectedServerIndex(), 219);
    directory.SelectServer("TIME.nist.GOV");
    EXPECT_EQ(directory.SelectedServerIndex(), 188);
    EXPECT_EQ(directory.CurrentServer(), directory.Servers()[188]);
    // An unknown host sets kServerNotFound, but CurrentServer stays on the last record found.
    directory.SelectServer("no.such.server");
    EXPECT_EQ(directory.SelectedServerIndex(), TimeSync::kServerNotFound);
    EXPECT_EQ(directory.CurrentServer(), directory.Servers()[188]);
}

// Blank lines are empty slots and make no record. The six-field text reads only partly yet still
// yields a record. The second record sits in slot 4 but gets Index 1, and its tag comes from field
// 16.
TEST(TimeSyncDirectory, AddsARecordForEveryFilledSlotEvenOneThatReadsOnlyPartly) {
    TimeSync directory;
    directory.LoadServers("\n1;-1;Italy;;;ntp1.inrim.it\n\n1;-1;Spain;;;hora.rediris.es;2;RedIRIS;;"
                          "Europe;Open;Ops;NTP;;;;5;;;;;-1;;;;;;0;;;;0;0;0\n");
    ASSERT_EQ(directory.ServerCount(), 2);
    EXPECT_EQ(directory.Servers()[0]->HostName(), "ntp1.inrim.it");
    EXPECT_EQ(directory.Servers()[1]->Index(), 1);
    EXPECT_EQ(directory.Servers()[1]->Tag(), "5");
}

} // namespace
} // namespace korvane
