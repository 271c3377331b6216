#pragma once
// The program's CPU sampler: the activity from the kernel's CPU time counters, primed.

#include "metrics/CpuSampler.h"
#include "platform/CpuCounters.h"

#include <memory>

namespace korvane {

std::unique_ptr<CpuSampler> createCpuSampler(CpuCounters& counters);

} // namespace korvane
