/*
 * Watches the mount table for changes: the file is opened read-only and its descriptor handed to
 * the watcher for exceptional conditions, so `changed` runs each time the kernel signals one. The
 * returned watch owns both the descriptor and the watcher's registration. Null means the file
 * could not be opened.
 */
#include "platform/linux/LinuxMountChanges.h"

#include <fcntl.h>
#include <unistd.h>

namespace korvane {

namespace {
// Keeps the mount table open while the event loop watches it.
class MountTableWatch : public Watch {
public:
    explicit MountTableWatch(int fd) : fd_(fd) {}
    ~MountTableWatch() override {
        // The registration goes first, so the watcher is not left watching a descriptor number
        // that the close would free for reuse.
        watch_.reset();
        ::close(fd_);
    }
    int fd() const { return fd_; }
    void keep(std::unique_ptr<Watch> watch) { watch_ = std::move(watch); }

private:
    int fd_;
    std::unique_ptr<Watch> watch_;
};
} // namespace

std::unique_ptr<Watch> LinuxMountChanges::watch(std::function<void()> changed) {
    const int fd = ::open(mountinfo_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    auto watch = std::make_unique<MountTableWatch>(fd);
    watch->keep(watcher_.watchExceptional(fd, std::move(changed)));
    return watch;
}

} // namespace korvane
