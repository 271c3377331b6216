/*
 * Per-cent figures from a total and an available amount, used for virtual memory and drives.
 */
#include "metrics/MetricFigures.h"

#include "core/Conversions.h"

#include <algorithm>

namespace korvane {

Figure usedShare(std::uint64_t total, std::uint64_t available) {
    if (total == 0)
        return std::nullopt;
    // Available above total is clamped, giving 0 used instead of wrapping the unsigned
    // subtraction. Example: total 200 and available 50 give 75.
    const auto used = total - std::min(available, total);
    return static_cast<std::int16_t>(
        roundHalfEven(static_cast<double>(used) / static_cast<double>(total) * 100.0));
}

Figure virtualMemoryUsage(const MemoryStatus& memory) {
    return usedShare(memory.totalVirtual, memory.availVirtual);
}

Figure driveUsage(DiskSpace& disks, const std::string& path) {
    const auto bytes = disks.read(path);
    return bytes ? usedShare(bytes->total, bytes->freeToCaller) : std::nullopt;
}

} // namespace korvane
