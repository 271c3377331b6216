#pragma once
// The version record of a Linux system: the NT-family platform (Linux offers what that
// family offers: counters for CPU time, no resource heaps) as a current version, and
// for display the kernel release and the name from /etc/os-release.

#include "platform/VersionRecord.h"

#include <filesystem>

namespace korvane {

// `root` is the folder that holds proc/ and etc/ ("/" on a live system).
VersionRecord readLinuxVersion(const std::filesystem::path& root);

} // namespace korvane
