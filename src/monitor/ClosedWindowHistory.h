#pragma once
// While the monitor window is closed, the shown items' figures go into their history
// every 10 s, so that a chart is whole when the window opens again (it reads them itself
// while it is open, once a refresh). Nothing is read while nothing is shown.

#include "items/ItemCatalogue.h"
#include "items/ItemSampler.h"
#include "metrics/CpuSampler.h"
#include "metrics/ExtraReadings.h"
#include "metrics/SystemReadings.h"
#include "platform/Scheduler.h"
#include "settings/Settings.h"
#include "state/ItemHistories.h"
#include "state/MonitorWindowHandle.h"
#include "state/SharedValues.h"

#include <memory>

namespace korvane {

struct ClosedWindowContext {
    Scheduler& scheduler;
    Settings& settings;
    SharedValues& shared;
    SystemReadings& system;
    MonitorWindowHandle& monitor;
    ItemHistories& histories;
};

class ClosedWindowHistory {
public:
    static constexpr int kInterval = 10000; // ms

    explicit ClosedWindowHistory(ClosedWindowContext context);
    ~ClosedWindowHistory();

    void start();

private:
    void sample();

    ClosedWindowContext context_;
    ItemCatalogue catalogue_;
    std::unique_ptr<CpuSampler> cpu_;
    ExtraReadings extras_;
    ItemSampler sampler_;
    std::unique_ptr<Timer> timer_;
    std::unique_ptr<Watch> mountWatch_;
};

} // namespace korvane
