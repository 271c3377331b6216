// The cost of the figures on this machine: one full refresh as the monitor window does
// it every 900 ms, and one count of processes and threads.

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
#include "platform/linux/LinuxPowerStatus.h"
#include "platform/linux/LinuxProcessTable.h"

#include <benchmark/benchmark.h>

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

} // namespace
