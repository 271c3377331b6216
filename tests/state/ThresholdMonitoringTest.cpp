#include "state/ThresholdMonitoring.h"

#include "platform/fake/VirtualScheduler.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace korvane {
namespace {

struct CountingAlerts : AlertBalloonHandle {
    int checks = 0;
    int hides = 0;
    void thresholdCheck() override { ++checks; }
    void hideAlertBalloon() override { ++hides; }
};

// Each request from the menu, the options dialog or the balloon, after a check that set
// the checks' pace: whether checks are due, when the next comes, and whether the
// balloon was hidden.
TEST(ThresholdMonitoringTest, EachRequestStartsPacesOrStopsTheChecks) {
    struct Case {
        std::string name;
        bool checkMark;
        std::function<void(ThresholdMonitoring&)> request;
        bool running;
        int nextCheck;
        int hides;
    };
    const Case cases[] = {
        {"menu: on", false, [](auto& m) { m.switchTo(true); }, true, 5000, 0},
        {"menu: off", true, [](auto& m) { m.switchTo(false); }, false, 1000, 1},
        {"follow, on", true, [](auto& m) { m.followCheckMark(); }, true, 1000, 0},
        {"follow, off", false, [](auto& m) { m.followCheckMark(); }, false, 1000, 1},
        {"restart, on", true, [](auto& m) { m.restartFromCheckMark(); }, true, 5000, 0},
        {"restart, off", false, [](auto& m) { m.restartFromCheckMark(); }, false, 5000, 1},
        {"stop", true, [](auto& m) { m.stop(); }, false, 1000, 0},
        {"balloon closed, on", true, [](auto& m) { m.pauseAfterClose(); }, true, 60000, 0},
        {"balloon closed, off", false, [](auto& m) { m.pauseAfterClose(); }, false, 60000, 0},
    };
    for (const Case& c : cases) {
        VirtualScheduler scheduler;
        MenuEntries entries;
        CountingAlerts alerts;
        ThresholdMonitoring monitoring(scheduler, entries, alerts);
        monitoring.checkAtPace();
        entries.setChecked(MenuEntry::mnuMonitor, c.checkMark);
        c.request(monitoring);
        EXPECT_EQ(monitoring.timer().enabled(), c.running) << c.name;
        EXPECT_EQ(monitoring.timer().interval(), c.nextCheck) << c.name;
        EXPECT_EQ(alerts.hides, c.hides) << c.name;
        EXPECT_EQ(monitoring.on(), entries.checked(MenuEntry::mnuMonitor)) << c.name;
    }
}

TEST(ThresholdMonitoringTest, TheTimerRunsTheBalloonsCheck) {
    VirtualScheduler scheduler;
    MenuEntries entries;
    CountingAlerts alerts;
    ThresholdMonitoring monitoring(scheduler, entries, alerts);
    monitoring.switchTo(true);
    EXPECT_TRUE(monitoring.on());
    scheduler.advance(4999);
    EXPECT_EQ(alerts.checks, 0);
    scheduler.advance(1);
    EXPECT_EQ(alerts.checks, 1);
}

} // namespace
} // namespace korvane
