#pragma once
// Memory figures from /proc/meminfo. Memory load is the share of MemTotal that is not
// MemAvailable; the page file is swap; "virtual" is the commit charge (CommitLimit
// against Committed_AS), since a 64-bit program's own address space is so large that
// its usage would read 0% forever. The file stays open between readings.

#include "platform/MemoryStatus.h"
#include "platform/linux/KernelFile.h"

#include <filesystem>

namespace korvane {

class LinuxMemoryStatus : public MemoryStatusSource {
public:
    // `root` is the folder that holds proc/ ("/" on a live system).
    explicit LinuxMemoryStatus(std::filesystem::path root);
    std::optional<MemoryStatus> read() override;
    // Sizes above 4 GiB read as 4 GiB - 1, as 32-bit callers have always been told.

private:
    KernelFile meminfo_;
};

} // namespace korvane
