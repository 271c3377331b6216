/*
 * Checks that statusFigures gathers CPU, memory, battery, resource and drive figures from fake
 * readings and a fixed CPU sampler, and that statusLines and statusJson render them as padded text
 * lines or as a JSON item list. Each test fills a StatusFixture, whose sources() hands the four
 * fakes to statusFigures. The call also takes a CPU sampler, a third integer argument and the list
 * of fixed drives.
 */
#include "monitor/StatusReport.h"
#include "platform/fake/FakeSystemReadings.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// CPU sampler that does nothing on Initialize and Terminate and answers every Query with the value
// it was built with, so each test fixes the CPU figure.
class FixedSampler : public CpuSampler {
public:
    explicit FixedSampler(std::int32_t value) : value_(value) {}
    void Initialize() override {}
    std::int32_t Query() override { return value_; }
    void Terminate() override {}

private:
    std::int32_t value_;
};

struct StatusFixture {
    FakeMemoryStatus memory;
    FakePowerStatus power;
    FakeDiskSpace disks;
    FakeResourceMeter resources;
    StatusSources sources() { return {memory, power, disks, resources}; }
};

TEST(StatusReport, ListsTheItemsOfThisMachineInIndexOrder) {
    StatusFixture fixture;
    fixture.memory.wide = MemoryStatus{37, 100, 63, 0, 0, 1000, 250};
    fixture.power.status = {0, 2, 18, 3600, 20000};
    fixture.disks.drives = {{"/", {8, 3}}, {"/home", {4, 1}}};
    // A negative reading of -1 is expected to show as 0%.
    FixedSampler cpu(-1);
    const std::vector<FixedDrive> drives{{'D', "/home"}, {'E', "/mnt/gone"}};
    // Every line is 24 characters, and the dots shrink as the figure widens ("0%" after 8 dots,
    // "12%" after 7). Virtual memory 75% matches (1000 − 250) / 1000. C: is "/" at (8 − 3) / 8 =
    // 62.5%, shown as 62, and D: is "/home" at (4 − 1) / 4 = 75%. E: has no entry in the fake disk
    // table, so it reads n/a.
    const std::vector<std::string> expected{
        "CPU activity ........ 0%", "Physical memory .... 37%", "Virtual memory ..... 75%",
        "Battery(unplugged) . 18%", "C: drive usage ..... 62%", "D: drive usage ..... 75%",
        "E: drive usage ..... n/a",
    };
    EXPECT_EQ(statusLines(statusFigures(cpu, fixture.sources(), 0, drives)), expected);
}

TEST(StatusReport, LeavesOutAnAbsentBatteryAndShowsResourcesOnlyWhereTheyExist) {
    StatusFixture fixture;
    fixture.power.status.batteryFlag = battery_flag::kNoBattery;
    fixture.resources.levels[0] = 81;
    fixture.resources.levels[1] = 64;
    FixedSampler cpu(12);
    // With memory and disks left unset those figures read n/a, and the absent battery gives no
    // line at all.
    const std::vector<std::string> linux{"CPU activity ....... 12%", "Physical memory .... n/a",
                                         "Virtual memory ..... n/a", "C: drive usage ..... n/a"};
    EXPECT_EQ(statusLines(statusFigures(cpu, fixture.sources(), 0, {})), linux);
    // A third argument of 4 instead of 0 adds three resource lines after virtual memory, seven
    // lines in all. The third level is never set and reads n/a.
    const auto windows98 = statusLines(statusFigures(cpu, fixture.sources(), 4, {}));
    ASSERT_EQ(windows98.size(), 7u);
    EXPECT_EQ(windows98[3], "System resources ... 81%");
    EXPECT_EQ(windows98[4], "GDI resources ...... 64%");
    EXPECT_EQ(windows98[5], "User resources ..... n/a");
}

TEST(StatusReport, JsonNamesEachItemWithDrivesByLetterAndMountPoint) {
    StatusFixture fixture;
    fixture.power.status.batteryFlag = battery_flag::kNoBattery;
    fixture.memory.wide = MemoryStatus{37, 100, 63, 0, 0, 1000, 250};
    fixture.disks.drives = {{"/", {8, 3}}};
    FixedSampler cpu(12);
    const std::vector<FixedDrive> drives{{'D', "/mnt/\"odd\"\\\n"}};
    // The absent battery has no item, C: carries mountPoint "/", and D:, unknown to the fake
    // disks, has a null percent.
    EXPECT_EQ(statusJson(statusFigures(cpu, fixture.sources(), 0, drives)),
              "{\"items\":[{\"item\":\"CPU activity\",\"percent\":12},"
              "{\"item\":\"Physical memory\",\"percent\":37},"
              "{\"item\":\"Virtual memory\",\"percent\":75},"
              "{\"item\":\"Drive\",\"letter\":\"C\",\"mountPoint\":\"/\",\"percent\":62},"
              "{\"item\":\"Drive\",\"letter\":\"D\",\"mountPoint\":\"/mnt/\\\"odd\\\"\\\\\\u000a\","
              "\"percent\":null}]}");
}

TEST(StatusReport, JsonShowsBytesThatAreNotUtf8AsReplacementsWithTheExactBytesBeside) {
    StatusFixture fixture;
    fixture.power.status.batteryFlag = battery_flag::kNoBattery;
    FixedSampler cpu(12);
    struct Case {
        std::string mountPoint;
        std::string shown;
        std::string bytes; // empty: well-formed, no bytes given
    };
    // A stray byte, a cut sequence, an overlong "/", a surrogate, and well-formed two-
    // and four-byte characters.
    for (const Case& c :
         {Case{"/mnt/\xff", "/mnt/\\ufffd", "2f6d6e742fff"}, Case{"/m\xc3", "/m\\ufffd", "2f6dc3"},
          Case{"/\xc0\xaf", "/\\ufffd\\ufffd", "2fc0af"},
          Case{"/\xed\xa0\x80", "/\\ufffd\\ufffd\\ufffd", "2feda080"},
          Case{"/caf\xc3\xa9/\xf0\x9f\x98\x80", "/caf\xc3\xa9/\xf0\x9f\x98\x80", ""}}) {
        // Only drive D: is passed. The check looks just for the mountPoint fragment and what
        // follows it.
        const std::string json =
            statusJson(statusFigures(cpu, fixture.sources(), 0, {{'D', c.mountPoint}}));
        const std::string expected =
            "\"mountPoint\":\"" + c.shown + "\"" +
            (c.bytes.empty() ? "" : ",\"mountPointBytes\":\"" + c.bytes + "\"") + ",\"percent\":";
        EXPECT_NE(json.find(expected), std::string::npos) << json;
    }
}

} // namespace
} // namespace korvane
