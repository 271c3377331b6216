/*
 * Draws 64 random bits from getrandom, and falls back to combining two std::random_device draws.
 */
#include "platform/linux/RandomNonce.h"

#include <random>
#include <sys/random.h>

namespace korvane {

std::uint64_t randomNonce() {
    std::uint64_t value = 0;
    // A short read also takes the fallback.
    if (getrandom(&value, sizeof value, 0) == static_cast<ssize_t>(sizeof value))
        return value;
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

} // namespace korvane
