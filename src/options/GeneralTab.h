#pragma once
// The options dialog's "Options" tab: the general options, which the tray menu also
// toggles, and the translucency level.

#include "options/ApplyButton.h"
#include "options/OptionsContext.h"
#include "options/OptionsView.h"
#include "state/GeneralOptions.h"

#include <array>

namespace korvane {

class GeneralTab {
public:
    static constexpr int kGeneralChecks = static_cast<int>(std::size(kGeneralOptions));
    static constexpr int kStartupCheck = findGeneralOption(MenuEntry::mnuStartup)->check;
    static constexpr int kTransparencyCheck = findGeneralOption(MenuEntry::mnuTransparent)->check;
    static constexpr int kIconFiguresCheck = findGeneralOption(keys::IconFigures)->check;

    GeneralTab(OptionsView& view, const OptionsContext& context, ApplyButton& apply)
        : view_(view), context_(context), apply_(apply) {}

    void load();
    // The options in force, from the tray menu's check marks and the shared values.
    void loadCurrentOptions();

    // The user's events.
    void generalClick(int index, bool checked);
    void transLevelStep(bool up);
    // An option toggled in the tray menu, which keeps Apply as it was.
    void setGeneralCheck(int index, bool checked);

    void save();
    // The start-up entry, created or removed after everything else is saved.
    void saveStartupShortcut();

private:
    void transparencyClicked(bool checked);
    bool inForce(const GeneralOption& option) const;

    OptionsView& view_;
    const OptionsContext& context_;
    ApplyButton& apply_;
    std::array<bool, kGeneralChecks> checks_{};
};

} // namespace korvane
