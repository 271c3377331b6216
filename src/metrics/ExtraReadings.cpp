#include "metrics/ExtraReadings.h"

#include "metrics/ItemUnits.h"

namespace korvane {

ExtraReadings::ExtraReadings(NetworkCounters& network, TemperatureSensor& temperature)
    : rate_(network), sensor_(temperature) {}

void ExtraReadings::refresh(bool network, bool temperature) {
    if (network)
        rates_ = rate_.sample();
    if (temperature)
        celsius_ = sensor_.read();
}

ExtraFigure ExtraReadings::figure(int extra) const {
    if (extra == kCpuTemperature) {
        if (!celsius_)
            return {std::nullopt, "n/a", 0};
        return {temperaturePercent(*celsius_), celsiusText(celsius_->celsius), celsius_->celsius};
    }
    if (!rates_)
        return {std::nullopt, "n/a", 0};
    const bool received = extra == kNetworkReceived;
    const double rate = received ? rates_->receivedPerSecond : rates_->sentPerSecond;
    return {received ? rates_->receivedPercent : rates_->sentPercent, rateText(rate), rate};
}

} // namespace korvane
