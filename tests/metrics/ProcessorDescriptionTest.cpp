#include "metrics/ProcessorDescription.h"
#include "platform/ProcessorValueNames.h"
#include "platform/fake/FakePlatformValues.h"
#include "platform/fake/FakeSystemReadings.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

struct DescriptionCase {
    const char* name;   // nullptr: value missing
    const char* vendor; // nullptr: value missing
    std::optional<std::uint32_t> megahertz;
    const char* libraryName; // nullptr: no library installed
    const char* librarySpeed;
    const char* expected;
};

TEST(ProcessorDescription, FollowsTheSourcesInOrder) {
    const DescriptionCase cases[] = {
        {"Intel(R) Pentium(R) 4 CPU 2.40GHz", "GenuineIntel", 2394, nullptr, "",
         "Intel Pentium 4 CPU 2.40GHz"},
        {"AMD Athlon(tm) XP 2000+", "AuthenticAMD", 1667, nullptr, "",
         "AMD Athlon XP 2000+ (1.67 GHz)"},
        {"  AMD   EPYC  ", "AuthenticAMD", 2096, nullptr, "", "AMD EPYC (2.10 GHz)"},
        {"Pentium III", nullptr, 733, nullptr, "", "Pentium III (740 MHz)"},
        {"Celeron (TM)", nullptr, 1000, nullptr, "", "Celeron (1.00 GHz)"},
        {nullptr, "GenuineIntel", 2394, nullptr, "", "GenuineIntel (2.40 GHz)"},
        {"", "GenuineIntel", std::nullopt, nullptr, "", "GenuineIntel"},
        {nullptr, nullptr, 2394, nullptr, "", "Unknown processor type"},
        {nullptr, "GenuineIntel", 2394, "Pentium 4 \"Northwood\"", "2394MHz",
         "Pentium 4 (2.40 GHz)"},
        {nullptr, nullptr, std::nullopt, "Athlon", "733M", "Athlon (740 MHz)"},
        {nullptr, nullptr, std::nullopt, "Athlon", "1.667G", "Athlon (1.70 GHz)"},
        {nullptr, nullptr, std::nullopt, "", "2.4GHz", "2.40 GHz"},
        {nullptr, nullptr, std::nullopt, "Athlon", "fast", "Athlon"},
        {nullptr, "AuthenticAMD", std::nullopt, "", "", "AuthenticAMD"},
    };
    for (const auto& c : cases) {
        FakePlatformValues values;
        const auto hklm = RegistryRoot::LocalMachine;
        if (c.name)
            values.set(hklm, kCentralProcessorKey, kProcessorNameValue,
                       RegistryValue::ofText(c.name));
        if (c.vendor)
            values.set(hklm, kCentralProcessorKey, kVendorValue, RegistryValue::ofText(c.vendor));
        if (c.megahertz)
            values.set(hklm, kCentralProcessorKey, kMegahertzValue,
                       RegistryValue::ofNumber(*c.megahertz));
        FakeProcessorLibrary library;
        library.name = c.libraryName ? c.libraryName : "";
        library.speed = c.librarySpeed;
        EXPECT_EQ(processorDescription(values, c.libraryName ? &library : nullptr), c.expected)
            << c.expected;
    }
}

TEST(ProcessorDescription, SpeedTextRoundsUpToTensOfMegahertz) {
    const std::pair<RegistryValue, const char*> cases[] = {
        {RegistryValue::ofNumber(733), " (740 MHz)"},
        {RegistryValue::ofNumber(1000), " (1.00 GHz)"},
        {RegistryValue::ofNumber(2394), " (2.40 GHz)"},
        {RegistryValue::ofNumber(990), " (990 MHz)"},
        {RegistryValue::ofText(" 1667 MHz"), " (1.67 GHz)"},
        {RegistryValue::ofNumber(40000), ""}, // too large for the 16-bit figure
        {RegistryValue::empty(), ""},
        {RegistryValue::error(), ""},
    };
    for (const auto& [value, expected] : cases) {
        FakePlatformValues values;
        values.set(RegistryRoot::LocalMachine, kCentralProcessorKey, kMegahertzValue, value);
        EXPECT_EQ(registrySpeedText(values), expected) << value.asText();
    }
}

TEST(ProcessorDescription, CleaningRemovesMarksInAnyCaseAndTrimsSpaces) {
    EXPECT_EQ(cleanProcessorText("  Intel(R) Core(TM) i7 (r)(Tm) "), "Intel Core i7 ");
    EXPECT_EQ(cleanProcessorText("Xeon (t(r)m)"), "Xeon ");
}

} // namespace
} // namespace korvane
