#pragma once
// The system readings of a Linux machine, every reader taking the root folder that holds
// proc/, sys/ and etc/ ("/" on a live system).

#include "metrics/SystemReadings.h"
#include "platform/linux/LinuxCpuCounters.h"
#include "platform/linux/LinuxDiskCounters.h"
#include "platform/linux/LinuxDiskSpace.h"
#include "platform/linux/LinuxMemoryStatus.h"
#include "platform/linux/LinuxMountChanges.h"
#include "platform/linux/LinuxMountTable.h"
#include "platform/linux/LinuxNetworkCounters.h"
#include "platform/linux/LinuxPlatformValues.h"
#include "platform/linux/LinuxPowerStatus.h"
#include "platform/linux/LinuxProcessTable.h"
#include "platform/linux/LinuxTemperatureSensor.h"
#include "platform/linux/UnavailableReadings.h"

#include <filesystem>

namespace korvane {

class LinuxSystemReadings {
public:
    // Mount changes are reported through `watcher`'s event loop.
    LinuxSystemReadings(const std::filesystem::path& root, const Clock& clock,
                        DescriptorWatcher& watcher);
    LinuxSystemReadings(const LinuxSystemReadings&) = delete;
    LinuxSystemReadings& operator=(const LinuxSystemReadings&) = delete;

    SystemReadings& readings() { return readings_; }

private:
    LinuxCpuCounters counters_;
    LinuxMemoryStatus memory_;
    LinuxPowerStatus power_;
    LinuxDiskSpace disks_;
    LinuxMountTable mounts_;
    LinuxMountChanges mountChanges_;
    LinuxProcessTable processes_;
    LinuxResourceMeter resources_;
    LinuxPlatformValues platformValues_;
    LinuxNetworkCounters network_;
    LinuxDiskCounters diskCounters_;
    LinuxTemperatureSensor temperature_;
    SystemReadings readings_;
};

} // namespace korvane
