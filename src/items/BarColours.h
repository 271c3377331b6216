#pragma once
// The colour run of a figure's bar, which the monitor window and the options dialog's
// live bars share.

#include <cstdint>

namespace korvane {

// Colours as the classic 0x00BBGGRR numbers.
struct BarColours {
    std::uint32_t start = 0;
    std::uint32_t end = 0;

    bool operator==(const BarColours&) const = default;
};

} // namespace korvane
