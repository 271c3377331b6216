/*
 * Supplies TrayWindowsTest, whose members build one Menu from the store-backed settings, virtual
 * scheduler, fake clock, tray, locator, hooked windows and fake readings. context() hands the same
 * pieces to the code under test. Each member is declared before any member whose initializer takes
 * it, so system and menu follow everything they use. Tests change readings or settings and drive
 * time through scheduler.
 */
#pragma once
// The hidden main form with its tray, readings and screen, for tests of the windows it
// drives at the tray icon: a bottom panel 24 pixels high on a 1280 × 1024 screen at
// 15 twips per pixel, the icon at its right end.

#include "monitor/RecordingBalloonView.h"
#include "monitor/TrayContext.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/MemorySettingsStore.h"
#include "platform/fake/VirtualScheduler.h"
#include "support/FakeReadings.h"
#include "tray/FakeTrayHost.h"
#include "tray/Menu.h"

#include <gtest/gtest.h>

#include <functional>

namespace korvane {

// CPU counters that advance on every reading by the activity a test sets.
class SteadyCpuCounters : public CpuCounters {
public:
    int percent = 0;
    // Each read adds 100 to the total and 100 − percent to idle, so between two reads the busy
    // share is exactly percent. At 73, idle grows by 27 out of 100.
    std::optional<CpuCounterReading> read() override {
        idle_ += 100 - percent;
        time_ += 100;
        return CpuCounterReading{1, idle_, time_};
    }

private:
    std::int64_t idle_ = 0;
    std::int64_t time_ = 0;
};

class FakeTrayScreen : public TrayScreen {
public:
    // Screen 0..1279 × 0..1023 with the work area ending at row 999, given for any rect asked
    // about.
    ScreenAreas areas{{0, 0, 1279, 1023}, {0, 0, 1279, 999}};
    ScreenAreas areasAround(const Rect&) const override { return areas; }
    // At 15 twips per pixel, a tip at (1207, 1000) becomes (18105, 15000).
    double twipsPerPixel() const override { return 15; }
};

// The main form's hooks into the windows at the tray icon, each forwarded to the
// handler a test sets.
class HookedWindows : public MessageBoxes,
                      public MonitorWindowHandle,
                      public PopupHandle,
                      public AlertBalloonHandle {
public:
    // Unset hooks do nothing, and popupVisible answers false while quickPopupVisible is unset.
    std::function<void()> check, hideAlert, showQuickPopup, unloadQuickPopup, restartClose;
    std::function<bool()> quickPopupVisible;
    int monitorOnTop = 0;

    // Every message box is answered Yes without showing anything.
    MessageAnswer messageBox(const std::string&, MessageStyle, const std::string&) override {
        return MessageAnswer::Yes;
    }
    void thresholdCheck() override { call(check); }
    void hideAlertBalloon() override { call(hideAlert); }
    void showPopup() override { call(showQuickPopup); }
    void unloadPopup() override { call(unloadQuickPopup); }
    void restartPopupCloseTimer() override { call(restartClose); }
    bool popupVisible() const override { return quickPopupVisible && quickPopupVisible(); }
    // Counts only requests for on top: true adds 1 and false adds 0.
    void setMonitorOnTop(bool on) override { monitorOnTop += on; }

private:
    static void call(const std::function<void()>& hook) {
        if (hook)
            hook();
    }
};

class TrayWindowsTest : public testing::Test, protected test::FakeReadings {
protected:
    static constexpr std::uint64_t kGiB = 1073741824;

    MemorySettingsStore store;
    Settings settings{store};
    VirtualScheduler scheduler;
    FakeClock clock{scheduler, makeDate(2026, 12, 13, 9, 0, 0)};
    FakeTray tray;
    FakeLocator locator;
    FakeTrayScreen screen;
    HookedWindows windows;
    SplashHandle splash;
    OptionsWindowHandle optionsWindow;
    SyncWindowHandle syncWindow;
    AboutHandle about;
    DesktopServices desktop;
    SteadyCpuCounters steadyCounters;
    TimeSync directory;
    // The readings take the address of steadyCounters, declared above, so CPU figures follow its
    // percent.
    SystemReadings system =
        readings(&steadyCounters, VersionRecord{kPlatformNtFamily, 6, 1, 7601, "Linux", "6.1"});
    Menu menu{
        settings,
        scheduler,
        clock,
        tray,
        locator,
        MenuWindows{windows, splash, optionsWindow, windows, windows, windows, syncWindow, about},
        desktop,
        system,
        directory};
    RecordingBalloonView balloons;

    TrayWindowsTest() {
        // Marks the settings as defined, then sets no battery, a 40% memory load, a root drive of
        // 100 GiB with 25 GiB free, and the icon at the right end of the bottom panel.
        settings.writeText(keys::Defined, kStoredYes);
        power.status.batteryFlag = battery_flag::kNoBattery;
        memory.wide =
            MemoryStatus{40, 1024ull << 20, 600ull << 20, 0, 0, 2048ull << 20, 1536ull << 20};
        disks.drives["/"] = {100 * kGiB, 25 * kGiB};
        locator.icon = {1200, 1002, 1221, 1023};
    }
    TrayContext context() {
        return {settings, scheduler, menu.state(), windows, tray, locator, screen, system};
    }
    void addDrive(std::string mountPoint) {
        // Each mount gets the filesystem id mountPoint + "-id" and is appended to the mount list.
        mounts.filesystems->push_back({mountPoint + "-id", mountPoint});
    }
    void withBattery(int percent) {
        // percent is cast to uint8_t, so it arrives unchanged only within 0..255.
        power.status =
            SystemPowerStatus{0, battery_flag::kHigh, static_cast<std::uint8_t>(percent), -1, -1};
    }
};

} // namespace korvane
