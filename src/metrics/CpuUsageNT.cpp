#include "metrics/CpuUsageNT.h"

#include "core/Conversions.h"

#include <algorithm>
#include <limits>

namespace korvane {

namespace {
constexpr double kScale = 10'000.0;          // four decimal places
constexpr std::int64_t kStepsPerSample = 10; // 100 ms where the kernel counts 100 ticks a second

std::int64_t floorDivide(std::int64_t value, std::int64_t divisor) {
    const auto quotient = value / divisor;
    return value % divisor < 0 ? quotient - 1 : quotient;
}
} // namespace

void clsCPUUsageNT::Initialize() {
    const auto reading = counters_.read();
    if (!reading)
        return;
    previousIdleTime_ = reading->idleTime;
    previousSystemTime_ = reading->systemTime;
}

std::int32_t clsCPUUsageNT::Query() {
    const auto reading = counters_.read();
    if (!reading || reading->processorCount == 0)
        return -1;
    const auto idle = reading->idleTime - previousIdleTime_;
    const auto elapsed = reading->systemTime - previousSystemTime_;
    // Over a span of a few counting steps the idle time says nothing (a sample right
    // after priming would read 100 %): no figure, and the next sample measures from the
    // same start.
    if (elapsed >= 0 && elapsed < kStepsPerSample * reading->idleStep)
        return -1;
    previousIdleTime_ = reading->idleTime;
    previousSystemTime_ = reading->systemTime;
    // A counter that stepped back (a restarted count, idle time re-booked by the kernel)
    // gives no figure; the next sample measures from here.
    if (idle < 0 || elapsed < 0)
        return -1;
    return activity(idle, elapsed, reading->processorCount);
}

std::int32_t clsCPUUsageNT::activity(std::int64_t idle, std::int64_t elapsed, unsigned processors) {
    // With no time elapsed the idle difference stands for the ratio (both are 0 then).
    const double ratio =
        elapsed == 0
            ? static_cast<double>(idle)
            : roundHalfEven(static_cast<double>(idle) / static_cast<double>(elapsed) * kScale);
    const double busy = 100.0 - ratio * 100 / kScale / processors;
    // Idle counts far beyond the time elapsed (counters near their limit) give the
    // lowest figure instead of overflowing.
    constexpr double kLowest = kScale * std::numeric_limits<std::int32_t>::min();
    constexpr double kHighest = kScale * std::numeric_limits<std::int32_t>::max();
    const auto busyRaw =
        static_cast<std::int64_t>(std::clamp(roundHalfEven(busy * kScale), kLowest, kHighest));
    return static_cast<std::int32_t>(floorDivide(busyRaw, static_cast<std::int64_t>(kScale)));
}

} // namespace korvane
