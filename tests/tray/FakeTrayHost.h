/*
 * Implements the tray view and the icon locator with plain public fields. A test reads back what
 * the menu controller did to the icon and its menus, and sets what the pointer position and the
 * icon rectangle report.
 */
#pragma once
// The tray icon and its locator as tests of the main form and its windows set them.

#include "state/IconLocator.h"
#include "state/TrayView.h"

#include <map>

namespace korvane {

class FakeTray : public TrayView {
public:
    std::string tooltip;
    bool iconShown = false;
    int menusOpened = 0;
    int menusOpenedAtIcon = 0;
    // The default pointer (500, 10) lies inside the default icon rectangle below, 490 to 512
    // across and 0 to 22 down, so hover tests start over the icon.
    Point pointer{500, 10};
    std::map<MenuEntry, EntryState> entries;

    void addTrayIcon(const std::string& text) override {
        tooltip = text;
        iconShown = true;
    }
    void removeTrayIcon() override { iconShown = false; }
    void openMenuAtPointer() override { ++menusOpened; }
    void openMenuAtIcon() override { ++menusOpenedAtIcon; }
    void entryChanged(MenuEntry entry, const EntryState& state) override { entries[entry] = state; }
    Point cursorPos() override { return pointer; }
};

class FakeLocator : public IconLocator {
public:
    bool locatable = true;
    Rect icon{490, 0, 512, 22};
    // Clearing locatable makes both calls report no icon: an empty Rect here and false from
    // iconLocatable.
    Rect locateIcon() override { return locatable ? icon : Rect{}; }
    bool iconLocatable() override { return locatable; }
};

} // namespace korvane
