#pragma once
// Every reading of the system that the windows and the console take, gathered once:
// the program builds the Linux set from a root folder (LinuxSystemReadings), tests
// build one from fakes.

#include "platform/CpuCounters.h"
#include "platform/DiskCounters.h"
#include "platform/DiskSpace.h"
#include "platform/MemoryStatus.h"
#include "platform/MountChanges.h"
#include "platform/MountTable.h"
#include "platform/NetworkCounters.h"
#include "platform/PlatformValues.h"
#include "platform/PowerStatus.h"
#include "platform/ProcessTable.h"
#include "platform/ResourceMeter.h"
#include "platform/TemperatureSensor.h"
#include "platform/VersionRecord.h"

#include <optional>

namespace korvane {

struct SystemReadings {
    CpuCounters& counters;
    MemoryStatusSource& memory;
    PowerStatusSource& power;
    DiskSpace& disks;
    MountTable& mounts;
    MountChanges& mountChanges;
    ProcessTable& processes;
    ResourceMeter& resources;
    PlatformValues& platformValues;
    NetworkCounters& network;
    DiskCounters& diskCounters;
    TemperatureSensor& temperature;
    std::optional<VersionRecord> version;
    int processorCount = 0;
};

} // namespace korvane
