/*
 * Turns a synchronisation engine's reports into stored results. learnt updates the directory
 * record at the measurement's position, and keep writes the five LastSync settings. measured joins
 * both for a single reply. ended does the same for every agreeing source, then stamps
 * PreviousAutoSync when the outcome counts as synchronised.
 */
#include "timesync/SyncRecord.h"

#include "core/Conversions.h"

#include <cmath>

namespace korvane {

// A position below zero or past the last record changes nothing, neither the record nor any
// setting.
void SyncRecord::learnt(const SourceMeasurement& measurement) {
    const auto& servers = directory_.Servers();
    const int position = measurement.source.position;
    if (position < 0 || position >= static_cast<int>(servers.size()))
        return;
    TimeServer& server = *servers[position];
    server.SetSntpSupported(true);
    server.SetStratum(measurement.reply.stratum);
    // The round trip is kept only while none is recorded (zero or less), so a first reply of 23.6
    // ms stores 24 and later replies leave it.
    if (server.RoundTrip() <= 0)
        server.SetRoundTrip(static_cast<int>(std::lround(measurement.reply.roundTripMs)));
    server.SetEnabled(true);
}

void SyncRecord::keep(double offsetSeconds, std::string_view servers, std::size_t sources,
                      std::size_t agreeing) {
    settings_.writeText(keys::LastSyncTime, std::to_string(clock_.utcMicroseconds() / 1'000'000));
    settings_.writeText(keys::LastSyncOffset, shortestText(offsetSeconds));
    settings_.writeText(keys::LastSyncServer, servers);
    settings_.writeText(keys::LastSyncSources, std::to_string(sources));
    settings_.writeText(keys::LastSyncAgreeing, std::to_string(agreeing));
}

void SyncRecord::measured(const SourceMeasurement& measurement) {
    learnt(measurement);
    keep(measurement.reply.offsetSeconds, directory_.ChosenHost(), 1, 1);
}

void SyncRecord::ended(const SyncOutcome& outcome) {
    if (const auto* agreed = std::get_if<Agreed>(&outcome); agreed && answered(outcome)) {
        const Agreement& agreement = agreed->agreement;
        std::string servers;
        for (const SourceMeasurement& each : agreement.agreeing) {
            learnt(each);
            // Hosts are joined in agreement order, so hosts a then b give "a, b".
            servers += (servers.empty() ? "" : ", ") + each.source.server;
        }
        keep(agreement.offsetSeconds, servers, agreement.answered, agreement.agreeing.size());
    }
    // This test is separate from the agreement branch above, so it runs whether or not anything
    // was kept.
    if (synchronised(outcome))
        settings_.writeDate(keys::PreviousAutoSync, clock_.localNow());
}

} // namespace korvane
