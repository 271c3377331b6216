#pragma once
// Keeps what synchronisations learn: the last measurement for the metrics of `--status
// --openmetrics`, what the directory's record of the server learnt, and the date of the
// last run that set the clock, from which the next automatic one is counted. The window
// and the console pass their engine's reports through it.

#include "platform/Clock.h"
#include "settings/Settings.h"
#include "timesync/SyncOutcome.h"
#include "timesync/TimeSync.h"

namespace korvane {

class SyncRecord {
public:
    SyncRecord(Settings& settings, TimeSync& directory, const Clock& clock)
        : settings_(settings), directory_(directory), clock_(clock) {}

    // LastSyncTime, LastSyncOffset, LastSyncServer, and the server's record.
    void measured(const SourceMeasurement& measurement);
    // PreviousAutoSync, after a run that set the clock or found it kept by the system.
    void ended(const SyncOutcome& outcome);

private:
    Settings& settings_;
    TimeSync& directory_;
    const Clock& clock_;
};

} // namespace korvane
