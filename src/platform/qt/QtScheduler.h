#pragma once
// The scheduler on Qt's event loop: QTimer for timers, processEvents for letting
// pending events other than input run, a queued call for posted work, a socket notifier
// for watched descriptors.

#include "platform/DescriptorWatcher.h"
#include "platform/Scheduler.h"

namespace korvane {

class QtScheduler : public Scheduler, public DescriptorWatcher {
public:
    std::unique_ptr<Timer> createTimer() override;
    void doEvents() override;
    void post(std::function<void()> work) override;
    std::unique_ptr<Watch> watchExceptional(int fd, std::function<void()> signalled) override;
};

} // namespace korvane
