#include "platform/linux/LinuxProcessTable.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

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
    // The count is one field among others: digits that run to the end of what was
    // read are cut off.
    int count = 0;
    const char* end = stat.data() + stat.size();
    const auto [last, error] = std::from_chars(stat.data() + position + 1, end, count);
    if (error != std::errc() || last == end || *last != ' ')
        return std::nullopt;
    return count;
}
} // namespace

LinuxProcessTable::LinuxProcessTable(std::filesystem::path root) : proc_(root / "proc") {}

std::optional<ProcessCounts> LinuxProcessTable::count() {
    DIR* folder = ::opendir(proc_.c_str());
    if (!folder)
        return std::nullopt;
    ProcessCounts counts;
    char path[64];
    char stat[4096]; // a stat line of 52 fields of at most 20 digits and a name fits
    while (const dirent* entry = ::readdir(folder)) {
        if (!isProcessFolder(entry->d_name) ||
            std::snprintf(path, sizeof path, "%s/stat", entry->d_name) >= int(sizeof path))
            continue;
        const int file = ::openat(::dirfd(folder), path, O_RDONLY | O_CLOEXEC);
        if (file < 0)
            continue;
        const auto length = ::read(file, stat, sizeof stat);
        ::close(file);
        const auto threads =
            length > 0 ? threadCount({stat, static_cast<std::size_t>(length)}) : std::nullopt;
        if (!threads)
            continue;
        ++counts.processes;
        counts.threads += *threads;
    }
    ::closedir(folder);
    return counts;
}

} // namespace korvane
