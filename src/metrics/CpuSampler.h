#pragma once
// A CPU sampler gives the CPU activity in per cent since its previous sample. Each
// consumer owns its own, since a sampler keeps its owner's previous counters.

#include <cstdint>

namespace korvane {

class CpuSampler {
public:
    virtual ~CpuSampler() = default;
    virtual void Initialize() = 0;
    // Per cent busy; negative when no figure could be taken (consumers show 0).
    virtual std::int32_t Query() = 0;
    virtual void Terminate() = 0;
};

} // namespace korvane
