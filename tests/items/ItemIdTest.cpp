/*
 * Checks that ItemId::drive accepts D to Z in either case, giving slots 0 to 22 and the upper-case
 * letter, and rejects anything else, C included. Ids sort fixed items first, then drives by
 * letter, then further items, and the kind takes part in equality.
 */
#include "items/ItemId.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(ItemId, DriveLettersDToZInEitherCaseHaveSlotsAndNoOtherDoes) {
    struct Case {
        char letter;
        std::optional<int> slot;
    };
    // '[' and '@' sit just past 'Z' and just before 'A' in ASCII, so they test both ends of the
    // range.
    for (const Case c : {Case{'D', 0}, Case{'e', 1}, Case{'Z', 22}, Case{'z', 22}, Case{'C', {}},
                         Case{'[', {}}, Case{'@', {}}, Case{'1', {}}}) {
        const auto id = ItemId::drive(c.letter);
        ASSERT_EQ(id.has_value(), c.slot.has_value()) << c.letter;
        if (!id)
            continue;
        EXPECT_EQ(id->kind, ItemKind::Drive);
        EXPECT_EQ(id->ordinal, *c.slot);
        EXPECT_EQ(id->driveLetter(), static_cast<char>(std::toupper(c.letter)));
    }
}

TEST(ItemId, OrdersFixedItemsThenDrivesByLetterThenTheItemsAfterThem) {
    EXPECT_LT(ItemId::fixed(7), *ItemId::drive('D'));
    EXPECT_LT(*ItemId::drive('D'), *ItemId::drive('E'));
    EXPECT_LT(*ItemId::drive('Z'), ItemId::further(0));
    EXPECT_EQ(ItemId::further(2), ItemId::further(2));
    EXPECT_NE(ItemId::fixed(2), ItemId::further(2));
}

} // namespace
} // namespace korvane
