#pragma once
// The figure of every item that exists on this machine, in index order: for scripts,
// status bars and quick checks from the command line, as popup lines or as JSON.

#include "metrics/CpuSampler.h"
#include "metrics/ExtraReadings.h"
#include "metrics/FixedDrives.h"
#include "metrics/MetricFigures.h"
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

struct StatusFigure {
    std::string popupCaption;
    Figure figure;
    std::string item;       // what the figure is of: "CPU activity", "Battery", "Drive"
    char driveLetter = 0;   // 'C' to 'Z' for drives
    std::string mountPoint; // for drives
    // Items measured in units: the unit's JSON name ("bytesPerSecond", "celsius"), the
    // amount (empty when it cannot be read) and its text ("840 KB/s").
    std::string unit;
    std::optional<double> amount;
    std::string amountText;
};

// `cpu` has been initialized long enough before to measure over a useful interval, and
// `extras` has read the network once as long before (else the rates are empty).
std::vector<StatusFigure> statusFigures(CpuSampler& cpu, StatusSources sources,
                                        int windowsVersionIndex,
                                        const std::vector<FixedDrive>& drives,
                                        ExtraReadings& extras);
// One popup line a figure ("CPU activity ....... 12%").
std::vector<std::string> statusLines(const std::vector<StatusFigure>& figures);
// One JSON object: {"processor":"…","items":[{"item":"CPU activity","percent":12}, ...]},
// the processor as the system tab describes it, a figure
// that cannot be read as null, drives with their letter and mount point. Bytes of a
// mount point that are not UTF-8 show as U+FFFD, and its exact bytes follow in hex
// ("mountPointBytes"). Items measured in units add their amount under their unit's
// name: {"item":"Network received","bytesPerSecond":861184,"percent":1}.
std::string statusJson(const std::string& processor, const std::vector<StatusFigure>& figures);

} // namespace korvane
