#pragma once
// Values the tray controller's start-up establishes and the windows read and change:
// the system's family, the monitored items' show flags and levels, the translucency and
// the synchronisation interval.

#include "items/ItemId.h"
#include "metrics/CMemState.h"

#include <array>
#include <cstdint>
#include <memory>

namespace korvane {

struct SharedValues {
    bool ntFamily = false;
    std::int16_t windowsVersionIndex = 0;
    // On Linux: the tray cannot tell where the icon is, so hovering is not tracked.
    bool lateSystem = false;
    std::unique_ptr<CMemState> memState;
    std::array<bool, 8> showFlags{};
    std::array<std::int16_t, 8> levels{};
    // Further drives D to Z (D is 0).
    std::array<bool, 23> driveShowFlags{};
    std::array<std::int16_t, 23> driveLevels{};
    // The items after the drives (ExtraItem order).
    std::array<bool, 3> extraShowFlags{};
    std::array<std::int16_t, 3> extraLevels{};

    bool showFlag(ItemId id) const {
        return id.kind == ItemKind::Fixed   ? showFlags[static_cast<std::size_t>(id.ordinal)]
               : id.kind == ItemKind::Drive ? driveShowFlags[static_cast<std::size_t>(id.ordinal)]
                                            : extraShowFlags[static_cast<std::size_t>(id.ordinal)];
    }
    void setShowFlag(ItemId id, bool shown) {
        (id.kind == ItemKind::Fixed   ? showFlags[static_cast<std::size_t>(id.ordinal)]
         : id.kind == ItemKind::Drive ? driveShowFlags[static_cast<std::size_t>(id.ordinal)]
                                      : extraShowFlags[static_cast<std::size_t>(id.ordinal)]) =
            shown;
    }
    void setLevel(ItemId id, std::int16_t level) {
        (id.kind == ItemKind::Fixed   ? levels[static_cast<std::size_t>(id.ordinal)]
         : id.kind == ItemKind::Drive ? driveLevels[static_cast<std::size_t>(id.ordinal)]
                                      : extraLevels[static_cast<std::size_t>(id.ordinal)]) = level;
    }
    std::int16_t level(ItemId id) const {
        return id.kind == ItemKind::Fixed   ? levels[static_cast<std::size_t>(id.ordinal)]
               : id.kind == ItemKind::Drive ? driveLevels[static_cast<std::size_t>(id.ordinal)]
                                            : extraLevels[static_cast<std::size_t>(id.ordinal)];
    }
    std::int16_t syncDays = 0;
    bool transparent = false;
    std::int16_t transparentLevel = 0;
    int previousLayoutRows = 0;
    bool batteryAvailable = false;
    std::uint8_t batteryPercent = 0;
};

} // namespace korvane
