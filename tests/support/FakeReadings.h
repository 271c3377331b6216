#pragma once
// Every system reading a window takes, faked, and the set of readings built from them.
// A fixture derives from it, so its tests set `memory.wide`, `power.status` and the rest
// by their plain names.

#include "metrics/SystemReadings.h"
#include "platform/fake/FakePlatformValues.h"
#include "platform/fake/FakeSystemReadings.h"

namespace korvane::test {

struct FakeReadings {
    FakeCpuCounters counters;
    FakeMemoryStatus memory;
    FakePowerStatus power;
    FakeDiskSpace disks;
    FakeMountTable mounts;
    FakeMountChanges mountChanges;
    FakeProcessTable processes;
    FakeResourceMeter resources;
    FakePlatformValues values;
    FakeNetworkCounters network;
    FakeDiskCounters diskCounters;
    FakeTemperatureSensor temperature;

    // `cpu` stands in for `counters` where a test wants counters of its own.
    SystemReadings readings(CpuCounters* cpu = nullptr,
                            std::optional<VersionRecord> version = std::nullopt,
                            int processorCount = 0) {
        return {cpu ? *cpu : counters,
                memory,
                power,
                disks,
                mounts,
                mountChanges,
                processes,
                resources,
                values,
                network,
                diskCounters,
                temperature,
                std::move(version),
                processorCount};
    }
};

} // namespace korvane::test
