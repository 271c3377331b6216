#pragma once
// The monitored figures in the OpenMetrics text format, for Prometheus and node_exporter's
// textfile collector: one gauge family per item with its unit in the name, drives
// labelled with their letter and mount point, the byte counters of each network
// interface and disk, the last clock measurement when one is recorded, and "# EOF" at
// the end.

#include "console/StatusReport.h"
#include "platform/DiskCounters.h"
#include "platform/NetworkCounters.h"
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

// The counters' latest reading; empty when they cannot be read.
struct DeviceTotals {
    std::optional<NetworkSample> network;
    std::optional<DiskSample> disks;
};

// Counters are declared under their full "_total" name, as the text format that
// node_exporter's textfile collector reads wants them; one series per device, since a
// sum would fall when a device goes, which `rate()` takes for a reset.
std::string openMetricsText(const std::vector<StatusFigure>& figures, const DeviceTotals& totals,
                            const std::optional<ClockMeasurement>& measurement);

} // namespace korvane
