#pragma once
// Which system the program runs on, as the classic version record describes it.

#include <cstdint>
#include <string>

namespace korvane {

inline constexpr std::uint32_t kPlatformWin9x = 1;
inline constexpr std::uint32_t kPlatformNtFamily = 2;

struct VersionRecord {
    std::uint32_t platformId = 0;
    std::uint32_t majorVersion = 0;
    std::uint32_t minorVersion = 0;
    std::uint32_t buildNumber = 0;
    // For display: the distribution's name and the kernel release.
    std::string systemName;
    std::string kernelRelease;
};

} // namespace korvane
