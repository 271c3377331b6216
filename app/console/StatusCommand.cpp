#include "ConsoleCommands.h"

#include "metrics/CpuSamplerFactory.h"
#include "metrics/CpuUsageNT.h"
#include "metrics/SystemVersion.h"
#include "monitor/StatusReport.h"
#include "platform/linux/IniSettingsFile.h"
#include "platform/linux/LinuxClock.h"
#include "platform/linux/LinuxCpuCounters.h"
#include "platform/linux/LinuxDiskSpace.h"
#include "platform/linux/LinuxMemoryStatus.h"
#include "platform/linux/LinuxMountTable.h"
#include "platform/linux/LinuxPowerStatus.h"
#include "platform/linux/LinuxVersion.h"
#include "platform/linux/UnavailableReadings.h"

#include <chrono>
#include <thread>
#include <unistd.h>

namespace korvane {

int runStatusCommand(const CommandLine& command, std::ostream& out) {
    const std::filesystem::path root = "/";
    const auto version = readLinuxVersion(root);
    LinuxClock clock;
    LinuxCpuCounters counters(root, clock, ::sysconf(_SC_CLK_TCK));
    LinuxCpuStatistic statistic;
    std::unique_ptr<CpuSampler> cpu;
    if (command.statusIntervalMs > 0) {
        cpu = createCpuSampler(isNtFamily(version), {counters, statistic});
        std::this_thread::sleep_for(std::chrono::milliseconds(command.statusIntervalMs));
    } else {
        // Never primed, its previous counters are those of the system's start: the
        // figure covers the whole time since.
        cpu = std::make_unique<clsCPUUsageNT>(counters);
    }

    IniSettingsFile settings(IniSettingsFile::defaultFolder());
    LinuxMountTable mounts(root);
    const auto drives = listFixedDrives(mounts, settings).value_or(std::vector<FixedDrive>{});
    LinuxMemoryStatus memory(root);
    LinuxPowerStatus power(root);
    LinuxDiskSpace disks;
    LinuxResourceMeter resources;
    const auto figures = statusFigures(*cpu, {memory, power, disks, resources},
                                       windowsVersionIndex(version), drives);
    if (command.statusJson) {
        out << statusJson(figures) << '\n';
    } else {
        for (const auto& line : statusLines(figures))
            out << line << '\n';
    }
    cpu->Terminate();
    return 0;
}

} // namespace korvane
