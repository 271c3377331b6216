/*
 * Samples CPU idle time from /proc/stat. The first line must be the aggregate "cpu" line, and the
 * "cpuN" lines after it count the processors. Idle plus iowait ticks are converted to 100-ns
 * units, alongside a monotonic timestamp in the same units.
 */
#include "platform/linux/LinuxCpuCounters.h"

#include "platform/linux/FileText.h"

#include <cctype>
#include <cstdio>
#include <limits>

namespace korvane {

namespace {
constexpr std::int64_t kUnitsPerSecond = 10'000'000; // 100-nanosecond units

bool isProcessorLine(std::string_view line) {
    return line.size() > 3 && line.substr(0, 3) == "cpu" &&
           std::isdigit(static_cast<unsigned char>(line[3]));
}
} // namespace

LinuxCpuCounters::LinuxCpuCounters(std::filesystem::path root, const Clock& clock,
                                   long ticksPerSecond)
    : stat_(root / "proc/stat", KernelFileKind::Table), clock_(clock),
      ticksPerSecond_(ticksPerSecond) {}

std::optional<CpuCounterReading> LinuxCpuCounters::read() {
    // The tick rate is a divisor below, so zero or a negative rate gives no reading.
    if (ticksPerSecond_ <= 0)
        return std::nullopt;
    const auto text = stat_.read();
    if (!text)
        return std::nullopt;
    std::size_t position = 0;
    const std::string aggregate(nextLine(*text, position));
    unsigned long long user = 0, nice = 0, system = 0, idle = 0, iowait = 0;
    // Only the first five aggregate columns are read. A first line in any other form gives no
    // reading.
    if (std::sscanf(aggregate.c_str(), "cpu %llu %llu %llu %llu %llu", &user, &nice, &system, &idle,
                    &iowait) != 5)
        return std::nullopt;
    CpuCounterReading reading;
    // Counting stops at the first line that is not "cpuN", such as "intr".
    while (isProcessorLine(nextLine(*text, position)))
        ++reading.processorCount;
    if (reading.processorCount == 0)
        return std::nullopt;
    // Tick counts whose time in 100-ns units leaves 64 bits are unreadable.
    const unsigned long long maxTicks =
        static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max() / kUnitsPerSecond -
                                        1) *
        static_cast<unsigned long long>(ticksPerSecond_);
    if (idle > maxTicks || iowait > maxTicks - idle)
        return std::nullopt;
    const auto idleTicks = static_cast<std::int64_t>(idle + iowait);
    // Whole seconds and the remainder are scaled separately so the full count is never multiplied.
    // At 100 ticks/s, 250 ticks gives 2×10^7 + 50×10^7/100 = 25,000,000.
    reading.idleTime = idleTicks / ticksPerSecond_ * kUnitsPerSecond +
                       idleTicks % ticksPerSecond_ * kUnitsPerSecond / ticksPerSecond_;
    reading.systemTime = clock_.monotonicNanoseconds() / 100;
    // One tick in 100-ns units: 100,000 at 100 ticks per second.
    reading.idleStep = kUnitsPerSecond / ticksPerSecond_;
    return reading;
}

} // namespace korvane
