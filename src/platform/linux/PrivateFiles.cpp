/*
 * Finds, creates and checks folders owned by the effective user, locks files, and manages
 * per-process temporary files. The folder checks return an explanation rather than a flag, empty
 * meaning fine, so firstPrivateFolder can join the reasons of every rejected candidate. Temporary
 * files carry the writer's process id in their name, which lets removeStaleTemporaries tell
 * abandoned ones from those still in use.
 */
#include "platform/linux/PrivateFiles.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane {

namespace fs = std::filesystem;

std::string foreignFolderProblem(const fs::path& folder) {
    struct stat info {};
    // stat follows links, so a link to the user's own folder passes; only a missing folder counts
    // as no problem.
    if (::stat(folder.c_str(), &info) != 0)
        return errno == ENOENT ? "" : folder.string() + ": " + std::strerror(errno);
    if (!S_ISDIR(info.st_mode))
        return folder.string() + " is not a folder";
    if (info.st_uid != ::geteuid())
        return folder.string() + " belongs to another user";
    return "";
}

std::string makeOwnFolder(const fs::path& folder) {
    if (folder.is_relative())
        return "no settings folder (no home folder is known)";
    std::error_code ignored;
    // Parents get default permissions; their errors are left for the mkdir below to report.
    fs::create_directories(folder.parent_path(), ignored);
    // An existing folder is accepted here; the ownership check that follows decides.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return folder.string() + ": " + std::strerror(errno);
    return foreignFolderProblem(folder);
}

std::string privateFolderProblem(const fs::path& folder) {
    struct stat info {};
    // lstat does not follow links, so a link is reported as not a folder.
    if (::lstat(folder.c_str(), &info) != 0)
        return folder.string() + ": " + std::strerror(errno);
    if (!S_ISDIR(info.st_mode))
        return folder.string() + " is not a folder";
    if (info.st_uid != ::geteuid())
        return folder.string() + " belongs to another user";
    // Group or world write access rules the folder out even when the owner is right.
    if (info.st_mode & (S_IWGRP | S_IWOTH))
        return folder.string() + " may be written by others";
    return "";
}

std::vector<fs::path> privateFolderCandidates(const std::vector<fs::path>& fallbacks) {
    std::vector<fs::path> folders;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/')
        folders.emplace_back(runtime);
    folders.insert(folders.end(), fallbacks.begin(), fallbacks.end());
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    // Only one cache location is added: XDG_CACHE_HOME wins over HOME.
    if (cache && *cache == '/')
        folders.push_back(fs::path(cache) / "Korvane");
    else if (home && *home == '/')
        folders.push_back(fs::path(home) / ".cache" / "Korvane");
    return folders;
}

fs::path firstPrivateFolder(const std::vector<fs::path>& candidates, std::string& problem,
                            const std::function<std::string(const fs::path&)>& check) {
    problem.clear();
    for (const fs::path& folder : candidates) {
        if (folder.is_relative())
            continue;
        std::error_code ignored;
        fs::create_directories(folder.parent_path(), ignored);
        ::mkdir(folder.c_str(), 0700);
        std::string why = privateFolderProblem(folder);
        if (why.empty() && check)
            why = check(folder);
        if (why.empty())
            return folder;
        // Reasons accumulate, as in "a belongs to another user; b may be written by others".
        problem += (problem.empty() ? "" : "; ") + why;
    }
    if (problem.empty())
        problem = "no folder to use";
    return {};
}

FileLock::FileLock(const fs::path& path) {
    // Up to three tries: open an existing file, else create it; EEXIST means another process
    // created it in between and ENOENT that it vanished, so the loop tries again.
    for (int attempt = 0; fd_ < 0 && attempt < 3; ++attempt) {
        fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd_ < 0 && errno == ENOENT)
            fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        // O_NOFOLLOW makes a link fail with an error other than these, and the lock stays unheld.
        if (fd_ < 0 && errno != ENOENT && errno != EEXIST)
            return; // a link or a file we may not open
    }
    struct stat info {};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode))
        return;
    int result = 0;
    // flock blocks until the lock is granted; an interrupting signal just restarts the wait.
    while ((result = ::flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {
    }
    locked_ = result == 0;
}

FileLock::~FileLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

fs::path temporaryFor(const fs::path& file) {
    // For example "settings.json.tmp-4242" for process 4242.
    return file.string() + ".tmp-" + std::to_string(::getpid());
}

int createExclusive(const fs::path& path) {
    ::unlink(path.c_str());
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

void removeStaleTemporaries(const fs::path& file) {
    const std::string prefix = file.filename().string() + ".tmp-";
    std::error_code error;
    for (fs::directory_iterator entry(file.parent_path(), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (!name.starts_with(prefix))
            continue;
        const char* digits = name.c_str() + prefix.size();
        const char* last = name.c_str() + name.size();
        pid_t writer = 0;
        const auto [stop, failure] = std::from_chars(digits, last, writer);
        // The whole suffix must be a positive number, and this process's own file is kept.
        if (failure != std::errc() || stop != last || writer <= 0 || writer == ::getpid())
            continue;
        // Signal 0 only tests the process; ESRCH means it is gone, while any other error, such as
        // for another user's process, keeps the file.
        if (::kill(writer, 0) != 0 && errno == ESRCH)
            ::unlink(entry->path().c_str());
    }
}

} // namespace korvane
