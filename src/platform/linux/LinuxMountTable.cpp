#include "platform/linux/LinuxMountTable.h"

#include "platform/linux/FileText.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

namespace korvane {

namespace {
namespace fs = std::filesystem;

struct Mount {
    std::string root;       // the folder or file of the filesystem mounted there
    std::string mountPoint; // as mountinfo escapes it
    std::string type;
    std::string source;
};

// The blank-separated fields of a line. A string stream would build a locale a line,
// which costs a status bar's quick call more than reading the table.
std::vector<std::string_view> splitFields(std::string_view line) {
    constexpr std::string_view kBlanks = " \t\r\v\f";
    std::vector<std::string_view> fields;
    for (auto start = line.find_first_not_of(kBlanks); start != std::string_view::npos;) {
        const auto end = std::min(line.find_first_of(kBlanks, start), line.size());
        fields.push_back(line.substr(start, end - start));
        start = line.find_first_not_of(kBlanks, end);
    }
    return fields;
}

// Fields: id, parent, major:minor, root, mount point, options, optional fields..., "-",
// type, source, super options.
std::optional<Mount> parseMount(std::string_view line) {
    const auto fields = splitFields(line);
    const auto separator = std::find(fields.begin(), fields.end(), "-");
    if (fields.size() < 6 || separator == fields.end() || fields.end() - separator < 3)
        return std::nullopt;
    return Mount{std::string(fields[3]), std::string(fields[4]), std::string(*(separator + 1)),
                 std::string(*(separator + 2))};
}

// mountinfo and fstab write space, tab, newline and backslash as octal escapes.
std::string unescape(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size() &&
            std::all_of(text.begin() + static_cast<long>(i) + 1,
                        text.begin() + static_cast<long>(i) + 4,
                        [](char c) { return c >= '0' && c <= '7'; })) {
            plain += static_cast<char>((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 +
                                       (text[i + 3] - '0'));
            i += 3;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

bool hasOption(std::string_view options, std::string_view wanted) {
    std::size_t start = 0;
    while (start <= options.size()) {
        const auto end = std::min(options.find(',', start), options.size());
        if (options.substr(start, end - start) == wanted)
            return true;
        start = end + 1;
    }
    return false;
}

bool isImage(const Mount& mount) {
    constexpr std::array kImageTypes{"squashfs", "iso9660", "udf", "erofs"};
    return std::find(kImageTypes.begin(), kImageTypes.end(), mount.type) != kImageTypes.end() ||
           mount.source.rfind("/dev/loop", 0) == 0;
}

// The disk a device belongs to is /sys/block/<device>, or the entry holding it as a
// partition. A name that cannot be looked up (too long, say) belongs to no disk.
bool isRemovable(const fs::path& sysBlock, const std::string& device) {
    std::error_code ignored;
    if (fs::exists(sysBlock / device, ignored))
        return readFileLine(sysBlock / device / "removable").value_or("0") == "1";
    for (const auto& disk : fs::directory_iterator(sysBlock, ignored))
        if (fs::exists(disk.path() / device, ignored))
            return readFileLine(disk.path() / "removable").value_or("0") == "1";
    return false;
}

std::set<std::string> hiddenMountPoints(const fs::path& fstab) {
    std::set<std::string> hidden;
    const auto text = readFileText(fstab, KernelFileKind::Table).value_or("");
    std::size_t position = 0;
    while (position < text.size()) {
        const auto fields = splitFields(nextLine(text, position));
        if (fields.size() >= 4 && fields[0].front() != '#' && hasOption(fields[3], "x-gvfs-hide"))
            hidden.insert(unescape(fields[1]));
    }
    return hidden;
}

std::map<std::string, std::string> uuidsByDevice(const fs::path& byUuid) {
    std::map<std::string, std::string> uuids;
    std::error_code ignored;
    for (const auto& link : fs::directory_iterator(byUuid, ignored)) {
        const auto target = fs::read_symlink(link.path(), ignored);
        if (!target.empty())
            uuids[target.filename().string()] = link.path().filename().string();
    }
    return uuids;
}
} // namespace

LinuxMountTable::LinuxMountTable(std::filesystem::path root) : root_(std::move(root)) {}

std::optional<std::vector<LocalFilesystem>> LinuxMountTable::fixedFilesystems() {
    const auto text = readFileText(root_ / "proc/self/mountinfo", KernelFileKind::Table);
    if (!text)
        return std::nullopt;
    std::vector<Mount> mounts;
    std::set<std::string> listedSources;
    std::size_t position = 0;
    while (position < text->size())
        if (auto mount = parseMount(nextLine(*text, position))) {
            if (mount->mountPoint == "/")
                listedSources.insert(mount->source);
            mounts.push_back(std::move(*mount));
        }

    const auto hidden = hiddenMountPoints(root_ / "etc/fstab");
    const auto uuids = uuidsByDevice(root_ / "dev/disk/by-uuid");
    std::vector<LocalFilesystem> filesystems;
    for (const auto& mount : mounts) {
        const auto mountPoint = unescape(mount.mountPoint);
        const auto device = fs::path(mount.source).filename().string();
        // A mount of part of a filesystem (a bind mount of a folder or of a single file,
        // as containers get /etc/resolv.conf) is not a drive of its own.
        if (mount.source.rfind("/dev/", 0) != 0 || mount.root != "/" || isImage(mount) ||
            listedSources.count(mount.source) || hidden.count(mountPoint) ||
            isRemovable(root_ / "sys/block", device))
            continue;
        listedSources.insert(mount.source);
        const auto uuid = uuids.find(device);
        filesystems.push_back(
            {uuid != uuids.end() ? "UUID=" + uuid->second : mount.source + " " + mount.mountPoint,
             mountPoint});
    }
    return filesystems;
}

} // namespace korvane
