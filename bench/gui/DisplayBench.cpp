// The monitor window's refresh on this machine: the readings of four rows (CPU, physical
// and virtual memory, the root filesystem) and every further drive, then the window
// painted afresh, on Qt's offscreen platform.

#include "gui/DisplayWindow.h"
#include "platform/fake/MemorySettingsStore.h"
#include "platform/linux/LinuxClock.h"
#include "platform/linux/LinuxCpuCounters.h"
#include "platform/linux/LinuxDiskSpace.h"
#include "platform/linux/LinuxMemoryStatus.h"
#include "platform/linux/LinuxMountChanges.h"
#include "platform/linux/LinuxMountTable.h"
#include "platform/linux/LinuxPlatformValues.h"
#include "platform/linux/LinuxPowerStatus.h"
#include "platform/linux/LinuxProcessTable.h"
#include "platform/linux/UnavailableReadings.h"
#include "platform/qt/QtScheduler.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

using namespace korvane;

void BM_DisplayRefreshAndRepaint(benchmark::State& state) {
    const std::filesystem::path root = "/";
    LinuxClock clock;
    LinuxCpuCounters counters(root, clock, ::sysconf(_SC_CLK_TCK));
    LinuxCpuStatistic statistic;
    LinuxMemoryStatus memory(root);
    LinuxPowerStatus power(root);
    LinuxDiskSpace disks;
    LinuxMountTable mounts(root);
    QtScheduler scheduler;
    LinuxMountChanges mountChanges(root, scheduler);
    LinuxProcessTable processes(root);
    LinuxResourceMeter resources;
    LinuxPlatformValues values;
    DisplaySystem system{CpuSources{counters, statistic},
                         memory,
                         power,
                         disks,
                         mounts,
                         mountChanges,
                         processes,
                         resources,
                         values,
                         nullptr};
    MemorySettingsStore store;
    Settings settings(store);
    MenuEntries entries;
    SharedValues shared;
    shared.ntFamily = true;
    shared.memState = std::make_unique<CMemState>(memory);
    for (int index : {0, 1, 2, 7})
        shared.showFlags[index] = true;
    shared.driveShowFlags.fill(true);

    DisplayWindow window(DisplayContext{settings, scheduler, entries, shared, system});
    for (auto _ : state) {
        window.display().Refresh();
        window.repaint();
    }
    state.counters["rows"] = window.display().lastRow() + 1;
    window.close();
}
BENCHMARK(BM_DisplayRefreshAndRepaint)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace
