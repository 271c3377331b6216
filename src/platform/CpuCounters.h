#pragma once
// The readings the CPU activity figure is computed from, taken together.

#include <cstdint>
#include <optional>

namespace korvane {

struct CpuCounterReading {
    unsigned processorCount = 0;
    // Idle time of all processors together, in 100-nanosecond units.
    std::int64_t idleTime = 0;
    // Now on a clock that never jumps, in 100-nanosecond units.
    std::int64_t systemTime = 0;
    // The step in which idle time is counted (100-nanosecond units); 0 when exact.
    std::int64_t idleStep = 0;
};

class CpuCounters {
public:
    virtual ~CpuCounters() = default;
    virtual std::optional<CpuCounterReading> read() = 0;
};

} // namespace korvane
