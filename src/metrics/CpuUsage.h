#pragma once
// CPU activity read from a usage statistic the system computes itself. Initialize
// starts the statistic, Terminate stops it; a failed read repeats the last figure.

#include "metrics/CpuSampler.h"
#include "platform/CpuStatistic.h"

namespace korvane {

class clsCPUUsage : public CpuSampler {
public:
    explicit clsCPUUsage(CpuStatistic& statistic) : statistic_(statistic) {}

    void Initialize() override;
    std::int32_t Query() override;
    void Terminate() override;

private:
    CpuStatistic& statistic_;
    bool started_ = false;
    std::uint32_t lastValue_ = 0;
};

} // namespace korvane
