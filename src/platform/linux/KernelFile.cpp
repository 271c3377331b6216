/*
 * Opens and reads kernel-style files. openRegularFile opens without blocking and refuses anything
 * but a regular file. readAtMost reads by offset up to end of file, within a bound. KernelFile
 * keeps its descriptor between read calls and closes it after a failed read, so the next call
 * reopens.
 */
#include "platform/linux/KernelFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane {

int openRegularFile(const std::filesystem::path& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0)
        return -1;
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        errno = EINVAL;
        return -1;
    }
    return descriptor;
}

int readAtMost(int descriptor, std::size_t maxBytes, std::string& text) {
    char buffer[8192];
    for (;;) {
        // Reading at offset text.size() starts each read call at the file's beginning without
        // seeking, so a kept descriptor can be read again.
        const ssize_t count =
            ::pread(descriptor, buffer, sizeof buffer, static_cast<off_t>(text.size()));
        if (count == 0)
            return 0;
        if (count < 0)
            return errno;
        // Going past maxBytes fails as EFBIG, and text keeps only the bytes read before.
        if (text.size() + static_cast<std::size_t>(count) > maxBytes)
            return EFBIG;
        text.append(buffer, static_cast<std::size_t>(count));
    }
}

KernelFile::KernelFile(std::filesystem::path path, KernelFileKind kind)
    : path_(std::move(path)), kind_(kind) {}

KernelFile::~KernelFile() {
    close();
}

void KernelFile::close() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = -1;
}

std::optional<std::string> KernelFile::read() {
    if (descriptor_ < 0)
        descriptor_ = openRegularFile(path_);
    if (descriptor_ < 0)
        return std::nullopt;
    std::string text;
    // The bound in bytes is the kind's numeric value.
    if (readAtMost(descriptor_, static_cast<std::size_t>(kind_), text) != 0) {
        close();
        return std::nullopt;
    }
    return text;
}

} // namespace korvane
