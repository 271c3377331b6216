#pragma once
// One running program per user and display: an exclusive lock on a file in a folder
// only the user may write, held for the life of the process and freed by the system
// however the process ends. The control socket lives beside it.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// The display's name as one form for all spellings of it: ":57" for ":57", ":57.0"
// and "unix:57", "host:57" for a display elsewhere; a Wayland display's name when there
// is one; "none" without a display.
std::string canonicalDisplay(std::string_view wayland, std::string_view x11);

class InstanceLock {
public:
    // The lock file for this user and display: korvane-<display>.lock in the first
    // private one of $XDG_RUNTIME_DIR, /tmp/korvane-<uid> and the user's cache folder
    // (Korvane); empty when there is none.
    static std::filesystem::path defaultPath();

    explicit InstanceLock(std::filesystem::path path);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True once the lock is held. False when another process holds it, or when it
    // cannot be made (then `problem` says why).
    bool acquire();
    const std::string& problem() const { return problem_; }

private:
    std::filesystem::path path_;
    int fd_ = -1;
    std::string problem_;
};

} // namespace korvane
