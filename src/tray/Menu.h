#pragma once
// The hidden main form: runs the start-up, owns the tray icon and its menu with the
// menu's shared state, decodes the icon's mouse events (with the hover timing of
// the quick popup), and ends the program through the exit command.

#include "metrics/CpuSamplerFactory.h"
#include "metrics/SystemReadings.h"
#include "platform/Clock.h"
#include "platform/Scheduler.h"
#include "settings/Settings.h"
#include "state/AboutHandle.h"
#include "state/AlertBalloonHandle.h"
#include "state/DesktopServices.h"
#include "state/IconLocator.h"
#include "state/MessageBoxes.h"
#include "state/MonitorWindowHandle.h"
#include "state/OptionsWindowHandle.h"
#include "state/PopupHandle.h"
#include "state/SplashHandle.h"
#include "state/SyncWindowHandle.h"
#include "state/TrayMenu.h"
#include "state/TrayState.h"
#include "state/TrayView.h"
#include "timesync/TimeSync.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace korvane {

// The windows the tray controller opens, sets and closes.
struct MenuWindows {
    MessageBoxes& messages;
    SplashHandle& splash;
    OptionsWindowHandle& options;
    MonitorWindowHandle& monitor;
    PopupHandle& popup;
    AlertBalloonHandle& alerts;
    SyncWindowHandle& syncWindow;
    AboutHandle& about;
};

class Menu {
public:
    Menu(Settings& settings, Scheduler& scheduler, const Clock& clock, TrayView& tray,
         IconLocator& locator, MenuWindows windows, DesktopServices& desktop,
         SystemReadings& system, TimeSync& directory);

    // The start-up. `syncRequested`: "/sync" was on the command line.
    void load(bool syncRequested);
    void trayMessage(TrayMouse event);
    void menuCommand(MenuEntry entry);
    // Asks when the exit prompt is on; unloads and returns true unless the answer is No.
    bool exitCommand();
    // The shut-down; the program ends through `ended` afterwards.
    void unload();
    bool mayPopup() const;
    // The view reports a tray appearing, or none there a moment after the icon was added
    // (trays announce themselves asynchronously), or the tray going away.
    void trayAvailabilityChanged(bool available);
    // Ctrl+Shift+C: toggles the monitor window while the hotkey option is on.
    void HotkeyPressed();
    // Opens the monitor window when it is closed (closing an open options dialog
    // first), else closes it.
    void toggleMonitor();
    // Opens the tray menu for the keys (--show-menu), closing the quick popup as a
    // click on the icon does.
    void showMenu();

    TrayState& state() { return state_; }
    MenuEntries& entries() { return state_.entries; }
    SharedValues& shared() { return state_.shared; }
    const Timer& Timer1() const { return state_.monitoring.timer(); }
    Timer& Timer2() { return *state_.popupDelayTimer; }
    Timer& Timer3() { return *state_.pointerTimer; }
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
    MenuWindows windows_;
    DesktopServices& desktop_;
    SystemReadings& system_;
    TimeSync& directory_;

    TrayState state_;
    MenuEntries& entries_ = state_.entries;
    SharedValues& shared_ = state_.shared;
    ThresholdMonitoring& monitoring_ = state_.monitoring;
    Timer& timer2_ = *state_.popupDelayTimer;
    Timer& timer3_ = *state_.pointerTimer;
    bool unloaded_ = false;
};

} // namespace korvane
