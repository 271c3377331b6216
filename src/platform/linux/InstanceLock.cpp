#include "platform/linux/InstanceLock.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane {

namespace fs = std::filesystem;

fs::path InstanceLock::defaultPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const fs::path folder = runtime && *runtime == '/'
                                ? fs::path(runtime)
                                : fs::path("/tmp") / ("korvane-" + std::to_string(::getuid()));
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* x11 = std::getenv("DISPLAY");
    std::string display = wayland && *wayland ? wayland : x11 && *x11 ? x11 : "none";
    for (char& c : display)
        if (c == '/')
            c = '_';
    return folder / ("korvane-" + display + ".lock");
}

InstanceLock::InstanceLock(fs::path path) : path_(std::move(path)) {}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool InstanceLock::acquire() {
    // A folder of our own (the /tmp fallback is created private); never through a link.
    ::mkdir(path_.parent_path().c_str(), 0700);
    struct stat folder {};
    if (::lstat(path_.parent_path().c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode) ||
        folder.st_uid != ::getuid())
        return true; // a lock that cannot be made safely must not keep the program from starting
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0)
        return true; // a lock that cannot be made must not keep the program from starting
    return ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

} // namespace korvane
