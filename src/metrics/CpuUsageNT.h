#pragma once
// CPU activity computed from the idle time of all processors and a monotonic clock.
// Counters are fixed-point numbers with four decimals (raw value = counter), and every
// intermediate result is rounded back to four decimals, ties to even.

#include "metrics/CpuSampler.h"
#include "platform/CpuCounters.h"

namespace korvane {

class clsCPUUsageNT : public CpuSampler {
public:
    explicit clsCPUUsageNT(CpuCounters& counters) : counters_(counters) {}

    void Initialize() override;
    std::int32_t Query() override;
    void Terminate() override {}

    // The figure for an idle-time and an elapsed-time difference (100 ns units).
    static std::int32_t activity(std::int64_t idle, std::int64_t elapsed, unsigned processors);

private:
    CpuCounters& counters_;
    std::int64_t previousIdleTime_ = 0;
    std::int64_t previousSystemTime_ = 0;
};

} // namespace korvane
