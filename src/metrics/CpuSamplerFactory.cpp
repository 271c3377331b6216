#include "metrics/CpuSamplerFactory.h"

#include "metrics/CpuUsage.h"
#include "metrics/CpuUsageNT.h"

namespace korvane {

std::unique_ptr<CpuSampler> createCpuSampler(bool ntFamily, CpuSources sources) {
    std::unique_ptr<CpuSampler> sampler;
    if (ntFamily)
        sampler = std::make_unique<clsCPUUsageNT>(sources.counters);
    else
        sampler = std::make_unique<clsCPUUsage>(sources.statistic);
    sampler->Initialize();
    return sampler;
}

} // namespace korvane
