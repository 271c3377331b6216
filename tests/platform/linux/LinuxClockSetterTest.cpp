/*
 * Checks timedatedOutcome, which maps the D-Bus error name and message from timedated to a
 * ClockSetResult. No error name gives Set, the automatic-sync error gives KeptBySystem, and the
 * authorization and access errors give Failed. Every case keeps the message as the reason.
 */
#include "platform/linux/LinuxClockSetter.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Only the reading of timedated's answers: these tests never set the clock.
TEST(LinuxClockSetter, ReadsTimedatedsAnswers) {
    using Outcome = ClockSetResult::Outcome;
    struct Case {
        const char* name;
        const char* message;
        Outcome outcome;
    };
    const Case cases[] = {
        {"", "", Outcome::Set},
        {"org.freedesktop.timedate1.AutomaticTimeSyncEnabled",
         "Automatic time synchronization is enabled", Outcome::KeptBySystem},
        {"org.freedesktop.DBus.Error.InteractiveAuthorizationRequired",
         "Interactive authentication required.", Outcome::Failed},
        {"org.freedesktop.DBus.Error.AccessDenied", "Access denied", Outcome::Failed},
    };
    for (const auto& c : cases) {
        const auto result = timedatedOutcome(c.name, c.message);
        EXPECT_EQ(result.outcome, c.outcome) << c.name;
        EXPECT_EQ(result.reason, c.message);
    }
}

} // namespace
} // namespace korvane
