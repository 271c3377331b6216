/*
 * Finds and takes the instance lock for this user and display. canonicalDisplay reduces the
 * display variables to one file-safe name, defaultPath puts korvane-<name>.lock in the first
 * private folder found, and acquire opens that file and tries a non-blocking exclusive flock. The
 * descriptor stays open in fd_ until destruction, which keeps the lock held.
 */
#include "platform/linux/InstanceLock.h"

#include "core/Log.h"
#include "platform/linux/PrivateFiles.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane {

namespace fs = std::filesystem;

namespace {

bool allDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

} // namespace

std::string canonicalDisplay(std::string_view wayland, std::string_view x11) {
    std::string name;
    if (!wayland.empty()) {
        name = wayland;
    } else if (x11.empty()) {
        name = "none";
    } else {
        // [host]:display[.screen]; "unix" is the local host by its other name.
        const auto colon = x11.rfind(':');
        std::string_view host = colon == std::string_view::npos ? "" : x11.substr(0, colon);
        std::string_view number = colon == std::string_view::npos ? x11 : x11.substr(colon + 1);
        const auto dot = number.find('.');
        if (dot != std::string_view::npos && allDigits(number.substr(dot + 1)))
            number = number.substr(0, dot);
        if (host == "unix")
            host = "";
        name = std::string(host) + ":" + std::string(number);
        if (colon == std::string_view::npos || !allDigits(number))
            name = x11; // no form known to canonicalize: taken as it is
    }
    // Slashes become underscores so a Wayland name such as "a/b" cannot add folders to the lock
    // file's name.
    for (char& c : name)
        if (c == '/')
            c = '_';
    return name;
}

fs::path InstanceLock::defaultPath() {
    std::string problem;
    const fs::path folder = firstPrivateFolder(
        privateFolderCandidates({fs::path("/tmp") / ("korvane-" + std::to_string(::geteuid()))}),
        problem);
    if (folder.empty()) {
        logWarning(problem);
        return {};
    }
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* x11 = std::getenv("DISPLAY");
    return folder /
           ("korvane-" + canonicalDisplay(wayland ? wayland : "", x11 ? x11 : "") + ".lock");
}

InstanceLock::InstanceLock(fs::path path) : path_(std::move(path)) {}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool InstanceLock::acquire() {
    if (path_.empty()) {
        problem_ = "no private folder for the instance lock";
        return false;
    }
    const std::string folderProblem = privateFolderProblem(path_.parent_path());
    if (!folderProblem.empty()) {
        problem_ = "the instance lock's folder is not used: " + folderProblem;
        return false;
    }
    // O_NOFOLLOW refuses a symbolic link at the lock's name, and the fstat check below refuses
    // anything that is not a regular file.
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    struct stat info {};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem_ = "cannot open the instance lock " + path_.string() + ": " +
                   (fd_ < 0 ? std::strerror(errno) : "not a plain file");
        return false;
    }
    // LOCK_NB makes a lock held elsewhere fail at once. That false leaves problem_ empty, which is
    // how callers tell a running program from an error.
    return ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

} // namespace korvane
