#pragma once
// The processor description values under
// HKLM "HARDWARE\DESCRIPTION\System\CentralProcessor\0", served from Linux:
// "ProcessorNameString" is /proc/cpuinfo's model name, "VendorIdentifier" its vendor_id,
// "~MHz" the highest cpufreq maximum, else the highest "cpu MHz".

#include "platform/ProcessorValueNames.h"
#include "platform/linux/LinuxPlatformValues.h"

#include <filesystem>

namespace korvane {

// `root` is the folder that holds proc/ and sys/ ("/" on a live system).
void provideProcessorValues(LinuxPlatformValues& values, std::filesystem::path root);

} // namespace korvane
