#pragma once
// What the windows at the tray icon share with the tray controller: the menu's entries,
// the start-up's values, the program's CPU sampler (which the threshold check and the
// tray icon's bars share), threshold monitoring with its timer (`Timer1`) and the
// controller's other two timers (`Timer2` the 1 s delay before the quick popup, `Timer3`
// the 200 ms pointer tracking while the pointer rests on the icon).

#include "metrics/CpuSampler.h"
#include "platform/Scheduler.h"
#include "state/SharedValues.h"
#include "state/ThresholdMonitoring.h"
#include "state/TrayMenu.h"

#include <memory>

namespace korvane {

struct TrayState {
    TrayState(Scheduler& scheduler, AlertBalloonHandle& alerts)
        : monitoring(scheduler, entries, alerts), popupDelayTimer(scheduler.createTimer()),
          pointerTimer(scheduler.createTimer()) {}

    MenuEntries entries;
    SharedValues shared;
    std::unique_ptr<CpuSampler> cpu;
    ThresholdMonitoring monitoring;
    std::unique_ptr<Timer> popupDelayTimer;
    std::unique_ptr<Timer> pointerTimer;
};

} // namespace korvane
