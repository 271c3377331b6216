#pragma once
// One CPU sampler that several owners read, each at about a second's pace (the threshold
// check, the tray icon's bars). A query that comes soon after the last figure gets that
// figure again: measured over a few milliseconds, the idle time says nothing, and the
// next owner's span would be cut short.

#include "metrics/CpuSampler.h"
#include "platform/Clock.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace korvane {

class SharedCpuSampler : public CpuSampler {
public:
    static constexpr std::int64_t kShortestSpanMs = 450;

    SharedCpuSampler(std::unique_ptr<CpuSampler> sampler, const Clock& clock)
        : sampler_(std::move(sampler)), clock_(clock) {}

    void Initialize() override;
    std::int32_t Query() override;
    void Terminate() override { sampler_->Terminate(); }

private:
    struct Taken {
        std::int32_t figure;
        std::int64_t atMs;
    };

    std::unique_ptr<CpuSampler> sampler_;
    const Clock& clock_;
    std::optional<Taken> last_;
};

} // namespace korvane
