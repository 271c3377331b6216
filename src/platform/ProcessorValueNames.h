#pragma once
// Where the system keeps the description of its first processor.

#include <string_view>

namespace korvane {

inline constexpr std::string_view kCentralProcessorKey =
    "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";
inline constexpr std::string_view kProcessorNameValue = "ProcessorNameString";
inline constexpr std::string_view kVendorValue = "VendorIdentifier";
inline constexpr std::string_view kMegahertzValue = "~MHz";

} // namespace korvane
