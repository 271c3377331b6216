#include "platform/linux/LinuxProcessTable.h"

#include "platform/linux/FileText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <dirent.h>
#include <string_view>

namespace korvane {

namespace {
// Field 20 follows the 18th space after the name (field 2).
constexpr int kSpacesBeforeThreadCount = 18;

bool isProcessFolder(const char* name) {
    return *name != '\0' &&
           std::all_of(name, name + std::char_traits<char>::length(name),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// The command name in field 2 may hold spaces and parentheses, so fields are counted
// from its last closing parenthesis.
std::optional<int> threadCount(std::string_view stat) {
    auto position = stat.rfind(')');
    if (position == std::string_view::npos)
        return std::nullopt;
    for (int space = 0; space < kSpacesBeforeThreadCount; ++space) {
        position = stat.find(' ', position + 1);
        if (position == std::string_view::npos)
            return std::nullopt;
    }
    return std::atoi(stat.data() + position + 1);
}
} // namespace

LinuxProcessTable::LinuxProcessTable(std::filesystem::path root) : proc_(root / "proc") {}

std::optional<ProcessCounts> LinuxProcessTable::count() {
    DIR* folder = ::opendir(proc_.c_str());
    if (!folder)
        return std::nullopt;
    ProcessCounts counts;
    while (const dirent* entry = ::readdir(folder)) {
        if (!isProcessFolder(entry->d_name))
            continue;
        const auto stat = readFileText(proc_ / entry->d_name / "stat");
        const auto threads = stat ? threadCount(*stat) : std::nullopt;
        if (!threads)
            continue;
        ++counts.processes;
        counts.threads += *threads;
    }
    ::closedir(folder);
    return counts;
}

} // namespace korvane
