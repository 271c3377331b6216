// The cost of the figures on this machine: one full refresh as the monitor window does
// it every 900 ms, one count of processes and threads, and one reading of the network
// counters and of the CPU temperature.

#include "metrics/CpuUsageNT.h"
#include "metrics/FixedDrives.h"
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

// Snapshot, CPU query, and the usage of the root filesystem and every further drive.
void BM_FullRefresh(benchmark::State& state) {
    const std::filesystem::path root = "/";
    LinuxClock clock;
    LinuxCpuCounters counters(root, clock, ::sysconf(_SC_CLK_TCK));
    clsCPUUsageNT cpu(counters);
    cpu.Initialize();
    LinuxMemoryStatus memory(root);
    LinuxPowerStatus power(root);
    LinuxDiskSpace disks;
    MemorySettingsStore letters;
    LinuxMountTable mounts(root);
    const auto drives = listFixedDrives(mounts, letters).value_or(std::vector<FixedDrive>{});
    SystemSnapshot snapshot;
    for (auto _ : state) {
        refreshSnapshot(snapshot, memory, power);
        benchmark::DoNotOptimize(cpu.Query());
        benchmark::DoNotOptimize(driveUsage(disks, "/"));
        for (const auto& drive : drives)
            benchmark::DoNotOptimize(driveUsage(disks, drive.mountPoint));
    }
    state.counters["further_drives"] = static_cast<double>(drives.size());
}
BENCHMARK(BM_FullRefresh)->Repetitions(9)->ReportAggregatesOnly(true);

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

// This machine has no hwmon, so a desktop's coretemp folder is written to a temporary
// one: the package sensor and eight cores, each with its marks.
void BM_TemperatureRead(benchmark::State& state) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "korvane-bench-XXXXXX").string();
    const std::filesystem::path root = ::mkdtemp(pattern.data());
    const auto hwmon = root / "sys/class/hwmon/hwmon3";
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
    {
        LinuxTemperatureSensor sensor(root);
        if (!sensor.present())
            state.SkipWithError("no sensor in the fixture");
        for (auto _ : state)
            benchmark::DoNotOptimize(sensor.read());
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_TemperatureRead)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace
