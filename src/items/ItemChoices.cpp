/*
 * Holds a shown flag and a level per ItemId in a map. load fills it from each item's setting keys,
 * and save writes it back one item at a time. Queries for an id never loaded answer false and 0
 * without adding it.
 */
#include "items/ItemChoices.h"

#include "items/ItemCatalogue.h"

#include <algorithm>

namespace korvane {

bool ItemChoices::shown(ItemId id) const {
    const auto found = choices_.find(id);
    return found != choices_.end() && found->second.shown;
}

std::int16_t ItemChoices::level(ItemId id) const {
    const auto found = choices_.find(id);
    return found == choices_.end() ? 0 : found->second.level;
}

void ItemChoices::load(Settings& settings, const std::vector<FixedDrive>& drives) {
    std::vector<ItemId> ids;
    for (int index = 0; index < static_cast<int>(fixedItems().size()); ++index)
        ids.push_back(ItemId::fixed(index));
    for (const FixedDrive& drive : drives)
        if (const auto id = ItemId::drive(drive.letter))
            ids.push_back(*id);
    for (int extra = 0; extra < kExtraItemCount; ++extra)
        ids.push_back(ItemId::further(extra));
    // choices_[id] creates a default choice (hidden, level 0) for an id seen for the first time,
    // and that default stays when the key does not read. Entries already in the map are never
    // removed.
    for (const ItemId id : ids) {
        // describeItem without a mount point is enough here, since only the keys are used.
        const CatalogueItem item = describeItem(id);
        Choice& choice = choices_[id];
        settings.assignBoolean(*item.showKey, choice.shown);
        settings.assignInt16(*item.levelKey, choice.level);
    }
}

void ItemChoices::save(Settings& settings, ItemId id) const {
    const CatalogueItem item = describeItem(id);
    settings.writeFlag(*item.showKey, shown(id));
    settings.writeInteger(*item.levelKey, level(id));
}

bool ItemChoices::anyShown(std::optional<ItemKind> kind) const {
    return std::any_of(choices_.begin(), choices_.end(), [&](const auto& entry) {
        return (!kind || entry.first.kind == *kind) && entry.second.shown;
    });
}

// A level of 0 or less counts as unchecked.
bool ItemChoices::anyLevel(std::optional<ItemKind> kind) const {
    return std::any_of(choices_.begin(), choices_.end(), [&](const auto& entry) {
        return (!kind || entry.first.kind == *kind) && entry.second.level >= 1;
    });
}

} // namespace korvane
