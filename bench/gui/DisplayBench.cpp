// The monitor window's refresh on this machine: the readings of four rows (CPU, physical
// and virtual memory, the root filesystem) and every further drive, then the window
// painted afresh, on Qt's offscreen platform.

#include "gui/DisplayWindow.h"
#include "platform/fake/MemorySettingsStore.h"
#include "platform/linux/LinuxClock.h"
#include "platform/linux/LinuxSystemReadings.h"
#include "platform/qt/QtScheduler.h"

#include <benchmark/benchmark.h>

namespace {

using namespace korvane;

void BM_DisplayRefreshAndRepaint(benchmark::State& state) {
    LinuxClock clock;
    QtScheduler scheduler;
    LinuxSystemReadings machine("/", clock, scheduler);
    SystemReadings& system = machine.readings();
    MemorySettingsStore store;
    Settings settings(store);
    MenuEntries entries;
    SharedValues shared;
    shared.ntFamily = true;
    shared.memState = std::make_unique<CMemState>(system.memory);
    for (int index : {0, 1, 2, 7})
        shared.choices.setShown(ItemId::fixed(index), true);
    for (char letter = 'D'; letter <= 'Z'; ++letter)
        shared.choices.setShown(*ItemId::drive(letter), true);

    ItemHistories histories(clock);
    DisplayWindow window(DisplayContext{settings, scheduler, entries, shared, system, histories});
    for (auto _ : state) {
        window.display().Refresh();
        window.repaint();
    }
    state.counters["rows"] = window.display().lastRow() + 1;
    window.close();
}
BENCHMARK(BM_DisplayRefreshAndRepaint)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace
