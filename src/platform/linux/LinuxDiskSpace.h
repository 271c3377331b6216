#pragma once
// Disk space from statvfs: total blocks and the blocks an unprivileged user may use.

#include "platform/DiskSpace.h"

namespace korvane {

class LinuxDiskSpace : public DiskSpace {
public:
    std::optional<DiskBytes> read(const std::string& path) override;
};

} // namespace korvane
