/*
 * Tests for the processor description built from the central processor registry values, which are
 * set per case in a FakePlatformValues. The tests also cover the speed suffix and the removal of
 * trademark marks.
 */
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
    const char* expected;
};

// A name that is present and not empty is cleaned and its extra spaces removed, so "  AMD   EPYC
// " gives "AMD EPYC". Without a usable name the vendor is used, and with neither the text is
// "Unknown processor type", even when a speed is set. The speed suffix is added in every case here
// except the first, whose name already ends in a clock figure.
TEST(ProcessorDescription, FollowsTheSourcesInOrder) {
    const DescriptionCase cases[] = {
        {"Intel(R) Pentium(R) 4 CPU 2.40GHz", "GenuineIntel", 2394, "Intel Pentium 4 CPU 2.40GHz"},
        {"AMD Athlon(tm) XP 2000+", "AuthenticAMD", 1667, "AMD Athlon XP 2000+ (1.67 GHz)"},
        {"  AMD   EPYC  ", "AuthenticAMD", 2096, "AMD EPYC (2.10 GHz)"},
        {"Pentium III", nullptr, 733, "Pentium III (740 MHz)"},
        {"Celeron (TM)", nullptr, 1000, "Celeron (1.00 GHz)"},
        {nullptr, "GenuineIntel", 2394, "GenuineIntel (2.40 GHz)"},
        {"", "GenuineIntel", std::nullopt, "GenuineIntel"},
        {nullptr, nullptr, 2394, "Unknown processor type"},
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
        EXPECT_EQ(processorDescription(values), c.expected) << c.expected;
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

// Marks are removed in any letter case, and leading spaces are trimmed while the trailing one
// stays. Removing "(r)" from "(t(r)m)" leaves "(tm)", which is removed too.
TEST(ProcessorDescription, CleaningRemovesMarksInAnyCaseAndTrimsSpaces) {
    EXPECT_EQ(cleanProcessorText("  Intel(R) Core(TM) i7 (r)(Tm) "), "Intel Core i7 ");
    EXPECT_EQ(cleanProcessorText("Xeon (t(r)m)"), "Xeon ");
}

} // namespace
} // namespace korvane
