#pragma once
// A scheduler for tests of the real platform classes, whose background threads post
// their results: posts are accepted from any thread and the test waits for them.

#include "platform/fake/VirtualScheduler.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace korvane {

class ThreadedPostQueue : public Scheduler {
public:
    std::unique_ptr<Timer> createTimer() override { return timers_.createTimer(); }
    void doEvents() override {
        while (runNext(std::chrono::milliseconds(0))) {
        }
    }
    void post(std::function<void()> work) override {
        std::lock_guard lock(mutex_);
        posted_.push_back(std::move(work));
        arrived_.notify_one();
    }
    // Runs the next posted work, waiting up to `limit` for it; false when none came.
    bool runNext(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        if (!arrived_.wait_for(lock, limit, [this] { return !posted_.empty(); }))
            return false;
        auto work = std::move(posted_.front());
        posted_.pop_front();
        lock.unlock();
        work();
        return true;
    }

private:
    VirtualScheduler timers_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<std::function<void()>> posted_;
};

} // namespace korvane
