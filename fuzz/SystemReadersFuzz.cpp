// The kernel's files as the readers meet them: the input's NUL-separated parts become
// the files of a small /proc, /sys and /etc tree.
#include "platform/ProcessorValueNames.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/VirtualScheduler.h"
#include "platform/linux/LinuxCpuCounters.h"
#include "platform/linux/LinuxDiskCounters.h"
#include "platform/linux/LinuxMemoryStatus.h"
#include "platform/linux/LinuxMountTable.h"
#include "platform/linux/LinuxNetworkCounters.h"
#include "platform/linux/LinuxPlatformValues.h"
#include "platform/linux/LinuxPowerStatus.h"
#include "platform/linux/LinuxProcessTable.h"
#include "platform/linux/LinuxTemperatureSensor.h"
#include "platform/linux/LinuxVersion.h"
#include "platform/linux/ProcessorValues.h"

#include "FuzzInput.h"

#include <array>

namespace {
// The paths, relative to the scratch root, that the input's parts fill in order: part i becomes
// file i. An input with fewer NUL bytes fills only the first files, and the last part written
// keeps the rest of the input, NUL bytes included.
constexpr std::array kFiles{
    "proc/stat",
    "proc/meminfo",
    "proc/self/mountinfo",
    "etc/fstab",
    "proc/1/stat",
    "proc/cpuinfo",
    "proc/sys/kernel/osrelease",
    "etc/os-release",
    "sys/class/power_supply/BAT0/type",
    "sys/class/power_supply/BAT0/status",
    "sys/class/power_supply/BAT0/energy_now",
    "sys/class/power_supply/BAT0/energy_full",
    "sys/class/power_supply/BAT0/power_now",
    "sys/class/power_supply/BAT0/capacity",
    "sys/class/power_supply/BAT0/voltage_min_design",
    "sys/class/power_supply/AC/type",
    "sys/class/power_supply/AC/online",
    "proc/net/dev",
    "sys/class/net/eth0/operstate",
    "sys/class/net/eth0/flags",
    "sys/class/net/eth0/speed",
    "sys/class/net/eth0/type",
    "sys/class/net/eth0/ifindex",
    "sys/class/net/eth0/iflink",
    "sys/class/net/eth0/uevent",
    "sys/class/hwmon/hwmon0/name",
    "sys/class/hwmon/hwmon0/temp1_label",
    "sys/class/hwmon/hwmon0/temp1_input",
    "sys/class/hwmon/hwmon0/temp1_crit",
    "sys/class/thermal/thermal_zone0/temp",
    "sys/class/thermal/thermal_zone0/trip_point_0_type",
    "sys/class/thermal/thermal_zone0/trip_point_0_temp",
    "proc/diskstats",
    "sys/block/sda/device",
};
} // namespace

// Each input builds its own small tree, then runs every reader over it once.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvane;
    const auto root = fuzz::scratchFolder() / "root";
    // The scratch folder is shared by every input of the process, so it is emptied first;
    // otherwise files from an earlier, longer input would still be read.
    std::filesystem::remove_all(root);
    // For the input "a\0b" the parts are "a" and "b": proc/stat gets "a", proc/meminfo gets "b",
    // and every other file in the list is absent.
    const auto parts = fuzz::splitParts(fuzz::asText(data, size), kFiles.size());
    for (std::size_t i = 0; i < parts.size(); ++i)
        fuzz::writeFile(root / kFiles[i], parts[i]);

    // Made once per process and shared by every input; the readers that take a clock get this fake
    // one, started at a fixed date, instead of the machine's.
    static VirtualScheduler scheduler;
    static FakeClock clock(scheduler, makeDate(2026, 12, 13, 9, 0, 0));
    (void)LinuxCpuCounters(root, clock, 100).read();
    // The results are thrown away; the fuzzer only looks for crashes and hangs while the readers
    // parse the files.
    LinuxMemoryStatus memory(root);
    (void)memory.read();
    (void)LinuxMountTable(root).fixedFilesystems();
    (void)LinuxProcessTable(root).count();
    (void)LinuxPowerStatus(root).read();
    (void)LinuxNetworkCounters(root, clock).read();
    (void)LinuxDiskCounters(root, clock).read();
    (void)LinuxTemperatureSensor(root).read();
    (void)readLinuxVersion(root);
    LinuxPlatformValues values;
    // The processor values are filled from the files under the root, then read back through the
    // registry-style lookup, so both the parsing and the lookup run.
    provideProcessorValues(values, root);
    // Each of the three names is looked up, whether or not the input gave the files anything to
    // fill it with.
    for (const auto name : {kProcessorNameValue, kVendorValue, kMegahertzValue})
        (void)values.registryRead(RegistryRoot::LocalMachine, kCentralProcessorKey, name);
    // Zero tells libFuzzer the input was taken; no input is rejected here.
    return 0;
}
