#pragma once
// Watching a file descriptor from the event loop, without a thread or a polling timer.

#include <functional>
#include <memory>

namespace korvane {

// Watching lasts as long as this object.
class Watch {
public:
    virtual ~Watch() = default;
};

class DescriptorWatcher {
public:
    virtual ~DescriptorWatcher() = default;
    // Runs `signalled` from the event loop whenever `fd` reports an exceptional condition
    // (poll's POLLPRI or POLLERR). The caller keeps `fd` open while the watch lives.
    virtual std::unique_ptr<Watch> watchExceptional(int fd, std::function<void()> signalled) = 0;
};

} // namespace korvane
