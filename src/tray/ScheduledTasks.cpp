#include "tray/ScheduledTasks.h"

namespace korvane {

namespace {
// Midnights from the stored date to now; a missing or unreadable date takes the default.
// Counted wide, so a date too far back for 16 bits is simply long ago and due.
long daysSince(Settings& settings, const SettingKey& key, DateValue defaultDate, DateValue now) {
    DateValue stored = defaultDate;
    settings.assignDate(key, stored, isoDateText(defaultDate));
    return dateDiffDays(stored, now);
}
} // namespace

bool startupSyncDue(Settings& settings, bool syncAtStart, bool syncRequested,
                    std::int16_t autoSyncDays, DateValue now) {
    if (!syncAtStart)
        return false;
    if (syncRequested)
        return true;
    return daysSince(settings, keys::PreviousAutoSync, addDays(now, -autoSyncDays), now) >=
           autoSyncDays;
}

bool dailyUpdateCheckDue(Settings& settings, DateValue now) {
    const DateParts today = splitDate(now);
    const DateValue yearAgo =
        makeDate(today.year - 1, today.month, today.day, today.hour, today.minute, today.second);
    return daysSince(settings, keys::UpdateCheckLast, yearAgo, now) != 0;
}

void recordUpdateCheck(Settings& settings, DateValue now) {
    settings.writeDate(keys::UpdateCheckLast, now);
}

} // namespace korvane
