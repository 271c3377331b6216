#pragma once
// Every system reading a window takes, faked, and the window's system built from them.
// A fixture derives from it, so its tests set `memory.wide`, `power.status` and the rest
// by their plain names.

#include "monitor/Display.h"
#include "options/Options.h"
#include "platform/fake/FakePlatformValues.h"
#include "platform/fake/FakeSystemReadings.h"

namespace korvane::test {

struct FakeReadings {
    FakeCpuCounters counters;
    FakeCpuStatistic statistic;
    FakeMemoryStatus memory;
    FakePowerStatus power;
    FakeDiskSpace disks;
    FakeMountTable mounts;
    FakeMountChanges mountChanges;
    FakeProcessTable processes;
    FakeResourceMeter resources;
    FakePlatformValues values;

    // `cpu` stands in for `counters` where a test wants counters of its own.
    DisplaySystem displaySystem(CpuCounters* cpu = nullptr) {
        return {CpuSources{cpu ? *cpu : counters, statistic},
                memory,
                power,
                disks,
                mounts,
                mountChanges,
                processes,
                resources,
                values,
                nullptr};
    }
    OptionsSystem optionsSystem(VersionRecord version, int processorCount, TimeSync& directory) {
        return {CpuSources{counters, statistic},
                memory,
                power,
                disks,
                mounts,
                mountChanges,
                resources,
                values,
                nullptr,
                std::move(version),
                processorCount,
                directory};
    }
};

} // namespace korvane::test
