/*
 * Writes files at the system-call level. writeAll repeats write() until every byte is out.
 * replaceFile uses it to fill a hidden mkstemp file in the target's folder: it sets the mode,
 * fsyncs the file, renames it over the target, and then fsyncs the folder through syncFolder. On
 * any failure the temporary file is unlinked and a message is returned.
 */
#include "platform/linux/FileWriting.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane {

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        // A write of zero bytes also counts as failure, so the loop cannot spin without progress.
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::string replaceFile(const std::filesystem::path& file, std::string_view text, mode_t mode,
                        Replaces replaces) {
    struct stat existing {};
    if (replaces == Replaces::RegularFileOnly && ::lstat(file.c_str(), &existing) == 0 &&
        !S_ISREG(existing.st_mode))
        return "cannot write " + file.string() + ": not a regular file, and only one is replaced";
    const std::filesystem::path folder =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::string temporary = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return "cannot create a file in " + folder.string() + ": " + std::strerror(errno);
    const bool written = ::fchmod(fd, mode) == 0 && writeAll(fd, text) && ::fsync(fd) == 0;
    // errno is saved before close, which may change it. After a good write whose rename failed,
    // the later errno is reported instead.
    const int writeErrno = errno;
    ::close(fd);
    if (!written || ::rename(temporary.c_str(), file.c_str()) != 0) {
        const std::string problem =
            "cannot write " + file.string() + ": " + std::strerror(written ? errno : writeErrno);
        ::unlink(temporary.c_str());
        return problem;
    }
    syncFolder(folder);
    return {};
}

} // namespace korvane
