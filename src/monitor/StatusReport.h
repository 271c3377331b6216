#pragma once
// The popup line of every item that exists on this machine, in index order: for
// scripts and quick checks from the command line.

#include "metrics/CpuSampler.h"
#include "metrics/FixedDrives.h"
#include "platform/DiskSpace.h"
#include "platform/MemoryStatus.h"
#include "platform/PowerStatus.h"
#include "platform/ResourceMeter.h"

#include <string>
#include <vector>

namespace korvane {

struct StatusSources {
    MemoryStatusSource& memory;
    PowerStatusSource& power;
    DiskSpace& disks;
    ResourceMeter& resources;
};

// `cpu` has been initialized long enough before to measure over a useful interval.
std::vector<std::string> statusLines(CpuSampler& cpu, StatusSources sources,
                                     int windowsVersionIndex,
                                     const std::vector<FixedDrive>& drives);

} // namespace korvane
