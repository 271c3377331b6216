/*
 * Runs a single-threaded poll() loop that serves timers, work posted from any thread, and watches
 * for exceptional conditions on descriptors. Timers and watches are kept by integer id in maps,
 * and their handle objects erase those entries when destroyed. Each pass of run() polls the
 * eventfd and the watched descriptors until the nearest timer is due, calls signalled watches,
 * then doEvents() drains the eventfd, runs posted work and fires due timers, until quit() sets an
 * exit code.
 */
#include "platform/linux/PollScheduler.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace korvane {

// The handle that owns one timer id; its destructor withdraws the id from both the registry and
// the schedule.
class PollTimer : public LoopTimer {
public:
    explicit PollTimer(PollScheduler& scheduler)
        : scheduler_(scheduler), id_(scheduler.registerTimer(this)) {}
    ~PollTimer() override { scheduler_.unregisterTimer(id_); }

    // Called by the loop when the timer is due; the next tick counts from now.
    void fire() {
        restart();
        tick();
    }

private:
    void start(int milliseconds) override {
        scheduler_.schedule(id_,
                            PollScheduler::Clock::now() + std::chrono::milliseconds(milliseconds));
    }
    void stop() override { scheduler_.schedule(id_, std::nullopt); }

    PollScheduler& scheduler_;
    int id_;
};

// Non-blocking, so the read in doEvents() returns at once when nothing was posted.
PollScheduler::PollScheduler() : wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (wakeFd_ < 0)
        throw std::system_error(errno, std::generic_category(), "eventfd");
}

PollScheduler::~PollScheduler() {
    ::close(wakeFd_);
}

std::unique_ptr<Timer> PollScheduler::createTimer() {
    return std::make_unique<PollTimer>(*this);
}

int PollScheduler::registerTimer(PollTimer* timer) {
    const int id = nextTimerId_++;
    timers_[id] = timer;
    return id;
}

void PollScheduler::unregisterTimer(int id) {
    timers_.erase(id);
    due_.erase(id);
}

// Writing only the due time keeps the firing flag of a timer that reschedules itself from its own
// handler.
void PollScheduler::schedule(int id, std::optional<Clock::time_point> due) {
    if (!due) {
        due_.erase(id);
        return;
    }
    due_[id].due = *due;
}

void PollScheduler::post(std::function<void()> work) {
    {
        const std::lock_guard lock(postedMutex_);
        posted_.push_back(std::move(work));
    }
    const std::uint64_t one = 1;
    // A full counter still wakes the loop; nothing else can fail here.
    [[maybe_unused]] const auto written = ::write(wakeFd_, &one, sizeof one);
}

// The queue is swapped out and run after unlocking, so work may post more work without deadlock;
// such new items wait for the next pass, which the eventfd write wakes.
void PollScheduler::runPosted() {
    std::deque<std::function<void()>> work;
    {
        const std::lock_guard lock(postedMutex_);
        work.swap(posted_);
    }
    for (auto& item : work)
        item();
}

void PollScheduler::runDueTimers() {
    const auto now = Clock::now();
    std::vector<int> due;
    // Ids are collected first because handlers may add or erase entries of due_ while it is
    // walked.
    for (const auto& [id, entry] : due_)
        if (entry.due <= now && !entry.firing)
            due.push_back(id);
    // A handler may stop or destroy other timers: look each one up again.
    for (const int id : due) {
        const auto timer = timers_.find(id);
        auto entry = due_.find(id);
        if (timer == timers_.end() || entry == due_.end() || entry->second.firing)
            continue;
        // The flag hides the timer from this scan and from millisecondsToNextTimer() while its
        // handler runs, so a nested doEvents() cannot fire it again.
        entry->second.firing = true;
        timer->second->fire();
        if (entry = due_.find(id); entry != due_.end())
            entry->second.firing = false;
    }
}

void PollScheduler::doEvents() {
    std::uint64_t count = 0;
    // Reading resets the eventfd counter to zero so the next poll() waits again.
    [[maybe_unused]] const auto read = ::read(wakeFd_, &count, sizeof count);
    runPosted();
    runDueTimers();
}

int PollScheduler::millisecondsToNextTimer() const {
    std::optional<Clock::time_point> next;
    for (const auto& [id, entry] : due_)
        if (!entry.firing && (!next || entry.due < *next))
            next = entry.due;
    if (!next)
        return -1;
    // Rounded up so poll() never wakes before the deadline: 2.3 ms left gives 3, an overdue timer
    // gives 0, and the -1 above lets poll() wait without limit.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*next - Clock::now()).count();
    return wait < 0 ? 0 : static_cast<int>(wait);
}

class PollWatch : public Watch {
public:
    PollWatch(PollScheduler& scheduler, int id) : scheduler_(scheduler), id_(id) {}
    ~PollWatch() override { scheduler_.watches_.erase(id_); }

private:
    PollScheduler& scheduler_;
    int id_;
};

std::unique_ptr<Watch> PollScheduler::watchExceptional(int fd, std::function<void()> signalled) {
    const int id = nextWatchId_++;
    watches_[id] = {fd, std::move(signalled)};
    return std::make_unique<PollWatch>(*this, id);
}

int PollScheduler::run() {
    exitCode_.reset();
    while (!exitCode_) {
        // Slot 0 is the eventfd; watch i sits at slot i+1 and is matched through watchIds.
        std::vector<pollfd> descriptors{{wakeFd_, POLLIN, 0}};
        std::vector<int> watchIds;
        for (const auto& [id, watch] : watches_) {
            descriptors.push_back({watch.first, POLLPRI, 0});
            watchIds.push_back(id);
        }
        if (::poll(descriptors.data(), descriptors.size(), millisecondsToNextTimer()) < 0 &&
            errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "poll");
        for (std::size_t i = 1; i < descriptors.size(); ++i) {
            // A handler may end other watches (or its own).
            const auto watch = watches_.find(watchIds[i - 1]);
            if (watch != watches_.end() && (descriptors[i].revents & (POLLPRI | POLLERR)))
                watch->second.second();
        }
        // Runs after every wake-up, whether by timeout, post, interruption or watch.
        doEvents();
    }
    return *exitCode_;
}

void PollScheduler::quit(int code) {
    exitCode_ = code;
}

} // namespace korvane
