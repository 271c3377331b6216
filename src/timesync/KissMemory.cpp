/*
 * Keeps one entry per server name in lower case, so names differing only in letter case share it;
 * refusal reads the entry against monotonic nanoseconds and chosenAnew drops it.
 */
#include "timesync/KissMemory.h"

#include "core/Conversions.h"

#include <algorithm>

namespace korvane {

namespace {
constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
} // namespace

std::optional<NotAsked> KissMemory::refusal(std::string_view server, std::int64_t now) const {
    const auto found = kisses_.find(toLowerAscii(server));
    if (found == kisses_.end())
        return std::nullopt;
    const Kiss& kiss = found->second;
    if (kiss.refused)
        return NotAsked{std::string(server), kiss.code, 0};
    if (now >= kiss.askAgainAt)
        return std::nullopt;
    // Whole seconds, rounded up, so that a wait about to end never reads 0.
    const auto left = (kiss.askAgainAt - now + kNanosecondsPerSecond - 1) / kNanosecondsPerSecond;
    return NotAsked{std::string(server), kiss.code, static_cast<int>(left)};
}

void KissMemory::heard(std::string_view server, std::string_view code, std::int64_t now) {
    const bool refused = code == "DENY" || code == "RSTR";
    if (!refused && code != "RATE")
        return;
    Kiss& kiss = kisses_[toLowerAscii(server)];
    // Once DENY or RSTR is stored, later codes of any kind leave the entry as it is; only
    // chosenAnew clears it.
    if (kiss.refused)
        return;
    kiss.code = std::string(code);
    kiss.refused = refused;
    // The wait doubles before it is used: the first RATE turns 10 into 20 s, the next into 40, up
    // to 86,400.
    kiss.waitSeconds = std::min(kiss.waitSeconds * 2, kLongestWaitSeconds);
    kiss.askAgainAt = now + kiss.waitSeconds * kNanosecondsPerSecond;
}

void KissMemory::chosenAnew(std::string_view server) {
    kisses_.erase(toLowerAscii(server));
}

} // namespace korvane
