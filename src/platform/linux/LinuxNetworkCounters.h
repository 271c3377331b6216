#pragma once
// Interface byte counters from /proc/net/dev, with each interface's state and link
// speed from /sys/class/net/IF (operstate, flags, speed). Loopback, bridges and veth
// pairs are left out, which is decided when an interface appears. The table stays open
// between readings, and no other file does. The table is read each time; the states
// when interfaces come or go and otherwise every 5 s of monotonic time, and the speed
// again when an interface's state changes.

#include "platform/Clock.h"
#include "platform/NetworkCounters.h"
#include "platform/linux/KernelFile.h"

#include <filesystem>
#include <memory>

namespace korvane {

class LinuxNetworkCounters : public NetworkCounters {
public:
    // `root` is the folder that holds proc/ and sys/ ("/" on a live system).
    LinuxNetworkCounters(std::filesystem::path root, const Clock& clock);
    ~LinuxNetworkCounters() override;
    std::optional<NetworkSample> read() override;

private:
    struct Details;
    std::filesystem::path root_;
    const Clock& clock_;
    KernelFile table_;
    std::unique_ptr<Details> details_;
};

} // namespace korvane
