#pragma once
// Disk throughput between two readings of the disks' counters: bytes per second read and
// written, summed over the physical disks, and each as a share of the highest rate seen
// since this sampler began (a disk tells no speed of its own).

#include "metrics/MetricFigures.h"
#include "platform/DiskCounters.h"

#include <optional>
#include <vector>

namespace korvane {

struct DiskRates {
    double readPerSecond = 0;
    double writtenPerSecond = 0;
    Figure readPercent;
    Figure writtenPercent;
    // The disks of the latest reading, with their totals.
    std::vector<DiskTotals> disks;
};

class DiskRate {
public:
    explicit DiskRate(DiskCounters& counters);
    // Reads the counters; the rate since the previous reading. Empty at the first reading
    // and when the counters cannot be read (the next reading starts over).
    std::optional<DiskRates> sample();
    // Whether the next sample can give a rate.
    bool primed() const { return previous_.has_value(); }

private:
    DiskCounters& counters_;
    std::optional<DiskSample> previous_;
    double highestRead_ = 0;
    double highestWritten_ = 0;
};

} // namespace korvane
