#pragma once
// The general options, each a check box on the options dialog's "General" tab and most
// also a tray menu entry with a check mark: its setting key, the key's text form and the
// check box's index. The menu and the dialog read and save them through this one table.

#include "core/SettingKeys.h"
#include "state/TrayMenu.h"

#include <optional>

namespace korvane {

// How the option's key is stored; the start-up entry is no key but the shortcut.
enum class OptionForm { None, Flag, Boolean };

struct GeneralOption {
    std::optional<MenuEntry> entry; // none for an option only the dialog shows
    const SettingKey* key;
    OptionForm form;
    int check; // index of the options dialog's check box
};

// In the order the dialog loads and saves them.
inline constexpr GeneralOption kGeneralOptions[] = {
    {MenuEntry::mnuStartup, nullptr, OptionForm::None, 0},
    {MenuEntry::mnuStartupMonitor, &keys::ShowStatsAtStartup, OptionForm::Flag, 1},
    {MenuEntry::mnuOnTop, &keys::ShowOnTop, OptionForm::Flag, 2},
    {MenuEntry::mnuSplash, &keys::ShowSplash, OptionForm::Flag, 3},
    {MenuEntry::mnuUpdateCheckAtStart, &keys::VersionCheck, OptionForm::Boolean, 8},
    {MenuEntry::mnuQuickDisplay, &keys::ShowQuickDisplay, OptionForm::Boolean, 4},
    {MenuEntry::mnuExitPrompt, &keys::ShowExitPrompt, OptionForm::Boolean, 5},
    {MenuEntry::mnuHotkey, &keys::UseHotkey, OptionForm::Boolean, 9},
    {MenuEntry::mnuMonitorBalloon, &keys::ShowMonitorBalloon, OptionForm::Boolean, 6},
    {MenuEntry::mnuTransparent, &keys::ShowTransparent, OptionForm::Boolean, 7},
    {std::nullopt, &keys::IconFigures, OptionForm::Boolean, 10},
};

// The option of a menu entry; null for an entry that is none.
constexpr const GeneralOption* findGeneralOption(MenuEntry entry) {
    for (const GeneralOption& option : kGeneralOptions)
        if (option.entry == entry)
            return &option;
    return nullptr;
}

// The option stored under a key. By name, and knowing the options without a key by their
// form: the sanitizers' build takes no comparison of addresses as a constant.
constexpr const GeneralOption* findGeneralOption(const SettingKey& key) {
    for (const GeneralOption& option : kGeneralOptions)
        if (option.form != OptionForm::None && option.key->name == key.name)
            return &option;
    return nullptr;
}

} // namespace korvane
