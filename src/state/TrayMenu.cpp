/*
 * Holds the tray menu's fixed layout, one row per entry in the enum's order, and each entry's
 * check, enabled and visible flags; the three setters share one update that changes a flag and
 * reports it through `changed`.
 */
#include "state/TrayMenu.h"

namespace korvane {

namespace {
using E = MenuEntry;
using K = EntryKind;
// Rows must stay in MenuEntry's order, since layoutOf picks a row by the enum's value; an access
// key repeats only across the two menus, as 'M' for mnuMonitor in the main menu and mnuItems in
// the submenu.
constexpr std::array<MenuEntryLayout, kMenuEntryCount> kLayout{{
    {E::mnuDisplay, "mnuDisplay", "Show System Monitor", K::Command, false, 'S'},
    {E::mnuMonitor, "mnuMonitor", "Monitor for Threshold Violations?", K::Option, false, 'M'},
    {E::mnuMainOptions, "mnuMainOptions", "Korvane Options", K::Submenu, false, 'O'},
    {E::mnuStartup, "mnuStartup", "Run program at Windows StartUp?", K::Option, true, 'R'},
    {E::mnuSplash, "mnuSplash", "Display splash screen during program StartUp?", K::Option, true,
     's'},
    {E::mnuUpdateCheckAtStart, "mnuUpdateCheckAtStart",
     "Automatically (daily) check for program updates?", K::Option, true, 'u'},
    {E::mnuStartupMonitor, "mnuStartupMonitor", "Show system monitor after program StartUp?",
     K::Option, true, 'a'},
    {E::mnuOnTop, "mnuOnTop", "Show system monitor on top of other windows?", K::Option, true, 'o'},
    {E::mnuTransparent, "mnuTransparent", "Show system monitor as transparent?", K::Option, true,
     't'},
    {E::mnuHotkey, "mnuHotkey", "Use hotkey (Ctrl+Shift+C) to show/hide system monitor?", K::Option,
     true, 'h'},
    {E::mnuMonitorBalloon, "mnuMonitorBalloon",
     "Show \"popup\" information about system-monitor display items?", K::Option, true, 'i'},
    {E::mnuQuickDisplay, "mnuQuickDisplay",
     "Show \"popup\" monitor when mouse is over the Tray icon?", K::Option, true, 'p'},
    {E::mnuExitPrompt, "mnuExitPrompt", "Display exit prompt when closing program?", K::Option,
     true, 'x'},
    {E::NewLine, "NewLine", "", K::Separator, true, 0},
    {E::mnuOptions, "mnuOptions", "Define Main Options", K::Command, true, 'D'},
    {E::mnuItems, "mnuItems", "Select Items to Monitor", K::Command, true, 'M'},
    {E::Separator2, "Separator2", "", K::Separator, false, 0},
    {E::mnuTimeServer, "mnuTimeServer", "Select Time Server", K::Command, false, 'T'},
    {E::mnuSync, "mnuSync", "Synchronize Clock Now", K::Command, false, 'C'},
    {E::mnuSyncAtStart, "mnuSyncAtStart", "Synchronize Clock When Program Starts?", K::Option,
     false, 'W'},
    {E::Separator, "Separator", "", K::Separator, false, 0},
    {E::mnuVersion, "mnuVersion", "Check for new version", K::Command, false, 'v'},
    {E::mnuAbout, "mnuAbout", "About Korvane", K::Command, false, 'A'},
    {E::mnuExit, "mnuExit", "Exit", K::Command, false, 'x'},
}};
} // namespace

std::span<const MenuEntryLayout> trayMenuLayout() {
    return kLayout;
}

const MenuEntryLayout& layoutOf(MenuEntry entry) {
    // The enum's value is the row: mnuMonitor, the second enumerator, reads kLayout[1].
    return kLayout[static_cast<std::size_t>(entry)];
}

// `field` picks which of the three flags changes, so all setters share one comparison and one
// notification.
void MenuEntries::update(MenuEntry entry, bool EntryState::*field, bool value) {
    EntryState& state = states_[index(entry)];
    // Setting a flag to the value it already has does nothing and fires no `changed` call, so a
    // view hears only of real changes.
    if (state.*field == value)
        return;
    state.*field = value;
    // `changed` may be empty; the flag then changes without any notice.
    if (changed)
        changed(entry, state);
}

void MenuEntries::setChecked(MenuEntry entry, bool checked) {
    update(entry, &EntryState::checked, checked);
}
void MenuEntries::setEnabled(MenuEntry entry, bool enabled) {
    update(entry, &EntryState::enabled, enabled);
}
void MenuEntries::setVisible(MenuEntry entry, bool visible) {
    update(entry, &EntryState::visible, visible);
}

} // namespace korvane
