/*
 * Checks the calendar-day rules for start-up work: whether a time sync is due from the stored last
 * sync, the start-up option, a command-line request and a period in days, and whether the daily
 * update check is due. A missing or unreadable stored date counts as never. Each case gets its own
 * settings in memory.
 */
#include "tray/ScheduledTasks.h"
#include "platform/fake/MemorySettingsStore.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(StartupSync, FollowsCalendarDays) {
    const DateValue now = makeDate(2026, 12, 13, 9, 0, 0);
    struct Case {
        const char* stored; // nullptr: no value
        bool syncAtStart, syncRequested;
        bool expected;
    };
    const Case cases[] = {
        {nullptr, false, true, false},               // option off: "/sync" ignored
        {"2026-12-13T08:00:00", true, true, true},   // "/sync" forces a run
        {nullptr, true, false, true},                // never synchronised
        {"2026-12-07T09:00:00", true, false, false}, // six days ago
        {"2026-12-06T23:59:00", true, false, true},  // seven calendar days, under 7 x 24 h
        {"2027-01-05T09:00:00", true, false, false}, // in the future
        {"garbage", true, false, true},              // unreadable counts as missing
        {"1900-01-01T00:00:00", true, false, true},  // very long ago
    };
    for (const auto& c : cases) {
        MemorySettingsStore store;
        Settings settings(store);
        if (c.stored)
            settings.writeText(keys::PreviousAutoSync, c.stored);
        // The period is 7 days and is counted by date, not elapsed time, which is why the 23:59
        // case, 6 days and 9 hours back, is due.
        EXPECT_EQ(startupSyncDue(settings, c.syncAtStart, c.syncRequested, 7, now), c.expected)
            << (c.stored ? c.stored : "(none)");
    }
}

TEST(DailyUpdateCheck, RunsOncePerCalendarDay) {
    const DateValue now = makeDate(2026, 12, 14, 0, 1, 0);
    struct Case {
        const char* stored;
        bool expected;
    };
    for (const Case& c : {Case{nullptr, true}, Case{"2026-12-13T23:59:00", true},
                          Case{"2026-12-14T00:00:30", false}, Case{"not a date", true}}) {
        MemorySettingsStore store;
        Settings settings(store);
        if (c.stored)
            settings.writeText(keys::UpdateCheckLast, c.stored);
        EXPECT_EQ(dailyUpdateCheckDue(settings, now), c.expected) << (c.stored ? c.stored : "-");
    }
    MemorySettingsStore store;
    Settings settings(store);
    // recordUpdateCheck stores now, after which the same day is no longer due.
    recordUpdateCheck(settings, now);
    EXPECT_FALSE(dailyUpdateCheckDue(settings, now));
}

} // namespace
} // namespace korvane
