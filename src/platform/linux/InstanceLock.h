#pragma once
// One running program per user and display: an exclusive lock on a file in the
// user's runtime folder, held for the life of the process and freed by the system
// however the process ends.

#include <filesystem>
#include <string>

namespace korvane {

class InstanceLock {
public:
    // The lock file for this user and display: $XDG_RUNTIME_DIR (else /tmp with the
    // user id) / korvane-<display>.lock.
    static std::filesystem::path defaultPath();

    explicit InstanceLock(std::filesystem::path path);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False when another process holds it.
    bool acquire();

private:
    std::filesystem::path path_;
    int fd_ = -1;
};

} // namespace korvane
