#include "metrics/SharedCpuSampler.h"

namespace korvane {

void SharedCpuSampler::Initialize() {
    sampler_->Initialize();
    last_.reset();
}

std::int32_t SharedCpuSampler::Query() {
    const std::int64_t nowMs = clock_.monotonicNanoseconds() / 1'000'000;
    if (last_ && nowMs - last_->atMs < kShortestSpanMs)
        return last_->figure;
    const std::int32_t figure = sampler_->Query();
    // No figure leaves the sampler's start where it was: the next query measures again.
    if (figure >= 0)
        last_ = Taken{figure, nowMs};
    return figure;
}

} // namespace korvane
