/*
 * Produces per-disk byte totals from /proc/diskstats, keeping only names whose /sys/block entry
 * has a device link. read parses each row, asks isPhysicalDisk about its name, and then replaces
 * the physical_ cache with this reading's verdicts. A name is therefore checked on the file system
 * only when the previous reading lacked it.
 */
#include "platform/linux/LinuxDiskCounters.h"

#include "platform/linux/FileText.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace korvane {

namespace {
constexpr std::uint64_t kSectorBytes = 512; // whatever the disk's own sector size

// "   8       0 sda 1200 30 204800 ...": the name third, sectors read sixth and
// written tenth.
std::optional<DiskTotals> parseRow(std::string_view line) {
    std::vector<std::string_view> fields;
    // Runs of spaces count as one separator. Parsing stops after ten fields, since later columns
    // are not used.
    for (std::size_t at = 0; at < line.size() && fields.size() < 10;) {
        const auto start = line.find_first_not_of(' ', at);
        if (start == std::string_view::npos)
            break;
        // The last field has no trailing space, so find returns npos and the end is clamped to the
        // line's end.
        const auto end = std::min(line.find(' ', start), line.size());
        fields.push_back(line.substr(start, end - start));
        at = end;
    }
    if (fields.size() < 10)
        return std::nullopt;
    const auto number = [](std::string_view text) -> std::optional<std::uint64_t> {
        std::uint64_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole field must be digits. "12a", an empty field or a value that overflows 64 bits
        // gives no row, and that row is skipped.
        return error == std::errc() && end == text.data() + text.size() ? std::optional(value)
                                                                        : std::nullopt;
    };
    const auto read = number(fields[5]);
    const auto written = number(fields[9]);
    if (!read || !written)
        return std::nullopt;
    // For example, 204800 sectors read gives 104,857,600 bytes.
    return DiskTotals{std::string(fields[2]), *read * kSectorBytes, *written * kSectorBytes};
}
} // namespace

LinuxDiskCounters::LinuxDiskCounters(std::filesystem::path root, const Clock& clock)
    : root_(std::move(root)), clock_(clock),
      table_(root_ / "proc/diskstats", KernelFileKind::Table) {}

// /sys/block writes a name's slashes as "!" ("cciss/c0d0"); a name that would lead
// elsewhere is none of a disk.
bool LinuxDiskCounters::isPhysicalDisk(const std::string& name,
                                       std::map<std::string, bool, std::less<>>& seen) {
    // A name known from the last reading is copied into this reading's map without touching the
    // file system.
    if (const auto known = physical_.find(name); known != physical_.end())
        return seen.insert(*known).first->second;
    std::string entry = name;
    // For example, "cciss/c0d0" becomes "cciss!c0d0".
    std::replace(entry.begin(), entry.end(), '/', '!');
    std::error_code error;
    // symlink_status examines the link itself, and an error counts as not physical. "." and ".."
    // are refused because they would name sys/block or sys.
    const bool physical = !entry.empty() && entry != "." && entry != ".." &&
                          std::filesystem::exists(std::filesystem::symlink_status(
                              root_ / "sys/block" / entry / "device", error));
    // A name repeated within one reading keeps its first verdict.
    return seen.emplace(name, physical).first->second;
}

std::optional<DiskSample> LinuxDiskCounters::read() {
    const auto text = table_.read();
    if (!text)
        return std::nullopt;
    DiskSample sample;
    sample.monotonicNanoseconds = clock_.monotonicNanoseconds();
    // What is decided is kept for the names of this reading only, as loop devices come
    // and go.
    std::map<std::string, bool, std::less<>> seen;
    std::size_t position = 0;
    while (position < text->size())
        if (auto row = parseRow(nextLine(*text, position)); row && isPhysicalDisk(row->name, seen))
            sample.disks.push_back(std::move(*row));
    // Names missing from this reading drop out of the cache.
    physical_ = std::move(seen);
    return sample;
}

} // namespace korvane
