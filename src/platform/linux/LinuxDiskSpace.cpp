/*
 * Reports a file system's space for a path through statvfs, with the total being the blocks in use
 * plus those an unprivileged caller may still take.
 */
#include "platform/linux/LinuxDiskSpace.h"

#include <algorithm>

namespace korvane {

std::optional<DiskBytes> LinuxDiskSpace::read(const std::string& path) {
    struct statvfs info {};
    if (::statvfs(path.c_str(), &info) != 0)
        return std::nullopt;
    return callerDiskBytes(info);
}

DiskBytes callerDiskBytes(const struct statvfs& info) {
    const std::uint64_t blockSize = info.f_frsize;
    const std::uint64_t blocks = info.f_blocks;
    // Clamping keeps used at zero if f_bfree exceeds f_blocks. For example, 1000 blocks with 100
    // free and 50 available give a total of 950 blocks and a free space of 50 blocks.
    const std::uint64_t used = blocks - std::min<std::uint64_t>(info.f_bfree, blocks);
    const std::uint64_t available = info.f_bavail;
    return DiskBytes{(used + available) * blockSize, available * blockSize};
}

} // namespace korvane
