/*
 * Builds the command-line status report. Each item goes through `popupLine` and `valueText` in
 * index order: CPU, the two memory figures, then the resource and battery lines only where
 * `itemExists` allows, the root drive, and each fixed drive from `drives`.
 */
#include "monitor/StatusReport.h"

#include "metrics/BatteryReading.h"
#include "monitor/MonitoredItems.h"

#include <algorithm>

namespace korvane {

namespace {
// A level that cannot be read becomes an empty figure rather than a number.
Figure resourceFigure(ResourceMeter& meter, ResourceHeap heap) {
    const auto level = meter.level(heap);
    return level ? Figure(static_cast<std::int16_t>(*level)) : std::nullopt;
}
} // namespace

std::vector<std::string> statusLines(CpuSampler& cpu, StatusSources sources,
                                     int windowsVersionIndex,
                                     const std::vector<FixedDrive>& drives) {
    const auto items = fixedItems();
    std::vector<std::string> lines;
    const auto add = [&](std::string_view caption, Figure figure) {
        lines.push_back(popupLine(caption, valueText(figure)));
    };

    // A negative CPU result is shown as 0.
    add(items[kCpuActivity].captions.popup, static_cast<std::int16_t>(std::max(0, cpu.Query())));
    const auto memory = sources.memory.read();
    add(items[kPhysicalMemory].captions.popup,
        memory ? Figure(static_cast<std::int16_t>(memory->memoryLoad)) : std::nullopt);
    add(items[kVirtualMemory].captions.popup, memory ? virtualMemoryUsage(*memory) : std::nullopt);
    const auto battery = readBattery(sources.power.read());
    // The heap comes from the offset past `kSystemResources` (0, 1, 2), so these three indexes
    // must stay consecutive and in this order.
    for (const auto index : {kSystemResources, kGdiResources, kUserResources})
        if (itemExists(index, windowsVersionIndex, battery.present))
            add(items[index].captions.popup,
                resourceFigure(sources.resources,
                               static_cast<ResourceHeap>(index - kSystemResources)));
    if (itemExists(kBatteryStatus, windowsVersionIndex, battery.present))
        add(batteryCaptions(battery.state).popup, battery.percent);
    // The `kCDrive` line always measures the root mount.
    add(items[kCDrive].captions.popup, driveUsage(sources.disks, "/"));
    for (const auto& drive : drives)
        add(driveCaptions(drive.letter).popup, driveUsage(sources.disks, drive.mountPoint));
    return lines;
}

} // namespace korvane
