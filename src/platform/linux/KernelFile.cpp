#include "platform/linux/KernelFile.h"

#include <fcntl.h>
#include <unistd.h>

namespace korvane {

KernelFile::KernelFile(std::filesystem::path path) : path_(std::move(path)) {}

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
        descriptor_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor_ < 0)
        return std::nullopt;
    std::string text;
    char buffer[8192];
    ssize_t count = 0;
    while ((count = ::pread(descriptor_, buffer, sizeof buffer, static_cast<off_t>(text.size()))) >
           0)
        text.append(buffer, static_cast<std::size_t>(count));
    if (count < 0) {
        close();
        return std::nullopt;
    }
    return text;
}

} // namespace korvane
