#include "metrics/SharedCpuSampler.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/VirtualScheduler.h"
#include "support/CountingCpuSampler.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

using CountingSampler = test::CountingCpuSampler;

// Two owners a second apart each, out of step: a query soon after a figure gets it
// again, so neither measures over a few milliseconds.
TEST(SharedCpuSampler, AQuerySoonAfterAFigureGetsThatFigureAgain) {
    VirtualScheduler scheduler;
    FakeClock clock(scheduler, makeDate(2026, 12, 14, 9, 0, 0));
    auto owned = std::make_unique<CountingSampler>();
    CountingSampler& inner = *owned;
    SharedCpuSampler shared(std::move(owned), clock);
    const struct {
        int afterMs;
        std::int32_t inner;
        std::int32_t answer;
        int queries;
    } steps[] = {
        {1000, 30, 30, 1}, // a figure
        {100, 80, 30, 1},  // 100 ms later: the same figure
        {349, 80, 30, 1},  // 449 ms after it, still
        {1, 80, 80, 2},    // 450 ms: measured again
        {500, -1, -1, 3},  // no figure: passed on, nothing kept
        {10, 60, 60, 4},   // so the next query measures
        {0, 90, 60, 4},
    };
    for (const auto& step : steps) {
        scheduler.advance(step.afterMs);
        inner.value = step.inner;
        EXPECT_EQ(shared.Query(), step.answer) << step.afterMs;
        EXPECT_EQ(inner.queries, step.queries) << step.afterMs;
    }
    shared.Initialize();
    EXPECT_EQ(inner.initialized, 1);
    EXPECT_EQ(shared.Query(), 90) << "primed afresh: nothing kept";
}

} // namespace
} // namespace korvane
