// The cost of the figures on this machine: one full refresh as the monitor window does
// it every 900 ms, without and with the network and temperature items, one count of
// processes and threads, and one reading of the network counters and of the CPU
// temperature.

#include "items/FixedDrives.h"
#include "metrics/CpuUsageNT.h"
#include "metrics/ExtraReadings.h"
#include "metrics/MetricFigures.h"
#include "metrics/SystemSnapshot.h"
#include "platform/fake/MemorySettingsStore.h"
#include "platform/linux/LinuxClock.h"
#include "platform/linux/LinuxCpuCounters.h"
#include "platform/linux/LinuxDiskSpace.h"
#include "platform/linux/LinuxMemoryStatus.h"
#include "platform/linux/LinuxMountTable.h"
#include "platform/linux/LinuxNetworkCounters.h"
#include "platform/linux/LinuxPowerStatus.h"
#include "platform/linux/LinuxProcessTable.h"
#include "platform/linux/LinuxTemperatureSensor.h"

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

// The readers of one full refresh as the monitor window does it, bar the extra items.
struct RefreshReaders {
    explicit RefreshReaders(const std::filesystem::path& root)
        : counters(root, clock, ::sysconf(_SC_CLK_TCK)), cpu(counters), memory(root), power(root),
          mounts(root),
          drives(listFixedDrives(mounts, letters).value_or(std::vector<FixedDrive>{})) {
        cpu.Initialize();
    }

    // Snapshot, CPU query, and the usage of the root filesystem and every further drive.
    void refresh() {
        refreshSnapshot(snapshot, memory, power);
        benchmark::DoNotOptimize(cpu.Query());
        benchmark::DoNotOptimize(driveUsage(disks, "/"));
        for (const auto& drive : drives)
            benchmark::DoNotOptimize(driveUsage(disks, drive.mountPoint));
    }

    LinuxClock clock;
    LinuxCpuCounters counters;
    clsCPUUsageNT cpu;
    LinuxMemoryStatus memory;
    LinuxPowerStatus power;
    LinuxDiskSpace disks;
    MemorySettingsStore letters;
    LinuxMountTable mounts;
    std::vector<FixedDrive> drives;
    SystemSnapshot snapshot;
};

void BM_FullRefresh(benchmark::State& state) {
    RefreshReaders readers("/");
    for (auto _ : state)
        readers.refresh();
    state.counters["further_drives"] = static_cast<double>(readers.drives.size());
}
BENCHMARK(BM_FullRefresh)->Repetitions(9)->ReportAggregatesOnly(true);

// The same with network received and sent and the CPU temperature shown.
void BM_FullRefreshWithNewItems(benchmark::State& state) {
    RefreshReaders readers("/");
    const CoretempFixture coretemp;
    LinuxNetworkCounters network("/", readers.clock);
    LinuxTemperatureSensor sensor(coretemp.root());
    if (!sensor.present())
        state.SkipWithError("no sensor in the fixture");
    ExtraReadings extras(network, sensor);
    for (auto _ : state) {
        readers.refresh();
        extras.refresh(true, true);
        for (const int extra : {kNetworkReceived, kNetworkSent, kCpuTemperature})
            benchmark::DoNotOptimize(extras.figure(extra));
    }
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
