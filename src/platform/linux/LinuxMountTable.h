#pragma once
// Further fixed drives from /proc/self/mountinfo: filesystems on local block devices
// other than the root filesystem's, leaving out removable media (the disk's
// /sys/block/<disk>/removable), read-only images (squashfs, iso9660, udf, erofs, loop
// devices), second mounts of a device already listed, and mounts hidden from file
// managers with "x-gvfs-hide" (kept in /etc/fstab, since the kernel never sees it).
// A filesystem is known by its UUID (/dev/disk/by-uuid), else by device and mount point.

#include "platform/MountTable.h"

#include <filesystem>

namespace korvane {

class LinuxMountTable : public MountTable {
public:
    // `root` is the folder that holds proc/, sys/, dev/ and etc/ ("/" on a live system).
    explicit LinuxMountTable(std::filesystem::path root);
    std::optional<std::vector<LocalFilesystem>> fixedFilesystems() override;

private:
    std::filesystem::path root_;
};

} // namespace korvane
