#pragma once
// The texts of the options dialog's read-only system page.

#include "platform/VersionRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvane {

// A description with "@" breaks before it, the speed indented by five spaces.
std::string processorText(std::string_view description);
std::string screenText(int widthPixels, int heightPixels);
// The distribution's name, and below it the kernel release.
std::string systemText(const std::optional<VersionRecord>& version);
std::string megabytesText(double bytes);
std::string gigabytesText(double bytes);
// A drive's size after the drive rows were rebuilt.
std::string bytesText(std::uint64_t bytes);
std::string driveSizeCaption(char letter);

} // namespace korvane
