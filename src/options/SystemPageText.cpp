/*
 * Turns readings of the machine into the texts of the System page: processor, screen, system
 * version, and sizes in MB, GB or bytes.
 */
#include "options/SystemPageText.h"

#include "core/NumberFormat.h"

namespace korvane {

namespace {
// Binary units: 2^20 and 2^30 bytes.
constexpr double kMegabyte = 1048576;
constexpr double kGigabyte = 1073741824;
} // namespace

std::string processorText(std::string_view description) {
    // "CPU @ 3.00GHz" becomes "CPU " and, on a second line indented five spaces, "@ 3.00GHz".
    const auto at = description.find('@');
    if (at == std::string_view::npos)
        return std::string(description);
    return std::string(description.substr(0, at)) + "\n     " + std::string(description.substr(at));
}

std::string screenText(int widthPixels, int heightPixels) {
    return std::to_string(widthPixels) + " x " + std::to_string(heightPixels);
}

std::string systemText(const std::optional<VersionRecord>& version) {
    // No version record gives an empty text.
    if (!version)
        return "";
    return version->systemName + "\nKernel " + version->kernelRelease;
}

std::string megabytesText(double bytes) {
    return formatNumber(bytes / kMegabyte, "###,##0") + " MB";
}

std::string gigabytesText(double bytes) {
    // 3221225472 bytes / 1073741824 = 3, shown through "###,##0" with " GB" after it.
    return formatNumber(bytes / kGigabyte, "###,##0") + " GB";
}

std::string bytesText(std::uint64_t bytes) {
    return formatNumber(static_cast<double>(bytes), "###,###,###,##0") + " bytes";
}

std::string driveSizeCaption(char letter) {
    return std::string(1, letter) + ": drive disk size:";
}

} // namespace korvane
