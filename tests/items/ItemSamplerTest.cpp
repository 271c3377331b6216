/*
 * Checks that ItemSampler reads only the sources the requested items need, with one memory reading
 * serving both memory items. A failed source leaves the last good figure in place, marked as not
 * current. A negative CPU answer becomes 0. With FirstRateRead::Skipped, no counters are read
 * until they are primed.
 */
#include "items/ItemSampler.h"
#include "platform/fake/FakeSystemReadings.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// A CPU sampler that answers whatever value holds, so a test can set the reading directly.
class StepSampler : public CpuSampler {
public:
    std::int32_t value = 0;
    void Initialize() override {}
    std::int32_t Query() override { return value; }
    void Terminate() override {}
};

// The fakes come before extras and sampler, because members are built in order and those two take
// references to them.
struct SamplerRig {
    StepSampler cpu;
    FakeMemoryStatus memory;
    FakePowerStatus power;
    FakeDiskSpace disks;
    FakeResourceMeter resources;
    FakeNetworkCounters network;
    FakeDiskCounters diskCounters;
    FakeTemperatureSensor temperature;
    ExtraReadings extras{network, diskCounters, temperature};
    ItemSampler sampler{{&cpu, memory, power, disks, resources, extras}};
};

std::vector<CatalogueItem> itemsOf(std::initializer_list<ItemId> ids) {
    std::vector<CatalogueItem> items;
    for (const ItemId id : ids)
        items.push_back(describeItem(id, "/mnt/d"));
    return items;
}

TEST(ItemSampler, ReadsOnlyWhatTheItemsNeed) {
    SamplerRig rig;
    rig.sampler.read(itemsOf({ItemId::fixed(kCpuActivity), ItemId::fixed(kCDrive)}));
    EXPECT_EQ(rig.memory.reads, 0);
    EXPECT_EQ(rig.power.reads, 0);
    EXPECT_EQ(rig.network.reads, 0);
    EXPECT_EQ(rig.temperature.reads, 0);
    // The sensor is read only once it reports being installed.
    rig.temperature.installed = true;
    rig.sampler.read(itemsOf({ItemId::fixed(kVirtualMemory), ItemId::fixed(kPhysicalMemory),
                              ItemId::fixed(kBatteryStatus), ItemId::further(kNetworkSent),
                              ItemId::further(kCpuTemperature)}));
    EXPECT_EQ(rig.memory.reads, 1) << "one reading serves both memory items";
    EXPECT_EQ(rig.power.reads, 1);
    EXPECT_EQ(rig.network.reads, 1);
    EXPECT_EQ(rig.temperature.reads, 1);
}

TEST(ItemSampler, AFigureThatCannotBeReadKeepsTheLastGoodOneMarkedAsNotCurrent) {
    SamplerRig rig;
    const auto items = itemsOf({ItemId::fixed(kCpuActivity), ItemId::fixed(kPhysicalMemory),
                                *ItemId::drive('D'), ItemId::further(kCpuTemperature)});
    rig.temperature.installed = true;
    rig.cpu.value = -1;
    auto first = rig.sampler.read(items);
    EXPECT_EQ(first[0].percent, 0) << "a negative CPU answer counts as 0";
    EXPECT_TRUE(first[0].current);
    for (std::size_t i = 1; i < first.size(); ++i) {
        EXPECT_EQ(first[i].percent, std::nullopt);
        EXPECT_EQ(first[i].text, "n/a") << "never read";
        EXPECT_FALSE(first[i].current);
    }

    rig.memory.wide = MemoryStatus{37, 100, 63, 0, 0, 1000, 250};
    // With 4 and 1 the drive shows 75%, that is (4 − 1) / 4 in use.
    rig.disks.drives = {{"/mnt/d", {4, 1}}};
    rig.temperature.reading = TemperatureReading{"coretemp Package id 0", 54.4, 80, 100};
    const auto good = rig.sampler.read(items);
    EXPECT_EQ(good[1].text, "37%");
    EXPECT_EQ(good[2].text, "75%");
    // The text rounds 54.4 to "54 °C", while the amount keeps 54.4.
    EXPECT_EQ(good[3].text, "54 °C");
    EXPECT_EQ(good[3].amount, 54.4);

    // Every source fails again: each item keeps its last good percent, amount and text, now marked
    // as not current.
    rig.memory.wide.reset();
    rig.disks.drives.clear();
    rig.temperature.reading.reset();
    const auto kept = rig.sampler.read(items);
    for (std::size_t i = 1; i < kept.size(); ++i) {
        EXPECT_FALSE(kept[i].current);
        EXPECT_EQ(kept[i].percent, good[i].percent);
        EXPECT_EQ(kept[i].amount, good[i].amount);
        EXPECT_EQ(kept[i].text, good[i].text);
    }
}

TEST(ItemSampler, AReportThatSkipsTheFirstRateReadingReadsNoCounters) {
    SamplerRig rig;
    ItemSampler report({&rig.cpu, rig.memory, rig.power, rig.disks, rig.resources, rig.extras},
                       FirstRateRead::Skipped);
    const auto items = itemsOf({ItemId::further(kNetworkReceived), ItemId::further(kDiskRead)});
    // Index 1 is disk read; with the first rate reading skipped it has no figure yet.
    EXPECT_EQ(report.read(items)[1].text, "n/a");
    EXPECT_EQ(rig.network.reads, 0);
    EXPECT_EQ(rig.diskCounters.reads, 0);
    // After refresh primes only the disks, the next read reads the disk counters (two reads
    // counted in all), while the network counters are still never read.
    rig.extras.refresh({.disks = true});
    report.read(items);
    EXPECT_EQ(rig.network.reads, 0);
    EXPECT_EQ(rig.diskCounters.reads, 2) << "primed, the disks' rates are read";
}

} // namespace
} // namespace korvane
