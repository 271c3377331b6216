#pragma once
// Process and thread counts from /proc: one numbered folder per process, its thread
// count in field 20 of <pid>/stat. A process that ends while being counted is skipped.

#include "platform/ProcessTable.h"

#include <filesystem>

namespace korvane {

class LinuxProcessTable : public ProcessTable {
public:
    // `root` is the folder that holds proc/ ("/" on a live system).
    explicit LinuxProcessTable(std::filesystem::path root);
    std::optional<ProcessCounts> count() override;

private:
    std::filesystem::path proc_;
};

} // namespace korvane
