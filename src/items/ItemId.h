#pragma once
// Which monitored item: one of the fixed items (ItemIndex), a further fixed drive by its
// letter, or one of the items after the drives (ExtraItem). The only place that turns a
// drive letter into a slot and back.

#include "core/SettingKeys.h"

#include <compare>
#include <optional>

namespace korvane {

enum class ItemKind { Fixed, Drive, Further };

struct ItemId {
    static constexpr char kFirstDriveLetter = korvane::kFirstDriveLetter;
    static constexpr int kDriveSlots = kLastDriveLetter - kFirstDriveLetter + 1;

    ItemKind kind = ItemKind::Fixed;
    int ordinal = 0; // the ItemIndex, the letter's slot (D is 0) or the ExtraItem

    static constexpr ItemId fixed(int index) { return {ItemKind::Fixed, index}; }
    static constexpr ItemId further(int extra) { return {ItemKind::Further, extra}; }
    // Letters D to Z in either case; none otherwise.
    static constexpr std::optional<ItemId> drive(char letter) {
        const int upper = letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter;
        const int slot = upper - kFirstDriveLetter;
        if (slot < 0 || slot >= kDriveSlots)
            return std::nullopt;
        return ItemId{ItemKind::Drive, slot};
    }
    constexpr char driveLetter() const { return static_cast<char>(kFirstDriveLetter + ordinal); }

    // Fixed items first, then the drives by letter, then the items after them.
    constexpr auto operator<=>(const ItemId&) const = default;
};

} // namespace korvane
