#include "timesync/SyncRecord.h"

#include "core/Conversions.h"

#include <cmath>

namespace korvane {

void SyncRecord::measured(const SourceMeasurement& measurement) {
    const auto& servers = directory_.Servers();
    const int position = measurement.source.position;
    if (position >= 0 && position < static_cast<int>(servers.size())) {
        TimeServer& server = *servers[position];
        server.SetSntpSupported(true);
        server.SetStratum(measurement.reply.stratum);
        if (server.RoundTrip() <= 0)
            server.SetRoundTrip(static_cast<int>(std::lround(measurement.reply.roundTripMs)));
        server.SetEnabled(true);
    }
    settings_.writeText(keys::LastSyncTime, std::to_string(clock_.utcMicroseconds() / 1'000'000));
    settings_.writeText(keys::LastSyncOffset, shortestText(measurement.reply.offsetSeconds));
    settings_.writeText(keys::LastSyncServer, directory_.ChosenHost());
}

void SyncRecord::ended(const SyncOutcome& outcome) {
    if (synchronised(outcome))
        settings_.writeDate(keys::PreviousAutoSync, clock_.localNow());
}

} // namespace korvane
