/*
 * Wraps scheduler posts so each queued item checks, when it runs, whether close() has since cut
 * the channel.
 */
#include "platform/linux/PostBack.h"

namespace korvane {

std::shared_ptr<PostBack> PostBack::create(Scheduler& scheduler) {
    return std::shared_ptr<PostBack>(new PostBack(scheduler));
}

void PostBack::post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    if (scheduler_)
        scheduler_->post([self = shared_from_this(), work = std::move(work)] {
            if (self->open())
                work();
        });
}

void PostBack::close() {
    std::lock_guard lock(mutex_);
    scheduler_ = nullptr;
}

bool PostBack::open() {
    std::lock_guard lock(mutex_);
    return scheduler_ != nullptr;
}

} // namespace korvane
