/*
 * Builds every Linux reader from one root folder and binds them into a single SystemReadings that
 * readings() hands out.
 */
#include "platform/linux/LinuxSystemReadings.h"

#include "platform/linux/LinuxVersion.h"
#include "platform/linux/ProcessorValues.h"

#include <unistd.h>

namespace korvane {

// Members are built in declaration order, so readings_, declared last, is built after every reader
// it names; the clock tick rate goes to the CPU counters, the online CPU count to readings_, and
// processor values are filled in once all members exist.
LinuxSystemReadings::LinuxSystemReadings(const std::filesystem::path& root, const Clock& clock,
                                         DescriptorWatcher& watcher)
    : counters_(root, clock, ::sysconf(_SC_CLK_TCK)), memory_(root), power_(root), mounts_(root),
      mountChanges_(root, watcher), processes_(root), network_(root, clock),
      diskCounters_(root, clock),
      temperature_(root), readings_{counters_,
                                    memory_,
                                    power_,
                                    disks_,
                                    mounts_,
                                    mountChanges_,
                                    processes_,
                                    resources_,
                                    platformValues_,
                                    network_,
                                    diskCounters_,
                                    temperature_,
                                    readLinuxVersion(root),
                                    static_cast<int>(::sysconf(_SC_NPROCESSORS_ONLN))} {
    provideProcessorValues(platformValues_, root);
}

} // namespace korvane
