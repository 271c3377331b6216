#pragma once
// The byte counters of the machine's physical disks.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

struct DiskTotals {
    std::string name; // "sda", "nvme0n1"
    std::uint64_t readBytes = 0;
    std::uint64_t writtenBytes = 0;

    bool operator==(const DiskTotals&) const = default;
};

struct DiskSample {
    std::int64_t monotonicNanoseconds = 0; // when the counters were read
    std::vector<DiskTotals> disks;
};

class DiskCounters {
public:
    virtual ~DiskCounters() = default;
    // Whole physical disks only: partitions, loop, RAM, zram, device-mapper and md
    // devices would count their members' bytes again. Empty when the kernel's table
    // cannot be read.
    virtual std::optional<DiskSample> read() = 0;
};

} // namespace korvane
