#pragma once
// What rates between two readings of byte counters share: how far a counter moved, and
// a rate's share of a full rate.

#include "metrics/MetricFigures.h"

#include <cstdint>

namespace korvane {

// A counter below 2^32 that went down wrapped at 32 bits; a larger one was reset.
std::uint64_t counterDelta(std::uint64_t before, std::uint64_t now);
// The rate as a per cent of `full`, at most 100; 0 while nothing is full.
Figure shareOf(double rate, double full);

} // namespace korvane
