#pragma once
// Setting the computer's clock, which may need the administrator's consent.

#include <cstdint>
#include <functional>
#include <string>

namespace korvane {

// The UTC time to set, tied to the monotonic instant it was true at, so that time
// spent waiting (for a password, say) is added before the clock is written.
struct ClockTarget {
    std::int64_t utcMicroseconds = 0; // since 1970-01-01 00:00:00 UTC
    std::int64_t monotonicNanoseconds = 0;
};

struct ClockSetResult {
    enum class Outcome {
        Set,
        // The computer's own time service keeps the clock; it was left alone.
        KeptBySystem,
        Failed,
    };
    Outcome outcome = Outcome::Failed;
    std::string reason; // why it failed
};

class ClockSetter {
public:
    virtual ~ClockSetter() = default;
    // Sets the clock and later calls `done` from the event loop.
    virtual void setUtc(const ClockTarget& target, std::function<void(ClockSetResult)> done) = 0;
};

} // namespace korvane
