#include "platform/linux/LinuxInstallerFiles.h"

#include "platform/linux/FileWriting.h"
#include "platform/linux/PrivateFiles.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvane {

namespace fs = std::filesystem;

namespace {

std::string systemProblem(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Puts back what a new program expects: every signal at its default and none blocked
// (the program ignores SIGPIPE, for one). Only calls safe after fork.
void resetSignals() {
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        if (signal != SIGKILL && signal != SIGSTOP)
            ::sigaction(signal, &standard, nullptr);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

// Runs the file open as `fd` in a new session from a grandchild that the init process
// adopts, so it neither waits on the program nor stays behind as its zombie. Only calls
// safe after fork in a threaded program are made before exec; an exec failure comes back
// through a pipe that closes on a successful exec. The descriptor stays open across the
// exec, so that an interpreter can read a script through /dev/fd.
std::string spawnDetached(int fd, const std::string& name) {
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return systemProblem("pipe");
    const pid_t child = ::fork();
    if (child < 0) {
        const std::string problem = systemProblem("fork");
        ::close(report[0]);
        ::close(report[1]);
        return problem;
    }
    if (child == 0) {
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            resetSignals();
            char* const argv[] = {const_cast<char*>(name.c_str()), nullptr};
            ::fcntl(fd, F_SETFD, 0);
            ::fexecve(fd, argv, environ);
            const int error = errno;
            (void)!::write(report[1], &error, sizeof error);
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got = 0;
    do
        got = ::read(report[0], &error, sizeof error);
    while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the installer's process cannot be made";
    if (got == static_cast<ssize_t>(sizeof error))
        return "exec: " + std::string(std::strerror(error));
    return {};
}

// Why programs cannot run from `folder`; empty when they can.
std::string noExecProblem(const fs::path& folder) {
    struct statvfs info {};
    if (::statvfs(folder.c_str(), &info) == 0 && (info.f_flag & ST_NOEXEC))
        return folder.string() + " is on a file system where programs may not run (noexec)";
    return "";
}

} // namespace

LinuxInstallerFiles::LinuxInstallerFiles(std::vector<fs::path> roots) : roots_(std::move(roots)) {}

LinuxInstallerFiles::~LinuxInstallerFiles() {
    for (const auto& [path, fd] : open_)
        ::close(fd);
}

StoredInstaller LinuxInstallerFiles::store(std::string_view fileName, std::string_view bytes) {
    if (fileName.empty() || fileName == "." || fileName == ".." ||
        fileName.find('/') != std::string_view::npos)
        return {{}, "not a plain file name: " + std::string(fileName)};
    std::string unusable;
    const fs::path root = firstPrivateFolder(roots_, unusable, noExecProblem);
    if (root.empty())
        return {{}, "no private folder where the installer may run: " + unusable};
    std::string folder = (root / "korvane-update-XXXXXX").string();
    if (!::mkdtemp(folder.data()))
        return {{}, systemProblem("cannot make a folder in " + root.string())};
    const fs::path path = fs::path(folder) / fileName;
    const int fd = createExclusive(path);
    if (fd < 0) {
        const std::string problem = systemProblem("cannot create " + path.string());
        ::rmdir(folder.c_str());
        return {{}, problem};
    }
    // Opened for reading before the writer closes: the same file to the end, and no
    // writer left to make its start fail as busy.
    const int reader = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    const bool written = reader >= 0 && writeAll(fd, bytes);
    std::string problem = written ? "" : systemProblem("cannot write " + path.string());
    if (::close(fd) != 0 && written)
        problem = systemProblem("cannot write " + path.string());
    if (reader >= 0)
        open_[path.string()] = reader;
    if (!problem.empty()) {
        discard(path.string());
        return {{}, problem};
    }
    return {path.string(), {}};
}

std::string LinuxInstallerFiles::start(const std::string& path) {
    const auto found = open_.find(path);
    if (found == open_.end())
        return path + " is no installer stored here";
    if (::fchmod(found->second, S_IRWXU) != 0)
        return systemProblem("cannot make " + path + " executable");
    return spawnDetached(found->second, path);
}

void LinuxInstallerFiles::discard(const std::string& path) {
    if (const auto found = open_.find(path); found != open_.end()) {
        ::close(found->second);
        open_.erase(found);
    }
    ::unlink(path.c_str());
    ::rmdir(fs::path(path).parent_path().c_str());
}

} // namespace korvane
