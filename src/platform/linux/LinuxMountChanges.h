#pragma once
// Mount changes as the kernel signals them: a poll on /proc/self/mountinfo reports an
// exceptional condition (POLLPRI, POLLERR) after every change of the mount table.

#include "platform/MountChanges.h"

#include <filesystem>

namespace korvane {

class LinuxMountChanges : public MountChanges {
public:
    // `root` is the folder that holds proc/ ("/" on a live system).
    LinuxMountChanges(std::filesystem::path root, DescriptorWatcher& watcher)
        : mountinfo_(std::move(root) / "proc/self/mountinfo"), watcher_(watcher) {}

    std::unique_ptr<Watch> watch(std::function<void()> changed) override;

private:
    std::filesystem::path mountinfo_;
    DescriptorWatcher& watcher_;
};

} // namespace korvane
