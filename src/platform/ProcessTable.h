#pragma once
// The processes: how many run with how many threads, and each one's name, CPU time and
// resident memory.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

struct ProcessCounts {
    std::int32_t processes = 0;
    std::int32_t threads = 0;
};

struct ProcessUsage {
    std::int32_t pid = 0;
    std::string name;           // the kernel's command name, at most 15 bytes
    std::uint64_t cpuTicks = 0; // user and system time so far, in clock ticks
    std::uint64_t residentBytes = 0;
};

// Every process at one moment, with the time all CPUs have counted so far (clock ticks),
// against which a process's share of the CPU is measured.
struct ProcessUsages {
    std::uint64_t totalTicks = 0;
    std::vector<ProcessUsage> processes;
};

class ProcessTable {
public:
    virtual ~ProcessTable() = default;
    virtual std::optional<ProcessCounts> count() = 0;
    virtual std::optional<ProcessUsages> usages() = 0;
};

} // namespace korvane
