#pragma once
// A scheduler whose time moves only when a test advances it. Due ticks fire in
// order of their due time (ties in order of creation), one at a time; a handler
// that calls doEvents runs posted work and the other timers due by then, as the
// real event loop would, but never its own timer again. A test signals a watched
// descriptor itself.

#include "platform/DescriptorWatcher.h"
#include "platform/Scheduler.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace korvane {

class VirtualScheduler : public Scheduler, public DescriptorWatcher {
public:
    std::unique_ptr<Timer> createTimer() override;
    void doEvents() override;
    void post(std::function<void()> work) override;
    std::unique_ptr<Watch> watchExceptional(int fd, std::function<void()> signalled) override;

    // Runs the handler watching `fd`, as the loop does when a poll reports it; false when
    // nothing watches it.
    bool signalDescriptor(int fd);

    // Moves time forward by `milliseconds`, firing every tick that falls due on the way.
    void advance(std::int64_t milliseconds);
    // Runs posted work without moving time.
    void runPending();
    std::int64_t now() const { return now_; }

    struct TimerState;

private:
    friend class VirtualTimer;
    // Fires the earliest tick due at or before `limit`; false when there is none.
    bool fireNextDue(std::int64_t limit);

    std::int64_t now_ = 0;
    std::uint64_t nextOrder_ = 0;
    std::vector<std::shared_ptr<TimerState>> timers_;
    std::deque<std::function<void()>> posted_;
    std::map<int, std::function<void()>> watched_;
};

} // namespace korvane
