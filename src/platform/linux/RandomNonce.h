#pragma once
// Unpredictable 64-bit values from the kernel's random source.

#include <cstdint>

namespace korvane {

std::uint64_t randomNonce();

} // namespace korvane
