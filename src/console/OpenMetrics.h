#pragma once
// The monitored figures in the OpenMetrics text format, for Prometheus and node_exporter's
// textfile collector: one gauge family per item with its unit in the name, drives
// labelled with their letter and mount point, the last clock measurement when one is
// recorded, and "# EOF" at the end.

#include "console/StatusReport.h"
#include "settings/Settings.h"

#include <optional>
#include <string>
#include <vector>

namespace korvane {

struct ClockMeasurement {
    double unixSeconds = 0;   // when it was taken
    double offsetSeconds = 0; // the server's time minus the computer's
    std::string server;       // the servers that agreed, joined by ", "
    // The servers that gave a usable answer and those of them that agreed; unknown for a
    // measurement recorded before they were counted.
    std::optional<int> sources;
    std::optional<int> agreeing;
};

// The measurement the last synchronisation recorded, if any.
std::optional<ClockMeasurement> recordedClockMeasurement(Settings& settings);

std::string openMetricsText(const std::vector<StatusFigure>& figures,
                            const std::optional<ClockMeasurement>& measurement);

} // namespace korvane
