#pragma once
// The scheduler on Qt's event loop: QTimer for timers, processEvents for letting
// pending events run, a queued call for posted work.

#include "platform/Scheduler.h"

namespace korvane {

class QtScheduler : public Scheduler {
public:
    std::unique_ptr<Timer> createTimer() override;
    void doEvents() override;
    void post(std::function<void()> work) override;
};

} // namespace korvane
