#pragma once
// The texts of the balloons about the monitor window's items. Lines are joined by
// CR LF.

#include "metrics/DiskRate.h"
#include "metrics/ItemHistory.h"
#include "metrics/NetworkRate.h"
#include "monitor/BalloonView.h"
#include "platform/DiskSpace.h"
#include "platform/PowerStatus.h"
#include "platform/ProcessTable.h"
#include "platform/TemperatureSensor.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace korvane {

struct BalloonText {
    std::string title;
    std::string message;

    bool operator==(const BalloonText&) const = default;
};

// The processor, then the process and thread counts when either is above 0.
BalloonText cpuBalloon(const std::string& processor, std::optional<ProcessCounts> counts);
// "used of", total " MB": total from bytes, used as `figure` per cent of it.
BalloonText memoryBalloon(std::string title, int figure, double totalBytes);
// Time left and of a full charge; empty when less than a second is left.
std::optional<BalloonText> batteryBalloon(const SystemPowerStatus& power);
// `drive` is "C:" or another letter and colon; empty when the drive cannot be read.
std::optional<BalloonText> driveBalloon(std::string_view drive, std::optional<DiskBytes> bytes);
// The interfaces counted with their totals received (or sent); empty before the
// first rate.
std::optional<BalloonText> networkBalloon(std::string title,
                                          const std::optional<NetworkRates>& rates, bool received);
// The physical disks with their totals read (or written); empty before the first rate.
std::optional<BalloonText> diskBalloon(std::string title, const std::optional<DiskRates>& rates,
                                       bool read);
// The sensor with its high and critical marks; empty when it cannot be read.
std::optional<BalloonText> temperatureBalloon(const std::optional<TemperatureReading>& reading);
// How a chart's heights are found: from the bar's per cent, or (for rates, whose bar
// share may stay near 0) from the value against the span's largest.
enum class ChartScale { Percent, Peak };

// The chart of the last points, the span's lowest and highest values written by
// `valueText` (the highest as the "peak" the chart is scaled to); its colours follow the
// bar's share whatever the scale. Empty without a point.
// The points are those of the last `spanMs` before `nowMs`.
std::optional<BalloonChart> historyChart(const std::vector<HistoryPoint>& points,
                                         std::int64_t nowMs, std::int32_t spanMs,
                                         BarColours colours,
                                         const std::function<std::string(double)>& valueText,
                                         ChartScale scale = ChartScale::Percent);

} // namespace korvane
