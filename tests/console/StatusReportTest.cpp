/*
 * Tests the status report in text lines and in JSON. Each test builds an ItemSampler over fake
 * readings and a CPU sampler that returns a fixed value, then renders the figures from
 * statusFigures. The first rate read is skipped, so rates stay n/a unless the extra readings were
 * refreshed before sampling. The tests also count reads on the fakes, to check that devices that
 * are not needed are not read.
 */
#include "console/StatusReport.h"
#include "platform/fake/FakeSystemReadings.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Query always returns the value given to the constructor, so the CPU line is fixed in each test.
class FixedSampler : public CpuSampler {
public:
    explicit FixedSampler(std::int32_t value) : value_(value) {}
    void Initialize() override {}
    std::int32_t Query() override { return value_; }
    void Terminate() override {}

private:
    std::int32_t value_;
};

// The fakes are fields, so a test can set readings before it calls figures. The extra readings are
// bound to the network, disk-counter and temperature fakes.
struct StatusFixture {
    FakeMemoryStatus memory;
    FakePowerStatus power;
    FakeDiskSpace disks;
    FakeResourceMeter resources;
    FakeNetworkCounters network;
    FakeDiskCounters diskCounters;
    FakeTemperatureSensor temperature;
    ExtraReadings extras{network, diskCounters, temperature};
    std::vector<StatusFigure> figures(CpuSampler& cpu, int versionIndex,
                                      const std::vector<FixedDrive>& drives,
                                      AbsentItems absent = AbsentItems::Omitted) {
        ItemSampler sampler({&cpu, memory, power, disks, resources, extras},
                            FirstRateRead::Skipped);
        return statusFigures(sampler, versionIndex, drives, absent);
    }
};

// Without a first reading before the report there is no rate yet.
const std::vector<std::string> kNoRates{"Network received ... n/a", "Network sent ....... n/a",
                                        "Disk read .......... n/a", "Disk written ....... n/a"};

std::vector<std::string> withNoRates(std::vector<std::string> lines) {
    lines.insert(lines.end(), kNoRates.begin(), kNoRates.end());
    return lines;
}

TEST(StatusReport, ListsTheItemsOfThisMachineInIndexOrder) {
    StatusFixture fixture;
    // The expected lines show 37% and 75% for memory. C: maps to "/" with 8 and 3 and shows 62%,
    // and D: maps to "/home" and shows 75%. E:'s mount point is unknown to the fake disks, so it
    // reads n/a.
    fixture.memory.wide = MemoryStatus{37, 100, 63, 0, 0, 1000, 250};
    fixture.power.status = {0, 2, 18, 3600, 20000};
    fixture.disks.drives = {{"/", {8, 3}}, {"/home", {4, 1}}};
    // A query of -1 is shown as 0%.
    FixedSampler cpu(-1);
    const std::vector<FixedDrive> drives{{'D', "/home"}, {'E', "/mnt/gone"}};
    const std::vector<std::string> expected{
        "CPU activity ........ 0%", "Physical memory .... 37%", "Virtual memory ..... 75%",
        "Battery(unplugged) . 18%", "C: drive usage ..... 62%", "D: drive usage ..... 75%",
        "E: drive usage ..... n/a",
    };
    EXPECT_EQ(statusLines(fixture.figures(cpu, 0, drives)), withNoRates(expected));
}

TEST(StatusReport, LeavesOutAnAbsentBatteryAndShowsResourcesOnlyWhereTheyExist) {
    StatusFixture fixture;
    // Without a battery its line is left out, not shown as n/a.
    fixture.power.status.batteryFlag = battery_flag::kNoBattery;
    fixture.resources.levels[0] = 81;
    fixture.resources.levels[1] = 64;
    FixedSampler cpu(12);
    const std::vector<std::string> linux{"CPU activity ....... 12%", "Physical memory .... n/a",
                                         "Virtual memory ..... n/a", "C: drive usage ..... n/a"};
    EXPECT_EQ(statusLines(fixture.figures(cpu, 0, {})), withNoRates(linux));
    // No extra reads are made when only the first rate reading would be taken.
    EXPECT_EQ(fixture.network.reads, 0) << "a first reading gives no rate and is not made";
    EXPECT_EQ(fixture.diskCounters.reads, 0);
    // Only version index 4 adds the three resource lines after virtual memory: 4 items, 3
    // resources and 4 rates make 11. The third level is unset and reads n/a.
    const auto windows98 = statusLines(fixture.figures(cpu, 4, {}));
    ASSERT_EQ(windows98.size(), 11u);
    EXPECT_EQ(windows98[3], "System resources ... 81%");
    EXPECT_EQ(windows98[4], "GDI resources ...... 64%");
    EXPECT_EQ(windows98[5], "User resources ..... n/a");
}

// Scripts find every item by its id, those this machine lacks as null.
TEST(StatusReport, JsonNamesEachItemByIdWithDrivesByLetterAndMountPoint) {
    StatusFixture fixture;
    fixture.power.status.batteryFlag = battery_flag::kNoBattery;
    fixture.memory.wide = MemoryStatus{37, 100, 63, 0, 0, 1000, 250};
    fixture.disks.drives = {{"/", {8, 3}}};
    FixedSampler cpu(12);
    const std::vector<FixedDrive> drives{{'D', "/mnt/\"odd\"\\\n"}};
    // With AbsentItems::Unread every item stays in the list, and the ones not read have null
    // values. The absent battery gets null rather than being left out.
    EXPECT_EQ(
        statusJson("2026-12-14T16:40:05Z", "Intel Core i5 (2.40 GHz)",
                   fixture.figures(cpu, 0, drives, AbsentItems::Unread)),
        "{\"time\":\"2026-12-14T16:40:05Z\",\"processor\":\"Intel Core i5 (2.40 GHz)\",\"items\":["
        "{\"id\":\"cpu\",\"item\":\"CPU activity\",\"percent\":12},"
        "{\"id\":\"memory\",\"item\":\"Physical memory\",\"percent\":37},"
        "{\"id\":\"virtual-memory\",\"item\":\"Virtual memory\",\"percent\":75},"
        "{\"id\":\"battery\",\"item\":\"Battery\",\"percent\":null},"
        "{\"id\":\"drive-C\",\"item\":\"Drive\",\"letter\":\"C\",\"mountPoint\":\"/"
        "\",\"percent\":62},"
        "{\"id\":\"drive-D\",\"item\":\"Drive\",\"letter\":\"D\",\"mountPoint\":\"/mnt/"
        "\\\"odd\\\"\\\\\\u000a\",\"percent\":null},"
        "{\"id\":\"network-received\",\"item\":\"Network received\",\"bytesPerSecond\":null,"
        "\"percent\":null},"
        "{\"id\":\"network-sent\",\"item\":\"Network sent\",\"bytesPerSecond\":null,"
        "\"percent\":null},"
        "{\"id\":\"disk-read\",\"item\":\"Disk read\",\"bytesPerSecond\":null,\"percent\":null},"
        "{\"id\":\"disk-written\",\"item\":\"Disk written\",\"bytesPerSecond\":null,"
        "\"percent\":null},"
        "{\"id\":\"cpu-temperature\",\"item\":\"CPU temperature\",\"celsius\":null,"
        "\"percent\":null}]}");
    EXPECT_EQ(fixture.temperature.reads, 0) << "an absent sensor is not read";
}

TEST(StatusReport, NetworkRatesSinceTheFirstReadingAndTheTemperatureWhereASensorIs) {
    StatusFixture fixture;
    fixture.power.status.batteryFlag = battery_flag::kNoBattery;
    // The first sample is taken by refresh before the figures, so the rates cover one step of the
    // fake's clock.
    fixture.network.sample = NetworkSample{0, {{"eth0", 0, 5000, 1'000'000'000}}};
    fixture.diskCounters.sample = DiskSample{0, {{"sda", 0, 0}}};
    fixture.diskCounters.step = 900'000'000;
    fixture.extras.refresh({.network = true, .disks = true});
    // 840 KiB a second for the 0.9 s the fake's clock moves on; nothing sent.
    fixture.network.sample->interfaces[0].receivedBytes = 774144;
    fixture.diskCounters.sample->disks[0].writtenBytes = 2 * 774144;
    fixture.temperature.installed = true;
    fixture.temperature.reading = TemperatureReading{"coretemp Package id 0", 54.4, 80, 100};
    FixedSampler cpu(12);
    const auto figures = fixture.figures(cpu, 0, {});
    const auto lines = statusLines(figures);
    // 4 items and 5 extra lines make 9, since there is no battery and no resources.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(
        std::vector<std::string>(lines.begin() + 4, lines.end()),
        (std::vector<std::string>{"Network received .. 840 KB/s", "Network sent ......... 0 B/s",
                                  "Disk read ............ 0 B/s", "Disk written ...... 1.6 MB/s",
                                  "CPU temperature ...... 54 °C"}));
    // The JSON keeps the exact byte rates, and the temperature keeps its decimal 54.4 where the
    // line shows 54.
    const std::string json = statusJson("", "", figures);
    EXPECT_NE(
        json.find("\"item\":\"Network received\",\"bytesPerSecond\":860160,\"percent\":1},"
                  "{\"id\":\"network-sent\",\"item\":\"Network sent\",\"bytesPerSecond\":0,"
                  "\"percent\":0},"
                  "{\"id\":\"disk-read\",\"item\":\"Disk read\",\"bytesPerSecond\":0,"
                  "\"percent\":0},"
                  "{\"id\":\"disk-written\",\"item\":\"Disk written\",\"bytesPerSecond\":1720320,"
                  "\"percent\":100},"
                  "{\"id\":\"cpu-temperature\",\"item\":\"CPU temperature\",\"celsius\":54.4,"
                  "\"percent\":54}]}"),
        std::string::npos)
        << json;
}

TEST(StatusReport, JsonShowsBytesThatAreNotUtf8AsReplacementsWithTheExactBytesBeside) {
    StatusFixture fixture;
    fixture.power.status.batteryFlag = battery_flag::kNoBattery;
    FixedSampler cpu(12);
    struct Case {
        std::string mountPoint;
        std::string shown;
        // An empty bytes field means the mount point is well-formed UTF-8, so no mountPointBytes
        // field is expected.
        std::string bytes; // empty: well-formed, no bytes given
    };
    // A stray byte, a cut sequence, an overlong "/", a surrogate, and well-formed two-
    // and four-byte characters.
    for (const Case& c :
         {Case{"/mnt/\xff", "/mnt/\\ufffd", "2f6d6e742fff"}, Case{"/m\xc3", "/m\\ufffd", "2f6dc3"},
          Case{"/\xc0\xaf", "/\\ufffd\\ufffd", "2fc0af"},
          Case{"/\xed\xa0\x80", "/\\ufffd\\ufffd\\ufffd", "2feda080"},
          Case{"/caf\xc3\xa9/\xf0\x9f\x98\x80", "/caf\xc3\xa9/\xf0\x9f\x98\x80", ""}}) {
        // The whole mount point is given as hex in mountPointBytes whenever any byte is replaced.
        // Well-formed text, including a four-byte character, passes through unchanged.
        const std::string json = statusJson("", "", fixture.figures(cpu, 0, {{'D', c.mountPoint}}));
        const std::string expected =
            "\"mountPoint\":\"" + c.shown + "\"" +
            (c.bytes.empty() ? "" : ",\"mountPointBytes\":\"" + c.bytes + "\"") + ",\"percent\":";
        EXPECT_NE(json.find(expected), std::string::npos) << json;
    }
}

// The busiest processes with their share to a tenth of a per cent, the largest with
// their bytes, after the items.
TEST(StatusReport, TheJsonFormListsTheTopProcessesWhenAsked) {
    // The CPU share 43.21 is printed as 43.2, and 12 is printed without a decimal. Memory is
    // printed in whole bytes, and the quotes in a name are escaped.
    const TopLists top{{{"firefox", 43.21}, {"code \"x\"", 12}}, {{"firefox", 2254857830.0}}};
    EXPECT_EQ(
        statusJson("", "cpu", {}, top),
        "{\"time\":\"\",\"processor\":\"cpu\",\"items\":[],\"top\":{\"cpu\":[{\"name\":\"firefox\","
        "\"percent\":43.2},{\"name\":\"code \\\"x\\\"\",\"percent\":12}],\"memory\":[{"
        "\"name\":\"firefox\",\"bytes\":2254857830}]}}");
    // Without top lists the "top" key is left out entirely.
    EXPECT_EQ(statusJson("", "cpu", {}), "{\"time\":\"\",\"processor\":\"cpu\",\"items\":[]}");
}

} // namespace
} // namespace korvane
