/*
 * Builds the title and message of each monitor-window balloon from readings handed in, and the
 * two-minute history chart shown under a balloon. A missing reading gives no balloon rather than a
 * blank one. Numbers go through formatNumber patterns, and lines are joined with kLineBreak. The
 * network and disk balloons share one template, which lists each device's total through a pointer
 * to the member chosen by the caller.
 */
#include "monitor/ItemBalloons.h"

#include "core/NumberFormat.h"
#include "items/MonitoredItems.h"
#include "metrics/ItemUnits.h"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {
// Hours are not wrapped: 3725 s gives "1:02:05", and 90000 s gives "25:00:00".
std::string duration(std::int32_t seconds) {
    return formatNumber(seconds / 3600, "#0") + ":" + formatNumber(seconds % 3600 / 60, "00") +
           ":" + formatNumber(seconds % 60, "00");
}

// Both figures are written with thousands separators and no decimals; the total and its unit go on
// the second line.
std::string usedOfTotal(double used, double total, std::string_view unit) {
    return formatNumber(used, "###,##0") + " of" + std::string(kLineBreak) +
           formatNumber(total, "###,##0") + std::string(unit);
}
} // namespace

BalloonText cpuBalloon(const std::string& processor, std::optional<ProcessCounts> counts) {
    std::string message = processor;
    // Counts that are both zero are treated like absent counts, so only the processor line is
    // shown.
    if (counts && (counts->processes > 0 || counts->threads > 0))
        message.append(kLineBreak)
            .append(formatNumber(counts->processes, "#,##0"))
            .append(" active processes")
            .append(kLineBreak)
            .append(formatNumber(counts->threads, "#,##0"))
            .append(" active threads");
    return {"CPU Activity", message};
}

BalloonText memoryBalloon(std::string title, int figure, double totalBytes) {
    // Bytes become MB by dividing by 1048576: figure 50 with 8589934592 bytes gives "4,096 of" and
    // then "8,192 MB".
    const double total = totalBytes / 1048576;
    return {std::move(title), usedOfTotal(figure / 100.0 * total, total, " MB")};
}

std::optional<BalloonText> batteryBalloon(const SystemPowerStatus& power) {
    // A lifetime of zero or below gives no balloon; the full-charge part is added only when that
    // lifetime is above zero.
    if (power.batteryLifeTime < 1)
        return std::nullopt;
    std::string message = duration(power.batteryLifeTime) + " remaining";
    if (power.batteryFullLifeTime > 0)
        message.append(" of")
            .append(kLineBreak)
            .append(duration(power.batteryFullLifeTime))
            .append(" full-charge")
            .append(kLineBreak)
            .append("(approximately) available");
    return BalloonText{"Battery Status", message};
}

std::optional<BalloonText> driveBalloon(std::string_view drive, std::optional<DiskBytes> bytes) {
    if (!bytes)
        return std::nullopt;
    constexpr double kGigabyte = 1073741824;
    // Used space is the total less the bytes free to the caller, and both are shown in units of
    // 1073741824 bytes.
    const double used = static_cast<double>(bytes->total - bytes->freeToCaller);
    return BalloonText{std::string(drive) + "  Drive",
                       usedOfTotal(used / kGigabyte, bytes->total / kGigabyte, " GB")};
}

namespace {
// One line a device with its total ("eth0: 3.0 MB received"); `none` without a device.
template <typename Device>
BalloonText totalsBalloon(std::string title, const std::vector<Device>& devices,
                          std::uint64_t Device::*bytes, std::string_view counted,
                          std::string_view none) {
    std::string message;
    for (const Device& device : devices) {
        // The separator goes only between devices, so there is no leading break.
        if (!message.empty())
            message += kLineBreak;
        message += device.name + ": " + byteText(device.*bytes) + " " + std::string(counted);
    }
    // With no device listed, the `none` text stands in as the message.
    return BalloonText{std::move(title), message.empty() ? std::string(none) : message};
}
} // namespace

std::optional<BalloonText> networkBalloon(std::string title,
                                          const std::optional<NetworkRates>& rates, bool received) {
    if (!rates)
        return std::nullopt;
    return totalsBalloon(std::move(title), rates->interfaces,
                         received ? &InterfaceCounters::receivedBytes
                                  : &InterfaceCounters::sentBytes,
                         received ? "received" : "sent", "No network connection is up");
}

std::optional<BalloonText> diskBalloon(std::string title, const std::optional<DiskRates>& rates,
                                       bool read) {
    if (!rates)
        return std::nullopt;
    return totalsBalloon(std::move(title), rates->disks,
                         read ? &DiskTotals::readBytes : &DiskTotals::writtenBytes,
                         read ? "read" : "written", "No physical disk found");
}

std::optional<BalloonText> temperatureBalloon(const std::optional<TemperatureReading>& reading) {
    if (!reading)
        return std::nullopt;
    std::string message = "Sensor: " + reading->sensor;
    if (reading->high)
        message.append(kLineBreak).append("High: ").append(celsiusText(*reading->high));
    if (reading->critical)
        message.append(kLineBreak).append("Critical: ").append(celsiusText(*reading->critical));
    return BalloonText{"CPU Temperature", message};
}

std::optional<BalloonChart> historyChart(const std::vector<HistoryPoint>& points,
                                         std::int64_t nowMs, std::int32_t spanMs,
                                         BarColours colours,
                                         const std::function<std::string(double)>& valueText,
                                         ChartScale scale) {
    if (points.empty())
        return std::nullopt;
    // Only the span and the colours are set here; the ages, shares and per cents grow one entry
    // per point, and the caption is written after the loop.
    BalloonChart chart{{}, {}, {}, spanMs, colours, {}};
    const auto [lowest, highest] = std::minmax_element(
        points.begin(), points.end(),
        [](const HistoryPoint& a, const HistoryPoint& b) { return a.value < b.value; });
    // Under the Peak scale, values 2, 5 and 10 give heights 20, 50 and 100. A peak of zero or
    // below gives heights of 0 and avoids dividing by it.
    const float peak = highest->value;
    for (const HistoryPoint& point : points) {
        // A point stamped after `nowMs` gets age 0 rather than a negative age.
        chart.agesMs.push_back(
            static_cast<std::int32_t>(std::max<std::int64_t>(0, nowMs - point.atMs)));
        // Shares always keep the bar's per cent, so the colours follow it under either scale.
        chart.shares.push_back(point.percent);
        chart.percents.push_back(
            scale == ChartScale::Percent ? point.percent
            : peak > 0 ? static_cast<std::int16_t>(std::lround(point.value / peak * 100))
                       : std::int16_t{0});
    }
    // The highest value is called "peak" under the Peak scale and "max" under the Percent scale.
    chart.caption = "Last 2 minutes: min " + valueText(lowest->value) +
                    (scale == ChartScale::Peak ? ", peak " : ", max ") + valueText(peak);
    return chart;
}

} // namespace korvane
