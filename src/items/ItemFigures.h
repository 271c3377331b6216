#pragma once
// The figure of a fixed monitored item, as every window that shows or checks one
// takes it: the owner's CPU sampler (a negative answer counts as 0), the refreshed
// snapshot, the disk usage of "/" for the C: drive, the resource meter.

#include "metrics/CpuSampler.h"
#include "metrics/MetricFigures.h"
#include "metrics/SystemSnapshot.h"
#include "platform/DiskSpace.h"
#include "platform/ResourceMeter.h"

namespace korvane {

struct FigureSources {
    CpuSampler* cpu; // null when the owner has none
    const SystemSnapshot& snapshot;
    DiskSpace& disks;
    ResourceMeter& resources;
};

// Empty when the figure cannot be read.
Figure fixedItemFigure(int index, const FigureSources& sources);

} // namespace korvane
