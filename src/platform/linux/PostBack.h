#pragma once
// Hands the results of background threads back to the event loop, and drops them once
// their owner is gone, even those already on their way.

#include "platform/Scheduler.h"

#include <functional>
#include <memory>
#include <mutex>

namespace korvane {

class PostBack : public std::enable_shared_from_this<PostBack> {
public:
    // `scheduler` must accept posts from any thread.
    static std::shared_ptr<PostBack> create(Scheduler& scheduler);

    // From any thread: `work` runs from the event loop unless the channel is closed first.
    void post(std::function<void()> work);
    // The owner is going: nothing posted runs any more.
    void close();

private:
    explicit PostBack(Scheduler& scheduler) : scheduler_(&scheduler) {}
    bool open();

    std::mutex mutex_;
    Scheduler* scheduler_;
};

} // namespace korvane
