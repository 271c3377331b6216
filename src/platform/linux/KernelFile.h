#pragma once
// A /proc or /sys file read again and again, such as a monitor's counters. The
// descriptor stays open and every read starts at the file's beginning, so the kernel
// produces the current contents without a path lookup and an open each time.
//
// Every read is bounded by the file's kind, and only a regular file is read: a device
// or a FIFO put in a file's place (a bind mount of /dev/zero, a pipe with no writer)
// is unreadable instead of read without end or waited on.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace korvane {

// The most a file of each kind may hold; a longer one is unreadable.
enum class KernelFileKind : std::size_t {
    // A single value: a sensor's input, a name, a state, a speed.
    Value = std::size_t{4} << 10,
    // A table: /proc/stat, /proc/net/dev, /proc/meminfo, /proc/cpuinfo, mountinfo; room
    // for hundreds of processors and thousands of interfaces or mounts.
    Table = std::size_t{16} << 20,
};

class KernelFile {
public:
    KernelFile(std::filesystem::path path, KernelFileKind kind);
    ~KernelFile();
    KernelFile(const KernelFile&) = delete;
    KernelFile& operator=(const KernelFile&) = delete;

    // The whole current contents; empty when the file cannot be opened or read, is no
    // regular file or is longer than its kind allows, in which case the next read opens
    // it again.
    std::optional<std::string> read();

private:
    void close();

    std::filesystem::path path_;
    KernelFileKind kind_;
    int descriptor_ = -1;
};

// Opens a regular file for reading without ever blocking; -1 with errno set otherwise
// (EINVAL for a file that is not a regular one).
int openRegularFile(const std::filesystem::path& path);

// Reads the descriptor from `offset` on into `text` until its end. Fails with EFBIG
// when the contents would pass `maxBytes`, with errno for a failed read; 0 on success.
int readAtMost(int descriptor, std::size_t maxBytes, std::string& text);

} // namespace korvane
