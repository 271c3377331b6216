#pragma once
// A one-line description of the processor with its speed, from the processor values
// the system keeps, then the vendor. Never empty: the last resort is "Unknown processor type".

#include "platform/PlatformValues.h"

#include <string>
#include <string_view>

namespace korvane {

// Trims surrounding spaces, then removes every "(r)" and "(tm)" in any letter case.
std::string cleanProcessorText(std::string_view text);
// " (740 MHz)" or " (2.40 GHz)" from "~MHz" rounded up to a multiple of 10; "" when unread.
std::string registrySpeedText(PlatformValues& values);
// The cleaned value, followed by the speed text unless it names a speed itself.
std::string registryNameText(PlatformValues& values, std::string_view valueName);
std::string processorDescription(PlatformValues& values);

} // namespace korvane
