#pragma once
// The processes from /proc: one numbered folder per process, whose stat line holds its
// command name (field 2, as comm gives it), its CPU time (fields 14 and 15), thread
// count (20) and resident pages (24, as statm gives them); the CPUs' total time is the
// first line of /proc/stat. One file a process is read. A process that ends while being
// read is skipped.

#include "platform/ProcessTable.h"

#include <filesystem>
#include <functional>
#include <string_view>

namespace korvane {

class LinuxProcessTable : public ProcessTable {
public:
    // `root` is the folder that holds proc/ ("/" on a live system).
    explicit LinuxProcessTable(std::filesystem::path root);
    std::optional<ProcessCounts> count() override;
    std::optional<ProcessUsages> usages() override;

private:
    // Calls `line` with each process's id and the part of its stat line after the name's
    // closing parenthesis, and the name; false when /proc cannot be read.
    bool forEachProcess(
        const std::function<void(int pid, std::string_view name, std::string_view fields)>& line);

    std::filesystem::path proc_;
};

} // namespace korvane
