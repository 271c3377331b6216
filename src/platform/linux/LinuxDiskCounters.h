#pragma once
// Disk byte counters from /proc/diskstats (sectors of 512 bytes read, field 6, and
// written, field 10), for the entries of /sys/block that have a device link: the whole
// physical disks (a link to their device). Whether a name is one is decided when it
// appears in the table.

#include "platform/Clock.h"
#include "platform/DiskCounters.h"
#include "platform/linux/KernelFile.h"

#include <filesystem>
#include <map>

namespace korvane {

class LinuxDiskCounters : public DiskCounters {
public:
    // `root` is the folder that holds proc/ and sys/ ("/" on a live system).
    LinuxDiskCounters(std::filesystem::path root, const Clock& clock);
    std::optional<DiskSample> read() override;

private:
    bool isPhysicalDisk(const std::string& name, std::map<std::string, bool, std::less<>>& seen);

    std::filesystem::path root_;
    const Clock& clock_;
    KernelFile table_;
    std::map<std::string, bool, std::less<>> physical_;
};

} // namespace korvane
