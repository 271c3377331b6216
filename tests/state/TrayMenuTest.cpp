#include "state/TrayMenu.h"

#include <cctype>
#include <gtest/gtest.h>
#include <set>

namespace korvane {
namespace {

// Each entry opens from the keyboard by a letter of its caption, one of its own in its
// menu (the main menu, or "Korvane Options").
TEST(TrayMenuTest, EveryEntryHasAnAccessKeyOfItsOwnInItsMenu) {
    std::set<char> used[2];
    for (const MenuEntryLayout& layout : trayMenuLayout()) {
        if (layout.kind == EntryKind::Separator) {
            EXPECT_EQ(layout.accessKey, 0) << layout.name;
            continue;
        }
        EXPECT_NE(layout.caption.find(layout.accessKey), std::string_view::npos) << layout.name;
        const char key =
            static_cast<char>(std::tolower(static_cast<unsigned char>(layout.accessKey)));
        EXPECT_TRUE(used[layout.inSubmenu].insert(key).second) << layout.name << " repeats " << key;
    }
}

} // namespace
} // namespace korvane
