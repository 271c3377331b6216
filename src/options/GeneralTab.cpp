/*
 * Runs the options dialog's General tab. `checks_` mirrors the boxes. `loadCurrentOptions` fills
 * them from the menu entries and shared values, and every `generalClick` enables Apply. `save`
 * writes each option except start-up and transparency, then transparency with its level on its
 * own. `saveStartupShortcut` handles the start-up entry apart and resyncs it with the desktop.
 * `load` sets up the level field first.
 */
#include "options/GeneralTab.h"

#include "core/Conversions.h"
#include "core/SettingKeys.h"
#include "options/TabSupport.h"

#include <algorithm>

namespace korvane {

namespace {

// The start-up entry and the transparency are loaded and saved apart.
bool savedWithOthers(const GeneralOption& option) {
    // These two have their own steps in both loading and saving.
    return option.check != GeneralTab::kStartupCheck &&
           option.check != GeneralTab::kTransparencyCheck;
}

constexpr int kLowestLevel = 25; // translucency, per cent
constexpr int kHighestLevel = 95;

} // namespace

void GeneralTab::load() {
    // The field accepts 25 to 95 and shows 75 until `loadCurrentOptions` puts in the stored level.
    setUpField(view_.transLevel(), "#0", kLowestLevel, kHighestLevel);
    view_.transLevel().setPositiveOnly(true);
    view_.transLevel().setValue(75);
    view_.transLevel().Change = apply_.onChange();
    // The transparency box is usable only on the NT family.
    if (!context_.shared.ntFamily)
        view_.setGeneralCheckEnabled(kTransparencyCheck, false);
    // The level field starts off, matching an unticked box.
    transparencyClicked(false);
}

void GeneralTab::loadCurrentOptions() {
    const MenuEntries& entries = context_.entries;
    const SharedValues& shared = context_.shared;
    // Every `generalClick` enables Apply, so Apply is on after loading. `setGeneralCheck` is the
    // path that leaves Apply as it was.
    generalClick(kStartupCheck, entries.checked(MenuEntry::mnuStartup));
    for (const GeneralOption& option : kGeneralOptions)
        if (savedWithOthers(option))
            generalClick(option.check, inForce(option));
    // The shared flag, not the tray entry: a save from this dialog leaves the entry as
    // it is, so the two may differ until the next start.
    generalClick(kTransparencyCheck, shared.ntFamily && shared.transparent);
    std::int16_t level = shared.transparentLevel;
    // A stored level outside 25–95 is passed to `assignInt16` under its key. The field then shows
    // the clamped value: 10 shows 25, and 120 shows 95.
    if (level < kLowestLevel || level > kHighestLevel)
        context_.settings.assignInt16(keys::TransparentLevel, level);
    view_.transLevel().setValue(std::clamp<int>(level, kLowestLevel, kHighestLevel));
}

// The option without a menu entry keeps its state with the shared values.
bool GeneralTab::inForce(const GeneralOption& option) const {
    return option.entry ? context_.entries.checked(*option.entry) : context_.shared.iconFigures;
}

void GeneralTab::generalClick(int index, bool checked) {
    // `checks_` and the view are changed together. The transparency box also switches the level
    // field.
    checks_[index] = checked;
    view_.setGeneralCheck(index, checked);
    if (index == kTransparencyCheck)
        transparencyClicked(checked);
    apply_.set(true);
}

void GeneralTab::transparencyClicked(bool checked) {
    view_.setTransLevelEnabled(checked);
    view_.transLevel().setEnabled(checked);
}

void GeneralTab::transLevelStep(bool up) {
    NumberBox& field = view_.transLevel();
    // Rounds half to even and steps by one within 25–95. For example, 95 stepping up stays 95, and
    // 40.5 rounds to 40, so stepping down gives 39.
    const int value = static_cast<int>(roundHalfEven(field.value()));
    field.setValue(std::clamp(value + (up ? 1 : -1), kLowestLevel, kHighestLevel));
}

void GeneralTab::setGeneralCheck(int index, bool checked) {
    // Restores Apply's previous state, so a box set by code does not mark the tab changed.
    const bool apply = apply_.enabled();
    generalClick(index, checked);
    apply_.set(apply);
}

void GeneralTab::save() {
    Settings& settings = context_.settings;
    MenuEntries& entries = context_.entries;
    SharedValues& shared = context_.shared;
    for (const GeneralOption& option : kGeneralOptions) {
        if (!savedWithOthers(option))
            continue;
        quietly(option.key->name.data(), [&] {
            const bool checked = checks_[option.check];
            if (option.entry)
                entries.setChecked(*option.entry, checked);
            // The hotkey and the icon figures take effect on the desktop at once, not only in the
            // settings.
            if (option.entry == MenuEntry::mnuHotkey)
                context_.desktop.setHotkeyEnabled(checked);
            if (option.check == kIconFiguresCheck) {
                shared.iconFigures = checked;
                context_.desktop.setIconFigures(checked);
            }
            // The option's form decides whether it is written as a flag or as a boolean.
            if (option.form == OptionForm::Flag)
                settings.writeFlag(*option.key, checked);
            else
                settings.writeBoolean(*option.key, checked);
        });
    }
    quietly("transparency", [&] {
        shared.transparent = checks_[kTransparencyCheck];
        settings.writeBoolean(keys::ShowTransparent, shared.transparent);
        // The field's value is rounded half to even. For example, 62.5 stores 62.
        shared.transparentLevel =
            static_cast<std::int16_t>(roundHalfEven(view_.transLevel().value()));
        settings.writeInteger(keys::TransparentLevel, shared.transparentLevel);
    });
}

void GeneralTab::saveStartupShortcut() {
    // Creates or removes the desktop's start-up entry to match the box.
    if (checks_[kStartupCheck])
        context_.desktop.createStartupShortcut();
    else
        context_.desktop.removeStartupShortcut();
    // A change that failed (it was reported) leaves both marks as the entry really is.
    const bool exists = context_.desktop.startupShortcutExists();
    // The menu entry, `checks_` and the box all take the value that `startupShortcutExists`
    // reports afterwards.
    context_.entries.setChecked(MenuEntry::mnuStartup, exists);
    checks_[kStartupCheck] = exists;
    view_.setGeneralCheck(kStartupCheck, exists);
}

} // namespace korvane
