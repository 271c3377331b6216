#pragma once
// The user's choices for each item: shown or not, and its level (0 = not checked),
// loaded from and saved to the items' own keys.

#include "items/FixedDrives.h"
#include "items/ItemId.h"
#include "settings/Settings.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace korvane {

class ItemChoices {
public:
    bool shown(ItemId id) const;
    std::int16_t level(ItemId id) const;
    void setShown(ItemId id, bool shown) { choices_[id].shown = shown; }
    void setLevel(ItemId id, std::int16_t level) { choices_[id].level = level; }

    // The fixed items', the drives given and the further items' choices; a key that does
    // not read as its type leaves the choice as it was.
    void load(Settings& settings, const std::vector<FixedDrive>& drives);
    // One item's choices, the flag as "1"/"0".
    void save(Settings& settings, ItemId id) const;

    // Of any item, or of the items of one kind.
    bool anyShown(std::optional<ItemKind> kind = std::nullopt) const;
    bool anyLevel(std::optional<ItemKind> kind = std::nullopt) const; // a level of 1 or more

private:
    struct Choice {
        bool shown = false;
        std::int16_t level = 0;
    };
    std::map<ItemId, Choice> choices_;
};

} // namespace korvane
