#pragma once
// The two jobs decided once per start: the automatic clock synchronisation and the
// daily update check. Days are calendar days (midnights passed).

#include "settings/Settings.h"

namespace korvane {

// Whether a synchronisation run starts now: synchronisation at start must be on; then
// "/sync" on the command line, or `AutoSyncDays` days since `PreviousAutoSync`. A
// stored date that cannot be read counts as missing, so the run happens instead of
// never again.
bool startupSyncDue(Settings& settings, bool syncAtStart, bool syncRequested,
                    std::int16_t autoSyncDays, DateValue now);

// Whether the daily update check runs now (not yet today). When it does, the caller
// starts the check and then calls recordUpdateCheck.
bool dailyUpdateCheckDue(Settings& settings, DateValue now);
void recordUpdateCheck(Settings& settings, DateValue now);

} // namespace korvane
