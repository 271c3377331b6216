/*
 * Builds a clsCPUUsageNT that keeps a reference to the counters, and calls Initialize so the first
 * Query measures from creation.
 */
#include "metrics/CpuSamplerFactory.h"

#include "metrics/CpuUsageNT.h"

namespace korvane {

std::unique_ptr<CpuSampler> createCpuSampler(CpuCounters& counters) {
    auto sampler = std::make_unique<clsCPUUsageNT>(counters);
    sampler->Initialize();
    return sampler;
}

} // namespace korvane
