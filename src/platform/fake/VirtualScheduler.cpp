/*
 * Runs timers and posted work on virtual time. Each timer's state is shared between the
 * `VirtualTimer` and the scheduler's `timers_` list, and destroying the timer removes the state
 * and clears its owner. `doEvents` and `advance` alternate between draining posted work and firing
 * the earliest due tick. `advance` then sets the clock to its target.
 */
#include "platform/fake/VirtualScheduler.h"

#include <algorithm>

namespace korvane {

class VirtualTimer;

struct VirtualScheduler::TimerState {
    VirtualTimer* owner = nullptr;
    // Creation number, breaking ties between timers due at the same moment.
    std::uint64_t order = 0;
    int interval = 0;
    bool enabled = false;
    // Set while the timer's handler runs, so a `doEvents` inside that handler skips this timer.
    bool running = false;
    std::int64_t due = 0;
};

class VirtualTimer : public Timer {
public:
    VirtualTimer(VirtualScheduler& scheduler, std::shared_ptr<VirtualScheduler::TimerState> state)
        : scheduler_(scheduler), state_(std::move(state)) {
        state_->owner = this;
    }
    ~VirtualTimer() override {
        state_->owner = nullptr;
        auto& timers = scheduler_.timers_;
        timers.erase(std::remove(timers.begin(), timers.end(), state_), timers.end());
    }
    void setInterval(int milliseconds) override {
        state_->interval = milliseconds;
        restart();
    }
    int interval() const override { return state_->interval; }
    void setEnabled(bool enabled) override {
        // Enabling an already enabled timer returns here and leaves its due time as it was, while
        // `setInterval` always restarts the countdown.
        if (enabled == state_->enabled)
            return;
        state_->enabled = enabled;
        restart();
    }
    bool enabled() const override { return state_->enabled; }
    void fire() { tick(); }

private:
    void restart() { state_->due = scheduler_.now_ + state_->interval; }

    VirtualScheduler& scheduler_;
    std::shared_ptr<VirtualScheduler::TimerState> state_;
};

std::unique_ptr<Timer> VirtualScheduler::createTimer() {
    auto state = std::make_shared<TimerState>();
    state->order = nextOrder_++;
    timers_.push_back(state);
    return std::make_unique<VirtualTimer>(*this, state);
}

void VirtualScheduler::post(std::function<void()> work) {
    posted_.push_back(std::move(work));
}

void VirtualScheduler::runPending() {
    while (!posted_.empty()) {
        auto work = std::move(posted_.front());
        posted_.pop_front();
        work();
    }
}

bool VirtualScheduler::fireNextDue(std::int64_t limit) {
    std::shared_ptr<TimerState> next;
    for (const auto& state : timers_) {
        if (!state->enabled || state->interval <= 0 || state->running || state->due > limit)
            continue;
        if (!next || state->due < next->due ||
            (state->due == next->due && state->order < next->order))
            next = state;
    }
    if (!next)
        return false;
    now_ = std::max(now_, next->due);
    // The next due time is set before firing, so a handler that calls `setInterval` or
    // `setEnabled` overrides it.
    next->due = now_ + next->interval;
    next->running = true;
    // `next` holds a reference to the state, so a handler that destroys its own timer still leaves
    // a live state on which to clear `running`.
    next->owner->fire();
    next->running = false;
    return true;
}

void VirtualScheduler::doEvents() {
    runPending();
    while (fireNextDue(now_))
        runPending();
}

namespace {
class DescriptorWatch : public Watch {
public:
    DescriptorWatch(std::map<int, std::function<void()>>& watched, int fd)
        : watched_(watched), fd_(fd) {}
    // Erases whatever handler `fd` has now, so destroying an older watch after the fd was watched
    // again removes the newer handler.
    ~DescriptorWatch() override { watched_.erase(fd_); }

private:
    std::map<int, std::function<void()>>& watched_;
    int fd_;
};
} // namespace

std::unique_ptr<Watch> VirtualScheduler::watchExceptional(int fd, std::function<void()> signalled) {
    watched_[fd] = std::move(signalled);
    return std::make_unique<DescriptorWatch>(watched_, fd);
}

bool VirtualScheduler::signalDescriptor(int fd) {
    const auto found = watched_.find(fd);
    if (found == watched_.end())
        return false;
    found->second();
    return true;
}

void VirtualScheduler::advance(std::int64_t milliseconds) {
    const std::int64_t target = now_ + milliseconds;
    runPending();
    while (fireNextDue(target))
        runPending();
    // Example: a 100 ms timer created at 0 and then `advance(250)` fires at 100 and 200, leaving
    // now at 250 and the next due time at 300.
    now_ = target;
}

} // namespace korvane
