/*
 * Reads /proc/meminfo into a MemoryStatus. Six named lines are collected, in bytes, and the
 * reading fails unless all six are present and MemTotal is non-zero. Swap stands for the page
 * file, and the commit limit for virtual memory.
 */
#include "platform/linux/LinuxMemoryStatus.h"

#include "core/Conversions.h"
#include "platform/linux/FileText.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>

namespace korvane {

namespace {
// kFieldCount doubles as the array size, and the order of the enumerators must match kFieldNames.
enum Field { MemTotal, MemAvailable, SwapTotal, SwapFree, CommitLimit, CommittedAs, kFieldCount };
constexpr std::array<std::string_view, kFieldCount> kFieldNames{
    "MemTotal", "MemAvailable", "SwapTotal", "SwapFree", "CommitLimit", "Committed_AS"};

} // namespace

LinuxMemoryStatus::LinuxMemoryStatus(std::filesystem::path root)
    : meminfo_(root / "proc/meminfo", KernelFileKind::Table) {}

std::optional<MemoryStatus> LinuxMemoryStatus::read() {
    const auto text = meminfo_.read();
    if (!text)
        return std::nullopt;
    std::array<std::optional<std::uint64_t>, kFieldCount> kibibytes;
    std::size_t position = 0;
    while (position < text->size()) {
        const auto line = nextLine(*text, position);
        const auto colon = line.find(':');
        // Names are matched exactly up to the colon. A line without a colon compares whole, but
        // the colon test below rejects it.
        const auto name = std::find(kFieldNames.begin(), kFieldNames.end(), line.substr(0, colon));
        unsigned long long value = 0;
        if (colon != std::string_view::npos && name != kFieldNames.end() &&
            std::sscanf(std::string(line.substr(colon + 1)).c_str(), "%llu", &value) == 1)
            kibibytes[static_cast<std::size_t>(name - kFieldNames.begin())] = value * 1024;
    }
    if (std::any_of(kibibytes.begin(), kibibytes.end(), [](const auto& v) { return !v; }) ||
        *kibibytes[MemTotal] == 0)
        return std::nullopt;

    MemoryStatus status;
    status.totalPhysical = *kibibytes[MemTotal];
    // Clamped so that the load below cannot go negative.
    status.availPhysical = std::min(*kibibytes[MemAvailable], status.totalPhysical);
    // For example, 16 GiB total with 4 GiB available gives 12/16 × 100 = 75.
    status.memoryLoad = static_cast<std::uint32_t>(
        roundHalfEven(static_cast<double>(status.totalPhysical - status.availPhysical) /
                      static_cast<double>(status.totalPhysical) * 100.0));
    status.totalPageFile = *kibibytes[SwapTotal];
    status.availPageFile = *kibibytes[SwapFree];
    status.totalVirtual = *kibibytes[CommitLimit];
    // The kernel may promise more than the limit (overcommit); none is left then.
    status.availVirtual =
        *kibibytes[CommitLimit] - std::min(*kibibytes[CommittedAs], *kibibytes[CommitLimit]);
    return status;
}

} // namespace korvane
