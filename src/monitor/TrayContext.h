#pragma once
// What the windows at the tray icon (the threshold alert balloon and the quick popup)
// share with the hidden main form and reach outside it.

#include "monitor/Display.h"
#include "monitor/TrayScreen.h"
#include "tray/IconLocator.h"
#include "tray/Menu.h"

namespace korvane {

struct TrayContext {
    Settings& settings;
    Scheduler& scheduler;
    Menu& menu;
    ProgramWindows& windows;
    TrayView& tray;
    IconLocator& locator;
    const TrayScreen& screen;
    DisplaySystem& system; // the readings
};

} // namespace korvane
