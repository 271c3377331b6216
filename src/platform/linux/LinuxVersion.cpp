#include "platform/linux/LinuxVersion.h"

#include "platform/linux/FileText.h"

namespace korvane {

namespace {
// PRETTY_NAME, else NAME, without its quotes.
std::string systemName(const std::filesystem::path& osRelease) {
    const auto text = readFileText(osRelease, KernelFileKind::Table).value_or("");
    std::string name = "Linux";
    std::size_t position = 0;
    while (position < text.size()) {
        const auto line = nextLine(text, position);
        const bool pretty = line.rfind("PRETTY_NAME=", 0) == 0;
        if (!pretty && line.rfind("NAME=", 0) != 0)
            continue;
        auto value = line.substr(line.find('=') + 1);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        name = value;
        if (pretty)
            break;
    }
    return name;
}
} // namespace

// Linux counts as a current member of the NT family whatever the kernel's numbers:
// they say nothing about Windows versions (a 4.x kernel is no NT 4.0).
VersionRecord readLinuxVersion(const std::filesystem::path& root) {
    VersionRecord record;
    record.platformId = kPlatformNtFamily;
    record.majorVersion = 10;
    record.kernelRelease = readFileLine(root / "proc/sys/kernel/osrelease").value_or("");
    record.systemName = systemName(root / "etc/os-release");
    return record;
}

} // namespace korvane
