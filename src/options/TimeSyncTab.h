#pragma once
// The options dialog's "Time Sync" tab: the time server (chosen through
// `TimeServerTab`), synchronisation at start, the days between synchronisations,
// "Synchronize Now", and whether a public NTS server brings the others of its group to
// agree (NtsAgreement); the user's own NTS servers are kept in OwnNtsServers.

#include "options/ApplyButton.h"
#include "options/OptionsContext.h"
#include "options/OptionsView.h"
#include "options/TimeServerTab.h"

#include <string>

namespace korvane {

class TimeSyncTab {
public:
    TimeSyncTab(OptionsView& view, const OptionsContext& context, ApplyButton& apply)
        : view_(view), context_(context), apply_(apply),
          servers_(context.directory, context.kisses) {}

    void load();

    // The user's events.
    void nodeClick(const std::string& key);
    // "Add…" of the user's own NTS servers: asks for one and chooses it.
    void addNtsServerClick();
    void syncAtStartClick(bool checked);
    void syncDaysStep(bool up);
    void syncNowClick();
    void ntsAgreementClick(bool checked);
    // The tray menu's entry, which keeps Apply as it was.
    void setSyncAtStart(bool checked);

    void save();
    // Closing without applying returns to the host saved last.
    void restoreChosenHost() { servers_.restoreChosenHost(); }

private:
    void scheduleClicked(bool checked);

    OptionsView& view_;
    const OptionsContext& context_;
    ApplyButton& apply_;
    TimeServerTab servers_;
    bool syncAtStart_ = false;
    bool ntsAgreement_ = true;
};

} // namespace korvane
