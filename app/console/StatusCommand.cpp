#include "ConsoleCommands.h"

#include "metrics/CpuSamplerFactory.h"
#include "metrics/CpuUsageNT.h"
#include "metrics/SystemVersion.h"
#include "monitor/StatusReport.h"
#include "platform/linux/IniSettingsFile.h"
#include "platform/linux/LinuxClock.h"
#include "platform/linux/LinuxSystemReadings.h"
#include "platform/linux/PollScheduler.h"

#include <chrono>
#include <thread>

namespace korvane {

int runStatusCommand(const CommandLine& command, std::ostream& out) {
    LinuxClock clock;
    PollScheduler loop;
    LinuxSystemReadings machine("/", clock, loop);
    SystemReadings& system = machine.readings();
    std::unique_ptr<CpuSampler> cpu;
    if (command.statusIntervalMs > 0) {
        cpu = createCpuSampler(system.counters);
        std::this_thread::sleep_for(std::chrono::milliseconds(command.statusIntervalMs));
    } else {
        // Never primed, its previous counters are those of the system's start: the
        // figure covers the whole time since.
        cpu = std::make_unique<clsCPUUsageNT>(system.counters);
    }

    IniSettingsFile settings(IniSettingsFile::defaultFolder());
    const auto drives =
        listFixedDrives(system.mounts, settings).value_or(std::vector<FixedDrive>{});
    const auto figures =
        statusFigures(*cpu, {system.memory, system.power, system.disks, system.resources},
                      windowsVersionIndex(system.version), drives);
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
