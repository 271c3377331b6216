#pragma once
// When this program was made: a computer's clock that reads earlier is certainly wrong.

#include <cstdint>

namespace korvane {

// Seconds since 1970-01-01 00:00:00 UTC.
std::int64_t buildTimeUnixSeconds();

} // namespace korvane
