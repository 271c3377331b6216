#pragma once
// The creation rule every consumer follows: the counter-based sampler on the NT
// family, the statistic-based one elsewhere; either comes back initialized.

#include "metrics/CpuSampler.h"
#include "platform/CpuCounters.h"
#include "platform/CpuStatistic.h"

#include <memory>

namespace korvane {

struct CpuSources {
    CpuCounters& counters;
    CpuStatistic& statistic;
};

std::unique_ptr<CpuSampler> createCpuSampler(bool ntFamily, CpuSources sources);

} // namespace korvane
