/*
 * Maps a fixed item's index to its figure from the sources, one case per item; a CPU answer below
 * 0 becomes 0.
 */
#include "items/ItemFigures.h"

#include "items/MonitoredItems.h"
#include "metrics/BatteryReading.h"

#include <algorithm>

namespace korvane {

Figure fixedItemFigure(int index, const FigureSources& sources) {
    switch (index) {
    case kCpuActivity:
        if (!sources.cpu)
            return std::nullopt;
        return static_cast<std::int16_t>(std::max(0, sources.cpu->Query()));
    case kPhysicalMemory:
        return static_cast<std::int16_t>(sources.snapshot.memory.memoryLoad);
    case kVirtualMemory:
        return virtualMemoryUsage(sources.snapshot.memory);
    case kBatteryStatus:
        return readBattery(sources.snapshot.power).percent;
    case kCDrive:
        return driveUsage(sources.disks, "/");
    // Any other index is taken as a resource heap, counted from kSystemResources; a level that
    // cannot be read gives no figure.
    default: {
        const auto level =
            sources.resources.level(static_cast<ResourceHeap>(index - kSystemResources));
        return level ? Figure(static_cast<std::int16_t>(*level)) : std::nullopt;
    }
    }
}

} // namespace korvane
