#include "platform/linux/LinuxDiskSpace.h"

#include <sys/statvfs.h>

namespace korvane {

std::optional<DiskBytes> LinuxDiskSpace::read(const std::string& path) {
    struct statvfs info {};
    if (::statvfs(path.c_str(), &info) != 0)
        return std::nullopt;
    const std::uint64_t blockSize = info.f_frsize;
    return DiskBytes{static_cast<std::uint64_t>(info.f_blocks) * blockSize,
                     static_cast<std::uint64_t>(info.f_bavail) * blockSize};
}

} // namespace korvane
