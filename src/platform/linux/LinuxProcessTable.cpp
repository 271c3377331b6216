/*
 * Walks the numbered folders of proc, reads each one's stat line in a single read, and splits it
 * into the command name and the fields after it. forEachProcess is the common walk; count and
 * usages each pass it a callback that pulls numbered fields out with field, skipping any process
 * whose fields do not parse. usages first needs the CPU total from the first line of stat, and
 * gives up without it. A process whose stat cannot be opened or read is left out without failing
 * the walk.
 */
#include "platform/linux/LinuxProcessTable.h"

#include "platform/linux/KernelFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace korvane {

namespace {
// Fields after the name, counted from field 3 (the state) as 0.
constexpr int kUserTime = 14 - 3;
constexpr int kSystemTime = 15 - 3;
constexpr int kThreadCount = 20 - 3;
constexpr int kResidentPages = 24 - 3;

// Only names made of digits alone are processes; the empty-name check is needed because all_of is
// true over an empty range.
bool isProcessFolder(const char* name) {
    return *name != '\0' &&
           std::all_of(name, name + std::char_traits<char>::length(name),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Field `index` of the space-separated fields; a number that runs to the end of what was
// read may be cut off, so it must be followed by a space or the line's end.
template <typename Number> std::optional<Number> field(std::string_view fields, int index) {
    // The fields text starts with the space before the state, so index 0 passes one space and
    // index k passes k+1: kUserTime (11) passes 12 spaces and lands on field 14.
    std::size_t position = 0;
    for (int space = 0; space <= index; ++space) {
        position = fields.find(' ', position);
        if (position == std::string_view::npos)
            return std::nullopt;
        ++position;
    }
    Number value{};
    const char* end = fields.data() + fields.size();
    const auto [last, error] = std::from_chars(fields.data() + position, end, value);
    // A number ending at the buffer's end is refused, since the read may have cut it short; a
    // non-numeric field such as the state also fails here.
    if (error != std::errc() || last == end || (*last != ' ' && *last != '\n'))
        return std::nullopt;
    return value;
}

// The CPUs' time so far: the sum of the first line's counters of /proc/stat.
std::optional<std::uint64_t> totalTicks(const std::filesystem::path& proc) {
    KernelFile stat(proc / "stat", KernelFileKind::Table);
    const std::optional<std::string> text = stat.read();
    if (!text || text->rfind("cpu ", 0) != 0)
        return std::nullopt;
    const std::string_view line(text->data(), std::min(text->find('\n'), text->size()));
    std::uint64_t total = 0;
    bool any = false;
    // Non-digit bytes are stepped over one at a time, so any run of spaces works: "cpu  10 20 30"
    // gives 60.
    for (std::size_t at = 4; at < line.size();) {
        std::uint64_t ticks = 0;
        const auto [last, error] =
            std::from_chars(line.data() + at, line.data() + line.size(), ticks);
        if (error == std::errc()) {
            total += ticks;
            any = true;
            at = static_cast<std::size_t>(last - line.data());
        } else {
            ++at;
        }
    }
    return any ? std::optional(total) : std::nullopt;
}
} // namespace

LinuxProcessTable::LinuxProcessTable(std::filesystem::path root) : proc_(root / "proc") {}

bool LinuxProcessTable::forEachProcess(
    const std::function<void(int pid, std::string_view name, std::string_view fields)>& line) {
    DIR* folder = ::opendir(proc_.c_str());
    if (!folder)
        return false;
    char path[64];
    std::array<char, 4096> stat; // 52 fields of at most 20 digits and a name fit
    while (const dirent* entry = ::readdir(folder)) {
        // A name whose stat path would not fit the 64-byte buffer is skipped rather than cut off.
        if (!isProcessFolder(entry->d_name) ||
            std::snprintf(path, sizeof path, "%s/stat", entry->d_name) >= int(sizeof path))
            continue;
        // Opening relative to the walked folder's descriptor avoids building the full path under
        // proc_.
        const int file = ::openat(::dirfd(folder), path, O_RDONLY | O_CLOEXEC);
        if (file < 0)
            continue;
        const auto length = ::read(file, stat.data(), stat.size());
        ::close(file);
        if (length <= 0)
            continue;
        // The name may hold spaces and parentheses: it ends at the last closing one.
        const std::string_view text(stat.data(), static_cast<std::size_t>(length));
        // For "12 (a) b) S 1" the name runs from after the first " (" to the last ")", giving "a)
        // b", and the fields are " S 1".
        const auto open = text.find(" (");
        const auto close = text.rfind(')');
        if (open == std::string_view::npos || close == std::string_view::npos || close < open)
            continue;
        int pid = 0;
        // The name already passed isProcessFolder; a value too large for int leaves pid at 0.
        std::from_chars(entry->d_name,
                        entry->d_name + std::char_traits<char>::length(entry->d_name), pid);
        line(pid, text.substr(open + 2, close - open - 2), text.substr(close + 1));
    }
    ::closedir(folder);
    return true;
}

std::optional<ProcessCounts> LinuxProcessTable::count() {
    ProcessCounts counts;
    const bool read = forEachProcess([&](int, std::string_view, std::string_view fields) {
        // A process is counted only when its thread count parses, so processes and threads stay in
        // step.
        if (const auto threads = field<int>(fields, kThreadCount)) {
            ++counts.processes;
            counts.threads += *threads;
        }
    });
    return read ? std::optional(counts) : std::nullopt;
}

std::optional<ProcessUsages> LinuxProcessTable::usages() {
    ProcessUsages usages;
    const std::optional<std::uint64_t> total = totalTicks(proc_);
    if (!total)
        return std::nullopt;
    usages.totalTicks = *total;
    // The page size is asked once per run; resident bytes are pages times it, so 1000 pages at
    // 4096 bytes give 4096000.
    static const auto pageSize = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    const bool read = forEachProcess([&](int pid, std::string_view name, std::string_view fields) {
        const auto user = field<std::uint64_t>(fields, kUserTime);
        const auto system = field<std::uint64_t>(fields, kSystemTime);
        const auto pages = field<std::uint64_t>(fields, kResidentPages);
        // A process is listed only when all three fields parse; its ticks are user plus system
        // time.
        if (user && system && pages)
            usages.processes.push_back(
                {pid, std::string(name), *user + *system, *pages * pageSize});
    });
    return read ? std::optional(std::move(usages)) : std::nullopt;
}

} // namespace korvane
