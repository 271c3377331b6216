/*
 * Counter differences and per-cent shares used by the network and disk samplers.
 */
#include "metrics/CounterRate.h"

#include "core/Conversions.h"

#include <algorithm>

namespace korvane {

namespace {
constexpr std::uint64_t kWrap32 = std::uint64_t{1} << 32;
} // namespace

std::uint64_t counterDelta(std::uint64_t before, std::uint64_t now) {
    if (now >= before)
        return now - before;
    // Example: before 4294967290 and now 5 give 11. A `before` at or above 2^32 that went down
    // gives 0 rather than a huge delta.
    return before < kWrap32 ? now + kWrap32 - before : 0;
}

Figure shareOf(double rate, double full) {
    if (full <= 0)
        return std::int16_t{0};
    return static_cast<std::int16_t>(std::min(100.0, roundHalfEven(rate / full * 100.0)));
}

} // namespace korvane
