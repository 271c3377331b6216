#pragma once
// What the windows at the tray icon (the threshold alert balloon and the quick popup)
// share with the tray controller and reach outside it.

#include "metrics/SystemReadings.h"
#include "metrics/TopProcesses.h"
#include "monitor/TrayScreen.h"
#include "platform/Scheduler.h"
#include "settings/Settings.h"
#include "state/IconLocator.h"
#include "state/MonitorWindowHandle.h"
#include "state/TrayState.h"
#include "state/TrayView.h"

namespace korvane {

struct TrayContext {
    Settings& settings;
    Scheduler& scheduler;
    TrayState& state;
    MonitorWindowHandle& monitor;
    TrayView& tray;
    IconLocator& locator;
    const TrayScreen& screen;
    SystemReadings& system; // the readings
    // Who uses the computer, for an alert about the CPU or memory; none without it.
    TopProcesses* top = nullptr;
};

} // namespace korvane
