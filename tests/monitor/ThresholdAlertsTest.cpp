/*
 * Drives ThresholdAlerts through the shared tray fixture. load() builds the alerts and routes the
 * menu's check and hide hooks to them, then menu.load starts the timer that the virtual scheduler
 * fires. Tests change settings and fake readings between scheduler advances, then inspect the
 * recorded balloon. Its message joins one line per figure beyond its level with CRLF, and
 * percentage lines are 30 characters wide.
 */
#include "monitor/ThresholdAlerts.h"
#include "items/MonitoredItems.h"
#include "monitor/TrayWindowsFixture.h"
#include "platform/fake/FakeClock.h"

namespace korvane {
namespace {

class ThresholdAlertsTest : public TrayWindowsTest {
protected:
    std::unique_ptr<ThresholdAlerts> alerts;

    ThresholdAlertsTest() {
        // Monitoring is on, with a CPU level of 50 against a steady 73%, so CPU violates from the
        // first check unless a test changes either value.
        settings.writeBoolean(keys::MonitorLevels, true);
        settings.writeInteger(keys::LevelCPU, 50);
        steadyCounters.percent = 73;
    }
    void load() {
        // The menu's timer reaches the alerts only through these hooks on the shared
        // HookedWindows.
        alerts = std::make_unique<ThresholdAlerts>(balloons, context());
        windows.check = [this] { alerts->check(); };
        windows.hideAlert = [this] { alerts->HideBalloon(); };
        menu.load(false);
    }
    // Up to the first check, five seconds after the start.
    void start() {
        load();
        scheduler.advance(5000);
    }
    const BalloonContent* balloon() const {
        // Yields the content only when exactly one balloon is shown, so a stale second balloon
        // makes the expectations fail.
        return balloons.shown.size() == 1 ? &balloons.shown.begin()->second : nullptr;
    }
    std::string message() const { return balloon() ? balloon()->message : "(none)"; }
};

const std::string kCpu73 = "CPU activity ............. 73%";

TEST_F(ThresholdAlertsTest, FirstCheckAfterFiveSecondsShowsOneLineAtTheIcon) {
    load();
    // The first check falls at exactly 5000 ms: after 4999 ms nothing is shown, and one more
    // millisecond shows the balloon.
    scheduler.advance(4999);
    EXPECT_TRUE(balloons.shown.empty());
    scheduler.advance(1);
    ASSERT_NE(balloon(), nullptr);
    EXPECT_EQ(balloon()->message, kCpu73);
    EXPECT_EQ(kCpu73.size(), 30u);
    EXPECT_EQ(balloon()->title, "Computer Threshold Violations");
    EXPECT_EQ(balloon()->icon, 0);
    EXPECT_TRUE(balloon()->closeButton);
    // The tip is 7 pixels right of the icon's left edge at 1200, on the panel's top row 1000 (the
    // work area ends at 999), scaled by 15 twips per pixel.
    EXPECT_EQ(balloon()->tip, (TwipsPoint{(1200 + 7) * 15, 1000 * 15}));
    // After the first check the timer repeats every 1000 ms.
    EXPECT_EQ(menu.Timer1().interval(), 1000);
}

TEST_F(ThresholdAlertsTest, TheSameViolationChangesItsFigureInPlace) {
    start();
    const std::int16_t id = alerts->balloonId();
    // A changed figure for the same item keeps the balloon id and hides nothing.
    steadyCounters.percent = 75;
    scheduler.advance(1000);
    EXPECT_EQ(alerts->balloonId(), id);
    EXPECT_EQ(message(), "CPU activity ............. 75%");
    EXPECT_EQ(balloons.hides, 0);
}

TEST_F(ThresholdAlertsTest, ASecondViolationReplacesTheBalloonAtOnce) {
    settings.writeInteger(keys::LevelPhysMem, 30);
    memory.wide->memoryLoad = 20;
    start();
    const std::int16_t first = alerts->balloonId();
    // Memory moving from 20% to 100% against a level of 30 adds a second violation. The balloon is
    // hidden once and shown again under a new id.
    memory.wide->memoryLoad = 100;
    scheduler.advance(1000);
    EXPECT_NE(alerts->balloonId(), first);
    EXPECT_EQ(balloons.hides, 1);
    EXPECT_EQ(message(), kCpu73 + "\r\nPhysical memory usage ... 100%");
    EXPECT_EQ(menu.Timer1().interval(), 1000);
}

// An alert about the CPU names the busiest programs under its line, from the second
// check on; one about memory the largest.
TEST_F(ThresholdAlertsTest, CpuAndMemoryAlertsNameWhoUsesTheComputer) {
    // TopProcesses gets its own clock and the fixture's process table. It reaches the alerts
    // through a copy of context() whose top pointer is set.
    FakeClock clock(scheduler, 45000);
    TopProcesses top(processes, clock);
    settings.writeInteger(keys::LevelPhysMem, 30);
    processes.table = ProcessUsages{1000, {{7, "spin", 100, 500ull << 20}}};
    alerts = std::make_unique<ThresholdAlerts>(balloons, [&] {
        TrayContext withTop = context();
        withTop.top = &top;
        return withTop;
    }());
    windows.check = [this] { alerts->check(); };
    windows.hideAlert = [this] { alerts->HideBalloon(); };
    menu.load(false);
    scheduler.advance(5000);
    // The memory line shows the fixture's 40% and names spin as largest: 500 << 20 bytes is 500
    // MB.
    EXPECT_EQ(message(), kCpu73 + "\r\nPhysical memory usage .... 40%\r\nLargest: spin 500 MB");
    processes.table = ProcessUsages{2000, {{7, "spin", 990, 500ull << 20}}};
    scheduler.advance(1000);
    // Between the checks spin's time rose from 100 to 990 while the table's first field rose from
    // 1000 to 2000, giving (990 − 100) / (2000 − 1000) = 89%.
    EXPECT_EQ(message(), kCpu73 + "\r\nMost active: spin 89 %\r\nPhysical memory usage .... "
                                  "40%\r\nLargest: spin 500 MB");
}

TEST_F(ThresholdAlertsTest, NothingViolatingClosesTheBalloonWithinASecondAndAReturnOpensOne) {
    start();
    // A figure equal to its level of 50 is not a violation, so the balloon closes and balloonId
    // returns -1.
    steadyCounters.percent = 50;
    scheduler.advance(1000);
    EXPECT_EQ(balloon(), nullptr);
    EXPECT_EQ(alerts->balloonId(), -1);
    steadyCounters.percent = 81;
    scheduler.advance(1000);
    EXPECT_EQ(message(), "CPU activity ............. 81%");
}

TEST_F(ThresholdAlertsTest, ClosingTheBalloonPausesTheChecksForAMinute) {
    start();
    scheduler.advance(400);
    // Closing the balloon at 5400 ms pauses checking for a minute from the close. 59999 ms later
    // nothing is shown, and one more millisecond brings the next check.
    balloons.close(alerts->balloonId());
    EXPECT_EQ(alerts->balloonId(), -1);
    scheduler.advance(59999);
    EXPECT_EQ(balloon(), nullptr);
    scheduler.advance(1);
    EXPECT_EQ(message(), kCpu73);
}

TEST_F(ThresholdAlertsTest, ABatteryMissingAtStartUpIsNeverReported) {
    settings.writeInteger(keys::LevelBattery, 30);
    // CPU at 10% stays under its level of 50, which leaves the battery as the only candidate.
    steadyCounters.percent = 10;
    start();
    // The battery appears only after checking started without one, and the three further checks
    // still report nothing.
    withBattery(5);
    scheduler.advance(3000);
    EXPECT_EQ(balloon(), nullptr);
}

TEST_F(ThresholdAlertsTest, ABatteryBelowItsLevelIsReported) {
    settings.writeInteger(keys::LevelBattery, 30);
    steadyCounters.percent = 10;
    withBattery(20);
    // Calling withBattery before start makes the battery present from the first check. 20% is
    // below the level of 30, so it is reported, and the menu's shared state records 20.
    start();
    EXPECT_EQ(message(), "Battery status ........... 20%");
    EXPECT_EQ(menu.shared().batteryPercent, 20);
}

// A figure that cannot be read must not borrow the figure read before it.
TEST_F(ThresholdAlertsTest, UnreadableFiguresAreSkipped) {
    settings.writeInteger(keys::LevelCDrive, 10);
    settings.writeInteger(driveLevelKey('D'), 10);
    settings.writeInteger(driveLevelKey('E'), 10);
    // Drives are added as D: on /broken and E: on /data. /broken has no entry in the fake disks,
    // and removing "/" leaves C: unreadable too, so only E: remains at (100 − 40) / 100 = 60%.
    addDrive("/broken");
    addDrive("/data");
    disks.drives.erase("/");
    disks.drives["/data"] = {100 * kGiB, 40 * kGiB};
    start();
    EXPECT_EQ(message(), kCpu73 + "\r\nE: drive usage ........... 60%");
}

// Thresholds in per cent of the bar; the line gives the figure in its unit.
TEST_F(ThresholdAlertsTest, NetworkAndTemperatureAboveTheirLevelsAreReported) {
    // A CPU level of 0 leaves CPU out although it still reads 73%.
    settings.writeInteger(keys::LevelCPU, 0);
    settings.writeInteger(keys::LevelNetIn, 50);
    settings.writeInteger(keys::LevelNetOut, 50);
    settings.writeInteger(keys::LevelCPUTemp, 60);
    network.sample = NetworkSample{0, {{"eth0", 0, 0, 8'000'000}}}; // 1,000,000 bytes a second
    network.step = 1'000'000'000;
    temperature.installed = true;
    temperature.reading = TemperatureReading{"coretemp Package id 0", 71.6, 80, 100};
    start();
    // The first check reports only the temperature, 71.6 rounded to 72, because a network rate
    // needs two samples.
    EXPECT_EQ(message(), "CPU temperature ........ 72 °C") << "no rate at the first check";
    // 900000 received bytes are 90% of the 1,000,000 bytes a second, which is above 50, and they
    // show as 900000 / 1024 ≈ 879 KB/s. 400000 sent bytes are 40% and go unreported.
    network.sample->interfaces[0].receivedBytes = 900000;
    network.sample->interfaces[0].sentBytes = 400000;
    scheduler.advance(1000);
    EXPECT_EQ(message(), "Network received ....... 879 KB/s\r\nCPU temperature ........ 72 °C");
}

TEST_F(ThresholdAlertsTest, SwitchingMonitoringOffClosesTheBalloonForGood) {
    start();
    // Toggling the monitor entry hides the balloon and stops Timer1, and nothing returns over the
    // next two minutes.
    menu.menuCommand(MenuEntry::mnuMonitor);
    EXPECT_EQ(balloon(), nullptr);
    scheduler.advance(120000);
    EXPECT_EQ(balloon(), nullptr);
    EXPECT_FALSE(menu.Timer1().enabled());
}

TEST_F(ThresholdAlertsTest, ShutDownClosesTheBalloon) {
    start();
    // Unloading the menu hides the balloon and stops Timer1.
    menu.unload();
    EXPECT_EQ(balloon(), nullptr);
    EXPECT_FALSE(menu.Timer1().enabled());
}

TEST_F(ThresholdAlertsTest, EveryCheckKeepsAnOpenMonitorWindowOnTopWhenAsked) {
    settings.writeFlag(keys::ShowOnTop, false);
    settings.writeFlag(keys::ShowCPU, true);
    start();
    EXPECT_EQ(windows.monitorOnTop, 0);
    // With ShowOnTop off, the first check leaves monitorOnTop at 0. Once the on-top entry is
    // checked, each of the two checks in the next 2000 ms asks for on top once.
    menu.entries().setChecked(MenuEntry::mnuOnTop, true);
    menu.entries().setEnabled(MenuEntry::mnuDisplay, false);
    scheduler.advance(2000);
    EXPECT_EQ(windows.monitorOnTop, 2);
}

} // namespace
} // namespace korvane
