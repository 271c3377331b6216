#pragma once
// Keeps what synchronisations learn: the last measurement for the metrics of `--status
// --openmetrics`, what the directory's record of the server learnt, and the date of the
// last run that set the clock, from which the next automatic one is counted. The window
// and the console pass their engine's reports through it.

#include "platform/Clock.h"
#include "settings/Settings.h"
#include "timesync/SyncOutcome.h"
#include "timesync/TimeSync.h"

#include <cstddef>
#include <string_view>

namespace korvane {

class SyncRecord {
public:
    SyncRecord(Settings& settings, TimeSync& directory, const Clock& clock)
        : settings_(settings), directory_(directory), clock_(clock) {}

    // One server's answer: LastSyncTime, LastSyncOffset, LastSyncServer, one source
    // agreeing, and the server's record.
    void measured(const SourceMeasurement& measurement);
    // After an agreement, the same for the agreeing servers (joined by ", ") and their
    // median; PreviousAutoSync after a run that set the clock or found it kept by the
    // system. A run without agreement keeps nothing.
    void ended(const SyncOutcome& outcome);

private:
    // What the directory's record of the server learns.
    void learnt(const SourceMeasurement& measurement);
    void keep(double offsetSeconds, std::string_view servers, std::size_t sources,
              std::size_t agreeing);

    Settings& settings_;
    TimeSync& directory_;
    const Clock& clock_;
};

} // namespace korvane
