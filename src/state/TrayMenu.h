#pragma once
// The tray menu's entries, their captions and layout, and their shared state: check
// marks, enabled and visible flags that other windows read and set.

#include <array>
#include <functional>
#include <span>
#include <string_view>

namespace korvane {

enum class MenuEntry {
    mnuDisplay,
    mnuMonitor,
    mnuMainOptions,
    mnuStartup,
    mnuSplash,
    mnuUpdateCheckAtStart,
    mnuStartupMonitor,
    mnuOnTop,
    mnuTransparent,
    mnuHotkey,
    mnuMonitorBalloon,
    mnuQuickDisplay,
    mnuExitPrompt,
    NewLine,
    mnuOptions,
    mnuItems,
    Separator2,
    mnuTimeServer,
    mnuSync,
    mnuSyncAtStart,
    Separator,
    mnuVersion,
    mnuAbout,
    mnuExit,
};
inline constexpr std::size_t kMenuEntryCount = static_cast<std::size_t>(MenuEntry::mnuExit) + 1;

enum class EntryKind { Command, Option, Submenu, Separator };

struct MenuEntryLayout {
    MenuEntry entry;
    std::string_view name;
    std::string_view caption;
    EntryKind kind;
    bool inSubmenu; // inside "Korvane Options"
    // The letter of the caption that opens the entry from the keyboard (its first
    // occurrence), one of its own in its menu; 0 for separators.
    char accessKey;
};

// Every entry, top to bottom.
std::span<const MenuEntryLayout> trayMenuLayout();
const MenuEntryLayout& layoutOf(MenuEntry entry);

struct EntryState {
    bool checked = false;
    bool enabled = true;
    bool visible = true;
};

class MenuEntries {
public:
    const EntryState& operator[](MenuEntry entry) const { return states_[index(entry)]; }
    bool checked(MenuEntry entry) const { return (*this)[entry].checked; }
    bool enabled(MenuEntry entry) const { return (*this)[entry].enabled; }
    void setChecked(MenuEntry entry, bool checked);
    void setEnabled(MenuEntry entry, bool enabled);
    void setVisible(MenuEntry entry, bool visible);

    // Called after every change, so a view can follow.
    std::function<void(MenuEntry, const EntryState&)> changed;

private:
    static std::size_t index(MenuEntry entry) { return static_cast<std::size_t>(entry); }
    void update(MenuEntry entry, bool EntryState::*field, bool value);

    std::array<EntryState, kMenuEntryCount> states_{};
};

} // namespace korvane
