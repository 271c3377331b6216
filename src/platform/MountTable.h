#pragma once
// The mounted filesystems that count as further fixed drives: local disks other than
// the root filesystem, in the order the system lists them.

#include <optional>
#include <string>
#include <vector>

namespace korvane {

struct LocalFilesystem {
    std::string identity; // stable across restarts: the UUID, else device and mount point
    std::string mountPoint;
};

class MountTable {
public:
    virtual ~MountTable() = default;
    // Empty optional when the table cannot be read.
    virtual std::optional<std::vector<LocalFilesystem>> fixedFilesystems() = 0;
};

} // namespace korvane
