/*
 * Checks that LinuxPlatformValues answers registry-style reads from the values registered with
 * provide, matched by root, key and name. Anything not provided reads as an error value.
 */
#include "platform/linux/LinuxPlatformValues.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(LinuxPlatformValues, AnswersEachKindAndErrorForValuesLinuxDoesNotHave) {
    LinuxPlatformValues values;
    const char* processor = "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";
    // Each provide registers a function for one root, key and name; text, number and empty values
    // are all covered.
    values.provide(RegistryRoot::LocalMachine, processor, "ProcessorNameString",
                   [] { return RegistryValue::ofText("Example CPU @ 2.40GHz"); });
    values.provide(RegistryRoot::LocalMachine, processor, "~MHz",
                   [] { return RegistryValue::ofNumber(2400); });
    values.provide(RegistryRoot::LocalMachine, processor, "Raw",
                   [] { return RegistryValue::empty(); });

    EXPECT_EQ(
        values.registryRead(RegistryRoot::LocalMachine, processor, "ProcessorNameString").asText(),
        "Example CPU @ 2.40GHz");
    EXPECT_EQ(values
                  .registryRead(RegistryRoot::LocalMachine,
                                "hardware\\description\\system\\centralprocessor\\0", "~mhz")
                  .number,
              2400u)
        << "names compare without regard to case";
    // A number read as text gives its decimal digits.
    EXPECT_EQ(values.registryRead(RegistryRoot::LocalMachine, processor, "~MHz").asText(), "2400");
    // An empty value reads as empty text, not as an error.
    EXPECT_EQ(values.registryRead(RegistryRoot::LocalMachine, processor, "Raw").asText(), "");
    EXPECT_EQ(values.registryRead(RegistryRoot::LocalMachine, processor, "Missing").asText(),
              "Error!");
    EXPECT_EQ(values.registryRead(RegistryRoot::CurrentUser, processor, "~MHz").asText(), "Error!")
        << "another root is another key";
    // A key nothing provided, such as this time-zone setting, is an error too.
    EXPECT_TRUE(values
                    .registryRead(RegistryRoot::LocalMachine,
                                  "SYSTEM\\CurrentControlSet\\Control\\TimeZoneInformation",
                                  "DisableAutoDaylightTimeSet")
                    .isError());
}

} // namespace
} // namespace korvane
