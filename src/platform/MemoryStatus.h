#pragma once
// Memory sizes in bytes. "Virtual" is the system's commit charge: what it has promised
// to back with memory or swap, against the most it will promise.

#include <cstdint>
#include <optional>

namespace korvane {

struct MemoryStatus {
    std::uint32_t memoryLoad = 0; // per cent of physical memory in use
    std::uint64_t totalPhysical = 0;
    std::uint64_t availPhysical = 0;
    std::uint64_t totalPageFile = 0;
    std::uint64_t availPageFile = 0;
    std::uint64_t totalVirtual = 0;
    std::uint64_t availVirtual = 0;
};

class MemoryStatusSource {
public:
    virtual ~MemoryStatusSource() = default;
    virtual std::optional<MemoryStatus> read() = 0;
};

} // namespace korvane
