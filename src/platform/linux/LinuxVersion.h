#pragma once
// The version record of a Linux system: the NT-family platform (Linux offers what that
// family offers: counters for CPU time, no resource heaps), the kernel release's
// numbers as version and build, and for display the name from /etc/os-release.

#include "platform/VersionRecord.h"

#include <filesystem>
#include <optional>

namespace korvane {

// `root` is the folder that holds proc/ and etc/ ("/" on a live system). Empty when
// the kernel release cannot be read.
std::optional<VersionRecord> readLinuxVersion(const std::filesystem::path& root);

} // namespace korvane
