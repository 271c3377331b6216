#pragma once
// Values the tray controller's start-up establishes and the windows read and change:
// the system's family, the monitored items' show flags and levels, the translucency, the
// figures in the tray icon and the synchronisation interval.

#include "items/ItemChoices.h"
#include "metrics/CMemState.h"

#include <cstdint>
#include <memory>

namespace korvane {

struct SharedValues {
    bool ntFamily = false;
    std::int16_t windowsVersionIndex = 0;
    // On Linux: the tray cannot tell where the icon is, so hovering is not tracked.
    bool lateSystem = false;
    std::unique_ptr<CMemState> memState;
    ItemChoices choices; // the items' show flags and levels
    std::int16_t syncDays = 0;
    bool transparent = false;
    std::int16_t transparentLevel = 0;
    bool iconFigures = false; // the CPU's and the memory's bars in the tray icon
    int previousLayoutRows = 0;
    bool batteryAvailable = false;
    std::uint8_t batteryPercent = 0;
};

} // namespace korvane
