#pragma once
// A CPU usage figure in per cent that the system computes itself while it is started.
// Starting and stopping act on the system-wide statistic.

#include <cstdint>
#include <optional>

namespace korvane {

class CpuStatistic {
public:
    virtual ~CpuStatistic() = default;
    // False when the system offers no such statistic.
    virtual bool start() = 0;
    virtual std::optional<std::uint32_t> read() = 0;
    virtual void stop() = 0;
};

} // namespace korvane
