#pragma once
// What the options dialog and its tabs share with the rest of the program.

#include "metrics/SystemReadings.h"
#include "platform/Scheduler.h"
#include "settings/Settings.h"
#include "state/DesktopServices.h"
#include "state/MessageBoxes.h"
#include "state/MonitorWindowHandle.h"
#include "state/SharedValues.h"
#include "state/SyncWindowHandle.h"
#include "state/ThresholdMonitoring.h"
#include "state/TrayMenu.h"
#include "timesync/KissMemory.h"
#include "timesync/TimeSync.h"

namespace korvane {

// The windows the dialog opens or asks through.
struct OptionsWindows {
    MessageBoxes& messages;
    MonitorWindowHandle& monitor;
    SyncWindowHandle& syncWindow;
};

struct OptionsContext {
    Settings& settings;
    Scheduler& scheduler;
    MenuEntries& entries;
    SharedValues& shared;
    ThresholdMonitoring& monitoring;
    OptionsWindows windows;
    DesktopServices& desktop;
    SystemReadings& system;
    TimeSync& directory;
    // What servers said of being asked; a server chosen again forgets it. May be null.
    KissMemory* kisses = nullptr;
};

} // namespace korvane
