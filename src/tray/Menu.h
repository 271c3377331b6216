#pragma once
// The hidden main form: runs the start-up, owns the tray icon and its menu with the
// menu's shared state, decodes the icon's mouse events (with the hover timing of
// the quick popup), and ends the program through the exit command.

#include "metrics/CMemState.h"
#include "metrics/CpuSampler.h"
#include "metrics/CpuSamplerFactory.h"
#include "platform/Clock.h"
#include "platform/MountTable.h"
#include "platform/PowerStatus.h"
#include "platform/Scheduler.h"
#include "platform/VersionRecord.h"
#include "settings/Settings.h"
#include "timesync/TimeSync.h"
#include "tray/IconLocator.h"
#include "tray/MenuHost.h"
#include "tray/TrayMenu.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace korvane {

// What the start-up probes of the system.
struct MenuSystem {
    std::optional<VersionRecord> version;
    MemoryStatusSource& memory;
    PowerStatusSource& power;
    CpuSources cpu;
    MountTable& mounts;
    TimeSync& directory;
};

// Values the start-up establishes for the other windows.
struct SharedValues {
    bool ntFamily = false;
    std::int16_t windowsVersionIndex = 0;
    int windowsFamilyCode = 2000;
    // On Linux: the tray cannot tell where the icon is, so hovering is not tracked.
    bool lateSystem = false;
    std::unique_ptr<CMemState> memState;
    std::array<bool, 8> showFlags{};
    std::array<std::int16_t, 8> levels{};
    // Further drives D to Z (D is 0).
    std::array<bool, 23> driveShowFlags{};
    std::array<std::int16_t, 23> driveLevels{};
    std::int16_t syncDays = 0;
    bool transparent = false;
    std::int16_t transparentLevel = 0;
    int previousLayoutRows = 0;
    bool batteryAvailable = false;
    std::uint8_t batteryPercent = 0;
};

class Menu {
public:
    // Mouse messages of the tray icon.
    static constexpr int kMouseMove = 512;
    static constexpr int kLeftButtonUp = 514;
    static constexpr int kLeftDoubleClick = 515;
    static constexpr int kRightButtonUp = 517;

    Menu(Settings& settings, Scheduler& scheduler, const Clock& clock, TrayView& tray,
         IconLocator& locator, ProgramWindows& windows, DesktopServices& desktop,
         MenuSystem& system);

    // The start-up. `syncRequested`: "/sync" was on the command line.
    void Load(bool syncRequested);
    void trayMessage(int code);
    void menuCommand(MenuEntry entry);
    // Asks when the exit prompt is on; unloads and returns true unless the answer is No.
    bool exitCommand();
    // The shut-down; the program ends through `ended` afterwards.
    void Unload();
    bool mayPopup() const;
    // The view reports a tray appearing, or none there a moment after the icon was added
    // (trays announce themselves asynchronously), or the tray going away.
    void trayAvailabilityChanged(bool available);
    // Ctrl+Shift+C: toggles the monitor window while the hotkey option is on.
    void HotkeyPressed();
    // Opens the monitor window when it is closed (closing an open options dialog
    // first), else closes it.
    void toggleMonitor();

    MenuEntries& entries() { return entries_; }
    SharedValues& shared() { return shared_; }
    CpuSampler* cpuSampler() { return cpu_.get(); }
    Timer& Timer1() { return *timer1_; }
    Timer& Timer2() { return *timer2_; }
    Timer& Timer3() { return *timer3_; }
    bool unloaded() const { return unloaded_; }

    std::function<void()> ended;

private:
    void runStep(const char* name, const std::function<void()>& step);
    void openOptions(int tab);
    void readCheckMarks();
    void readMonitoredItems();
    void toggleOption(MenuEntry entry);
    void trackPointer();
    void popupDelayElapsed();
    void stopHover();
    void standInForTray();

    Settings& settings_;
    Scheduler& scheduler_;
    const Clock& clock_;
    TrayView& tray_;
    IconLocator& locator_;
    ProgramWindows& windows_;
    DesktopServices& desktop_;
    MenuSystem& system_;

    MenuEntries entries_;
    SharedValues shared_;
    std::unique_ptr<CpuSampler> cpu_;
    std::unique_ptr<Timer> timer1_;
    std::unique_ptr<Timer> timer2_;
    std::unique_ptr<Timer> timer3_;
    bool unloaded_ = false;
};

} // namespace korvane
