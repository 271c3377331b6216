#pragma once
// A /proc or /sys file read again and again, such as a monitor's counters. The
// descriptor stays open and every read starts at the file's beginning, so the kernel
// produces the current contents without a path lookup and an open each time.

#include <filesystem>
#include <optional>
#include <string>

namespace korvane {

class KernelFile {
public:
    explicit KernelFile(std::filesystem::path path);
    ~KernelFile();
    KernelFile(const KernelFile&) = delete;
    KernelFile& operator=(const KernelFile&) = delete;

    // The whole current contents; empty when the file cannot be opened or read, in
    // which case the next read opens it again.
    std::optional<std::string> read();

private:
    void close();

    std::filesystem::path path_;
    int descriptor_ = -1;
};

} // namespace korvane
