/*
 * Each sample reads the interface counters, keeps the reading as previous_ and sums byte
 * differences over interfaces present in both readings, per second of monotonic time. Shares use
 * the summed link speeds when every matched interface reports one; otherwise they use the highest
 * rate this sampler has seen. A failed read clears previous_, so the next good read only primes.
 */
#include "metrics/NetworkRate.h"

#include "metrics/CounterRate.h"

#include <algorithm>
#include <utility>

namespace korvane {

namespace {
// Linear search by name; when names repeat, the first match wins.
const InterfaceCounters* findInterface(const NetworkSample& sample, const std::string& name) {
    const auto found =
        std::find_if(sample.interfaces.begin(), sample.interfaces.end(),
                     [&name](const InterfaceCounters& counters) { return counters.name == name; });
    return found == sample.interfaces.end() ? nullptr : &*found;
}
} // namespace

NetworkRate::NetworkRate(NetworkCounters& counters) : counters_(counters) {}

std::optional<NetworkRates> NetworkRate::sample() {
    auto current = counters_.read();
    if (!current) {
        previous_.reset();
        return std::nullopt;
    }
    // The swap happens before the time check, so a reading whose clock did not move forward still
    // becomes the base for the next sample.
    const auto previous = std::exchange(previous_, std::move(current));
    const auto& latest = *previous_;
    if (!previous || latest.monotonicNanoseconds <= previous->monotonicNanoseconds)
        return std::nullopt;

    // Summed as doubles: thousands of interfaces near their counters' top would wrap a
    // 64-bit sum.
    double received = 0, sent = 0, linkBitsPerSecond = 0;
    bool everyLinkKnown = true;
    for (const auto& now : latest.interfaces) {
        const auto* before = findInterface(*previous, now.name);
        if (!before)
            continue;
        received += static_cast<double>(counterDelta(before->receivedBytes, now.receivedBytes));
        sent += static_cast<double>(counterDelta(before->sentBytes, now.sentBytes));
        // Only interfaces matched in both readings take part. One matched interface without a
        // speed sends both shares to the highest-rate fallback.
        everyLinkKnown = everyLinkKnown && now.linkBitsPerSecond;
        linkBitsPerSecond += static_cast<double>(now.linkBitsPerSecond.value_or(0));
    }

    const double seconds =
        static_cast<double>(latest.monotonicNanoseconds - previous->monotonicNanoseconds) / 1e9;
    NetworkRates rates;
    rates.receivedPerSecond = received / seconds;
    rates.sentPerSecond = sent / seconds;
    highestReceived_ = std::max(highestReceived_, rates.receivedPerSecond);
    highestSent_ = std::max(highestSent_, rates.sentPerSecond);
    // With no matched interface the summed speed stays 0, so the fallback is taken too.
    if (everyLinkKnown && linkBitsPerSecond > 0) {
        // Link speeds are in bits per second. Example: one 100000000 bit/s link gives 12500000
        // bytes/s, so receiving 6250000 bytes/s shows 50.
        const double linkBytesPerSecond = linkBitsPerSecond / 8;
        rates.receivedPercent = shareOf(rates.receivedPerSecond, linkBytesPerSecond);
        rates.sentPercent = shareOf(rates.sentPerSecond, linkBytesPerSecond);
    } else {
        rates.receivedPercent = shareOf(rates.receivedPerSecond, highestReceived_);
        rates.sentPercent = shareOf(rates.sentPerSecond, highestSent_);
    }
    rates.interfaces = latest.interfaces;
    return rates;
}

} // namespace korvane
