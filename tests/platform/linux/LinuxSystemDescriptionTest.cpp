/*
 * Checks the processor values that LinuxSystemReadings and provideProcessorValues derive from
 * fixture files, and the text processorDescription builds from them. It also checks the version
 * record readLinuxVersion gives for a distribution and for a root without version files.
 */
#include "metrics/ProcessorDescription.h"
#include "metrics/SystemVersion.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/VirtualScheduler.h"
#include "platform/linux/LinuxSystemReadings.h"
#include "platform/linux/LinuxVersion.h"
#include "platform/linux/MetricsFixtures.h"
#include "platform/linux/ProcessorValues.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// The key is written in lower case and still finds the values, since names match without regard to
// case.
RegistryValue processorValue(PlatformValues& values, std::string_view name) {
    return values.registryRead(RegistryRoot::LocalMachine,
                               "hardware\\description\\system\\centralprocessor\\0", name);
}

TEST(ProcessorValues, TheMachinesReadingsServeCpuinfoAndTheHighestCpufreqMaximum) {
    VirtualScheduler loop;
    FakeClock clock(loop, DateValue{});
    LinuxSystemReadings machine(test::metricsFixture("processor"), clock, loop);
    PlatformValues& values = machine.readings().platformValues;
    EXPECT_EQ(processorValue(values, "ProcessorNameString").asText(),
              "Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz");
    EXPECT_EQ(processorValue(values, "VendorIdentifier").asText(), "GenuineIntel");
    // 3600 MHz is the highest cpufreq maximum, not the 1.60 GHz in the model name.
    EXPECT_EQ(processorValue(values, "~MHz").number, 3600u);
    // The description drops the (R) and (TM) marks and appends no speed, since the name already
    // carries one.
    EXPECT_EQ(processorDescription(values), "Intel Core i5-8250U CPU @ 1.60GHz");
}

TEST(ProcessorValues, WithoutCpufreqTakeTheHighestCurrentSpeed) {
    LinuxPlatformValues values;
    provideProcessorValues(values, test::metricsFixture("cpu"));
    // Without cpufreq the highest current speed, 3800 MHz, is taken, and the description appends
    // it as 3.80 GHz.
    EXPECT_EQ(processorValue(values, "~MHz").number, 3800u);
    EXPECT_EQ(processorDescription(values), "AMD Ryzen 7 5800X 8-Core Processor (3.80 GHz)");
}

TEST(ProcessorValues, AreMissingWithoutCpuinfo) {
    LinuxPlatformValues values;
    provideProcessorValues(values, test::metricsFixture("memory"));
    EXPECT_TRUE(processorValue(values, "ProcessorNameString").isError());
    EXPECT_TRUE(processorValue(values, "~MHz").isError());
    // Without cpuinfo every processor value is an error, and the description falls back to a fixed
    // text.
    EXPECT_EQ(processorDescription(values), "Unknown processor type");
}

TEST(LinuxVersion, IsACurrentNtFamilyWhateverTheKernelAndNamesTheDistribution) {
    const VersionRecord record = readLinuxVersion(test::metricsFixture("version"));
    EXPECT_TRUE(isNtFamily(record));
    // The record claims the NT family at index 0 whatever the kernel; the kernel release and
    // distribution name are kept in their own fields.
    EXPECT_EQ(windowsVersionIndex(record), 0);
    EXPECT_EQ(record.kernelRelease, "6.1.0-27-amd64");
    EXPECT_EQ(record.systemName, "Debian GNU/Linux 12 (bookworm)");

    const VersionRecord unreadable = readLinuxVersion(test::metricsFixture("cpu"));
    EXPECT_TRUE(isNtFamily(unreadable)) << "CPU figures need the counters even then";
    EXPECT_EQ(windowsVersionIndex(unreadable), 0);
    // Unreadable version files leave the release empty but keep the NT family and index 0.
    EXPECT_EQ(unreadable.kernelRelease, "");
}

} // namespace
} // namespace korvane
