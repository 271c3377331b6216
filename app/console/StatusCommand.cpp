#include "ConsoleCommands.h"

#include "console/OpenMetrics.h"
#include "console/StatusReport.h"
#include "core/Log.h"
#include "metrics/CpuSamplerFactory.h"
#include "metrics/CpuUsageNT.h"
#include "metrics/ProcessorDescription.h"
#include "metrics/SystemVersion.h"
#include "platform/linux/FileWriting.h"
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
    ExtraReadings extras(system);
    // Read exactly before and after the sample: the shares cover it.
    TopProcesses top(system.processes, clock,
                     static_cast<std::size_t>(command.statusTop.value_or(0)), 0);
    if (command.statusIntervalMs > 0) {
        cpu = createCpuSampler(system.counters);
        extras.refresh({.network = true, .disks = true}); // the rates run from here
        if (command.statusTop)
            top.read();
        std::this_thread::sleep_for(std::chrono::milliseconds(command.statusIntervalMs));
    } else {
        // Never primed, its previous counters are those of the system's start: the
        // figure covers the whole time since.
        cpu = std::make_unique<clsCPUUsageNT>(system.counters);
    }

    IniSettingsFile store(IniSettingsFile::defaultFolder());
    // A report writes nothing: drives seen for the first time get the letters the program
    // would give them, unstored.
    ItemCatalogue catalogue(system.mounts, store, NewDriveLetters::NotStored);
    catalogue.readDrives();
    ItemSampler sampler(
        {cpu.get(), system.memory, system.power, system.disks, system.resources, extras},
        FirstRateRead::Skipped);
    // Scripts and time series find every item in its place, read or not.
    const auto figures =
        statusFigures(sampler, windowsVersionIndex(system.version), catalogue.drives(),
                      command.statusOpenMetrics || command.statusJson ? AbsentItems::Unread
                                                                      : AbsentItems::Omitted);
    cpu->Terminate();
    if (command.statusOpenMetrics) {
        Settings settings(store);
        const std::string text =
            openMetricsText(figures, {system.network.read(), system.diskCounters.read()},
                            recordedClockMeasurement(settings));
        if (!command.metricsFile) {
            out << text;
            return 0;
        }
        // Readable by the collector, which may run as another user.
        const std::string problem =
            replaceFile(*command.metricsFile, text, 0644, Replaces::RegularFileOnly);
        if (problem.empty())
            return 0;
        logError(problem);
        return 1;
    }
    if (command.statusJson) {
        out << statusJson(rfc3339Text(clock.utcNow()), processorDescription(system.platformValues),
                          figures, command.statusTop ? top.read() : std::nullopt)
            << '\n';
    } else {
        for (const auto& line : statusLines(figures))
            out << line << '\n';
    }
    return 0;
}

} // namespace korvane
