#pragma once
// Size and free space of the filesystem that holds a path.

#include <cstdint>
#include <optional>
#include <string>

namespace korvane {

struct DiskBytes {
    std::uint64_t total = 0;
    std::uint64_t freeToCaller = 0; // what this user may still write
};

class DiskSpace {
public:
    virtual ~DiskSpace() = default;
    virtual std::optional<DiskBytes> read(const std::string& path) = 0;
};

} // namespace korvane
