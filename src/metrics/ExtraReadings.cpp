/*
 * Owns one network and one disk sampler and refers to a sensor. refresh stores new results only
 * for the needs asked for, and figure turns the stored results into a bar share, a text and a raw
 * value. Results that are not refreshed stay as the previous refresh left them.
 */
#include "metrics/ExtraReadings.h"

#include "metrics/ItemUnits.h"

namespace korvane {

ExtraReadings::ExtraReadings(NetworkCounters& network, DiskCounters& disks,
                             TemperatureSensor& temperature)
    : rate_(network), diskRate_(disks), sensor_(temperature) {}

void ExtraReadings::refresh(ExtraNeeds needs) {
    // Skipping the network in a refresh leaves the sampler's previous reading older, so the next
    // rate spans the longer interval.
    if (needs.network)
        rates_ = rate_.sample();
    if (needs.disks)
        diskRates_ = diskRate_.sample();
    if (needs.temperature)
        celsius_ = sensor_.read();
}

ExtraFigure ExtraReadings::figure(int extra) const {
    if (extra == kCpuTemperature) {
        if (!celsius_)
            return {std::nullopt, "n/a", 0};
        return {temperaturePercent(*celsius_), celsiusText(celsius_->celsius), celsius_->celsius};
    }
    if (extra == kDiskRead || extra == kDiskWritten) {
        if (!diskRates_)
            return {std::nullopt, "n/a", 0};
        const bool read = extra == kDiskRead;
        const double rate = read ? diskRates_->readPerSecond : diskRates_->writtenPerSecond;
        return {read ? diskRates_->readPercent : diskRates_->writtenPercent, rateText(rate), rate};
    }
    // Any other extra falls through to the network rates: only kNetworkReceived picks received,
    // and every other value picks sent.
    if (!rates_)
        return {std::nullopt, "n/a", 0};
    const bool received = extra == kNetworkReceived;
    const double rate = received ? rates_->receivedPerSecond : rates_->sentPerSecond;
    return {received ? rates_->receivedPercent : rates_->sentPercent, rateText(rate), rate};
}

} // namespace korvane
