#pragma once
// CPU counters from /proc/stat, which stays open between samples: the processors
// online are its "cpuN" lines, idle time is idle plus iowait of the aggregate "cpu"
// line. Time comes from the monotonic clock, so that setting the system clock cannot
// distort a sample.

#include "platform/Clock.h"
#include "platform/CpuCounters.h"
#include "platform/linux/KernelFile.h"

#include <filesystem>

namespace korvane {

class LinuxCpuCounters : public CpuCounters {
public:
    // `root` is the folder that holds proc/ ("/" on a live system).
    LinuxCpuCounters(std::filesystem::path root, const Clock& clock, long ticksPerSecond);
    std::optional<CpuCounterReading> read() override;

private:
    KernelFile stat_;
    const Clock& clock_;
    long ticksPerSecond_;
};

} // namespace korvane
