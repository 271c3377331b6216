#pragma once
// Disk space from statvfs, as df counts it: the blocks reserved for root belong to
// neither the total nor the free space, so the total is what the caller may use.

#include "platform/DiskSpace.h"

#include <sys/statvfs.h>

namespace korvane {

class LinuxDiskSpace : public DiskSpace {
public:
    std::optional<DiskBytes> read(const std::string& path) override;
};

// Total: used plus available to the caller (f_blocks - f_bfree + f_bavail).
DiskBytes callerDiskBytes(const struct statvfs& info);

} // namespace korvane
