#pragma once
// The scheduler of the console commands: timers and posted work on a poll() loop, so a
// command that runs one synchronisation needs no graphical toolkit. Work may be posted
// from any thread; it wakes the loop through an eventfd. Descriptors are watched in
// the same poll().

#include "platform/DescriptorWatcher.h"
#include "platform/Scheduler.h"

#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <optional>

namespace korvane {

class PollTimer;
class PollWatch;

class PollScheduler : public Scheduler, public DescriptorWatcher {
public:
    PollScheduler();
    ~PollScheduler() override;
    PollScheduler(const PollScheduler&) = delete;
    PollScheduler& operator=(const PollScheduler&) = delete;

    std::unique_ptr<Timer> createTimer() override;
    void doEvents() override;
    void post(std::function<void()> work) override;
    std::unique_ptr<Watch> watchExceptional(int fd, std::function<void()> signalled) override;

    // Runs the loop until quit() and returns its code.
    int run();
    void quit(int code);

    using Clock = std::chrono::steady_clock;

private:
    friend class PollTimer;
    friend class PollWatch;
    struct TimerEntry {
        Clock::time_point due;
        bool firing = false;
    };

    int registerTimer(PollTimer* timer);
    void unregisterTimer(int id);
    void schedule(int id, std::optional<Clock::time_point> due);
    void runPosted();
    void runDueTimers();
    int millisecondsToNextTimer() const;

    int wakeFd_ = -1;
    std::mutex postedMutex_;
    std::deque<std::function<void()>> posted_;
    int nextTimerId_ = 0;
    std::map<int, PollTimer*> timers_;
    std::map<int, TimerEntry> due_;
    std::map<int, std::pair<int, std::function<void()>>> watches_; // id: descriptor, handler
    int nextWatchId_ = 0;
    std::optional<int> exitCode_;
};

} // namespace korvane
