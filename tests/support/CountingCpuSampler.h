#pragma once
// A CPU sampler that answers `value` and counts how it was used.

#include "metrics/CpuSampler.h"

namespace korvane::test {

class CountingCpuSampler : public CpuSampler {
public:
    std::int32_t value = 0;
    int queries = 0;
    int initialized = 0;
    void Initialize() override { ++initialized; }
    std::int32_t Query() override {
        ++queries;
        return value;
    }
    void Terminate() override {}
};

} // namespace korvane::test
