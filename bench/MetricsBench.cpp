// The cost of the figures on this machine: one full refresh as the monitor window does
// it every 900 ms, without and with the network and temperature items, one count of
// processes and threads, and one reading of the network counters and of the CPU
// temperature.

#include "items/ItemCatalogue.h"
#include "items/ItemSampler.h"
#include "metrics/CpuUsageNT.h"
#include "metrics/ExtraReadings.h"
#include "platform/fake/MemorySettingsStore.h"
#include "platform/linux/LinuxClock.h"
#include "platform/linux/LinuxCpuCounters.h"
#include "platform/linux/LinuxDiskCounters.h"
#include "platform/linux/LinuxDiskSpace.h"
#include "platform/linux/LinuxMemoryStatus.h"
#include "platform/linux/LinuxMountTable.h"
#include "platform/linux/LinuxNetworkCounters.h"
#include "platform/linux/LinuxPowerStatus.h"
#include "platform/linux/LinuxProcessTable.h"
#include "platform/linux/LinuxTemperatureSensor.h"
#include "platform/linux/UnavailableReadings.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>

#include <unistd.h>

namespace {

using namespace korvane;

// This machine has no hwmon, so a desktop's coretemp folder is written to a temporary
// one: the package sensor and eight cores, each with its marks. Removed when it goes.
class CoretempFixture {
public:
    CoretempFixture() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "korvane-bench-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        const auto hwmon = root_ / "sys/class/hwmon/hwmon3";
        std::filesystem::create_directories(hwmon);
        std::ofstream(hwmon / "name") << "coretemp\n";
        for (int sensor = 1; sensor <= 9; ++sensor) {
            const auto file = [&](const char* what) {
                return hwmon / ("temp" + std::to_string(sensor) + "_" + what);
            };
            std::ofstream(file("label"))
                << (sensor == 1 ? "Package id 0" : "Core " + std::to_string(sensor - 2)) << "\n";
            std::ofstream(file("input")) << 40000 + sensor * 1000 << "\n";
            std::ofstream(file("max")) << "80000\n";
            std::ofstream(file("crit")) << "100000\n";
        }
    }
    ~CoretempFixture() { std::filesystem::remove_all(root_); }
    CoretempFixture(const CoretempFixture&) = delete;
    CoretempFixture& operator=(const CoretempFixture&) = delete;

    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

// The readers of one full refresh as the monitor window does it: the CPU, both memory
// items, the battery, the root filesystem and every further drive, and with `sensorRoot`
// the network and temperature items too.
struct RefreshReaders {
    explicit RefreshReaders(const std::filesystem::path& root,
                            const std::filesystem::path& sensorRoot = {})
        : counters(root, clock, ::sysconf(_SC_CLK_TCK)), cpu(counters), memory(root), power(root),
          mounts(root), network(root, clock), diskCounters(root, clock),
          sensor(sensorRoot.empty() ? root : sensorRoot), catalogue(mounts, letters) {
        cpu.Initialize();
        catalogue.readDrives();
        for (CatalogueItem& item : catalogue.items({0, true, true}))
            if (item.id.kind != ItemKind::Further || !sensorRoot.empty())
                items.push_back(std::move(item));
    }

    void refresh() { benchmark::DoNotOptimize(sampler.read(items)); }

    LinuxClock clock;
    LinuxCpuCounters counters;
    clsCPUUsageNT cpu;
    LinuxMemoryStatus memory;
    LinuxPowerStatus power;
    LinuxDiskSpace disks;
    LinuxResourceMeter resources;
    MemorySettingsStore letters;
    LinuxMountTable mounts;
    LinuxNetworkCounters network;
    LinuxDiskCounters diskCounters;
    LinuxTemperatureSensor sensor;
    ExtraReadings extras{network, diskCounters, sensor};
    ItemCatalogue catalogue;
    ItemSampler sampler{{&cpu, memory, power, disks, resources, extras}};
    std::vector<CatalogueItem> items;
};

void BM_FullRefresh(benchmark::State& state) {
    RefreshReaders readers("/");
    for (auto _ : state)
        readers.refresh();
    state.counters["further_drives"] = static_cast<double>(readers.catalogue.drives().size());
}
BENCHMARK(BM_FullRefresh)->Repetitions(9)->ReportAggregatesOnly(true);

// The same with network received and sent and the CPU temperature shown.
void BM_FullRefreshWithNewItems(benchmark::State& state) {
    const CoretempFixture coretemp;
    RefreshReaders readers("/", coretemp.root());
    if (!readers.sensor.present())
        state.SkipWithError("no sensor in the fixture");
    for (auto _ : state)
        readers.refresh();
}
BENCHMARK(BM_FullRefreshWithNewItems)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_ProcessCount(benchmark::State& state) {
    LinuxProcessTable table("/");
    for (auto _ : state)
        benchmark::DoNotOptimize(table.count());
    state.counters["processes"] =
        static_cast<double>(table.count().value_or(ProcessCounts{}).processes);
}
BENCHMARK(BM_ProcessCount)->Repetitions(9)->ReportAggregatesOnly(true);

// The live table and interface states of this machine.
void BM_NetworkCountersRead(benchmark::State& state) {
    LinuxClock clock;
    LinuxNetworkCounters counters("/", clock);
    for (auto _ : state)
        benchmark::DoNotOptimize(counters.read());
    const auto sample = counters.read();
    state.counters["interfaces"] = sample ? static_cast<double>(sample->interfaces.size()) : -1;
}
BENCHMARK(BM_NetworkCountersRead)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_TemperatureRead(benchmark::State& state) {
    const CoretempFixture coretemp;
    LinuxTemperatureSensor sensor(coretemp.root());
    if (!sensor.present())
        state.SkipWithError("no sensor in the fixture");
    for (auto _ : state)
        benchmark::DoNotOptimize(sensor.read());
}
BENCHMARK(BM_TemperatureRead)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace
