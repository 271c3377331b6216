#pragma once
// Per-cent figures of the monitored items, 16-bit, rounded to the nearest with ties
// to even. A figure that cannot be computed is empty, never 0.

#include "platform/DiskSpace.h"
#include "platform/MemoryStatus.h"

#include <cstdint>
#include <optional>
#include <string>

namespace korvane {

using Figure = std::optional<std::int16_t>;

// Used share of a total; empty when the total is 0.
Figure usedShare(std::uint64_t total, std::uint64_t available);

Figure virtualMemoryUsage(const MemoryStatus& memory);
// Empty when the drive cannot be read or reports a size of 0.
Figure driveUsage(DiskSpace& disks, const std::string& path);

} // namespace korvane
