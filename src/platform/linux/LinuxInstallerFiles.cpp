#include "platform/linux/LinuxInstallerFiles.h"

#include "platform/linux/PrivateFiles.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvane {

namespace fs = std::filesystem;

namespace {

std::string systemProblem(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Runs `path` in a new session from a grandchild that the init process adopts, so it
// neither waits on the program nor stays behind as its zombie. Only calls safe after
// fork in a threaded program are made before exec; an exec failure comes back through a
// pipe that closes on a successful exec.
std::string spawnDetached(const std::string& path) {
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
            char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
            ::execv(path.c_str(), argv);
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

} // namespace

LinuxInstallerFiles::LinuxInstallerFiles(fs::path temporaryRoot)
    : root_(std::move(temporaryRoot)) {}

fs::path LinuxInstallerFiles::defaultTemporaryRoot() {
    const char* tmpdir = std::getenv("TMPDIR");
    if (tmpdir && fs::path(tmpdir).is_absolute())
        return tmpdir;
    return "/tmp";
}

StoredInstaller LinuxInstallerFiles::store(std::string_view fileName, std::string_view bytes) {
    if (fileName.empty() || fileName == "." || fileName == ".." ||
        fileName.find('/') != std::string_view::npos)
        return {{}, "not a plain file name: " + std::string(fileName)};
    std::string folder = (root_ / "korvane-update-XXXXXX").string();
    if (!::mkdtemp(folder.data()))
        return {{}, systemProblem("cannot make a folder in " + root_.string())};
    const fs::path path = fs::path(folder) / fileName;
    const int fd = createExclusive(path);
    if (fd < 0) {
        const std::string problem = systemProblem("cannot create " + path.string());
        ::rmdir(folder.c_str());
        return {{}, problem};
    }
    const bool written = writeAll(fd, bytes);
    std::string problem = written ? "" : systemProblem("cannot write " + path.string());
    if (::close(fd) != 0 && written)
        problem = systemProblem("cannot write " + path.string());
    if (!problem.empty()) {
        discard(path.string());
        return {{}, problem};
    }
    return {path.string(), {}};
}

std::string LinuxInstallerFiles::start(const std::string& path) {
    if (::chmod(path.c_str(), S_IRWXU) != 0)
        return systemProblem("cannot make " + path + " executable");
    return spawnDetached(path);
}

void LinuxInstallerFiles::discard(const std::string& path) {
    ::unlink(path.c_str());
    ::rmdir(fs::path(path).parent_path().c_str());
}

} // namespace korvane
