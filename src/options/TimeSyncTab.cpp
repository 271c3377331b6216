/*
 * Connects the Time Sync tab's controls to the settings. load reads the settings and menu entries
 * into the view and into the tab's flags, and the click handlers update those flags or the server
 * choice and enable Apply. save writes each value as its own quietly step, so one failing write
 * does not stop the rest. The TimeServerTab member holds the server choice and supplies the tree
 * and the notes shown.
 */
#include "options/TimeSyncTab.h"

#include "core/Conversions.h"
#include "core/SettingKeys.h"
#include "options/OwnNtsServers.h"
#include "options/TabSupport.h"

#include <algorithm>

namespace korvane {

void TimeSyncTab::load() {
    servers_.load(readOwnNtsServers(context_.settings.text(keys::OwnNtsServers)));
    view_.showServerTree(servers_.tree());
    view_.setServerNotes(servers_.notes());
    setUpField(view_.syncDays(), "#0", 1, 99);
    view_.syncDays().setPositiveOnly(true);
    // Editing the days field enables Apply through the button's change handler.
    view_.syncDays().Change = apply_.onChange();
    // Going through setSyncAtStart rather than the click handler leaves Apply as it was while
    // loading.
    setSyncAtStart(context_.entries.checked(MenuEntry::mnuSyncAtStart));
    view_.syncDays().setValue(context_.shared.syncDays);
    view_.setSyncNowEnabled(context_.entries.enabled(MenuEntry::mnuSync));
    ntsAgreement_ = context_.settings.booleanTest(keys::NtsAgreement);
    view_.setNtsAgreement(ntsAgreement_);
}

void TimeSyncTab::nodeClick(const std::string& key) {
    if (servers_.nodeClick(key))
        apply_.set(true);
    view_.setServerNotes(servers_.notes());
}

void TimeSyncTab::addNtsServerClick() {
    const std::optional<std::string> server = view_.askNtsServer();
    if (!server)
        return;
    servers_.addOwnNtsServer(*server);
    view_.showServerTree(servers_.tree());
    view_.setServerNotes(servers_.notes());
    apply_.set(true);
}

void TimeSyncTab::syncAtStartClick(bool checked) {
    setSyncAtStart(checked);
    apply_.set(true);
}

void TimeSyncTab::syncDaysStep(bool up) {
    NumberBox& field = view_.syncDays();
    // The field's value is rounded to a whole number before stepping, and the result is clamped to
    // 1..99, so 99 stepped up stays 99.
    const int value = static_cast<int>(roundHalfEven(field.value()));
    field.setValue(std::clamp(value + (up ? 1 : -1), 1, 99));
}

void TimeSyncTab::syncNowClick() {
    context_.windows.syncWindow.showSyncWindow();
}

void TimeSyncTab::ntsAgreementClick(bool checked) {
    ntsAgreement_ = checked;
    apply_.set(true);
}

void TimeSyncTab::setSyncAtStart(bool checked) {
    syncAtStart_ = checked;
    view_.setSyncAtStart(checked);
    scheduleClicked(checked);
}

void TimeSyncTab::scheduleClicked(bool checked) {
    view_.setScheduleEnabled(checked);
    view_.syncDays().setEnabled(checked);
}

void TimeSyncTab::save() {
    Settings& settings = context_.settings;
    // The saved host is the one closing returns to, so the program and the setting agree.
    quietly("time server", [&] {
        // The write and rememberChosenHost share one step, so if the write throws, the remembered
        // host stays as it was and closing returns to it.
        settings.writeText(keys::TimeServer, context_.directory.ChosenHost());
        servers_.rememberChosenHost();
    });
    quietly("synchronisation at start", [&] {
        context_.entries.setChecked(MenuEntry::mnuSyncAtStart, syncAtStart_);
        settings.writeBoolean(keys::TimeSyncOnStart, syncAtStart_);
    });
    quietly("synchronisation days", [&] {
        context_.shared.syncDays =
            static_cast<std::int16_t>(roundHalfEven(view_.syncDays().value()));
        settings.writeInteger(keys::AutoSyncDays, context_.shared.syncDays);
    });
    quietly("agreement of NTS servers",
            [&] { settings.writeBoolean(keys::NtsAgreement, ntsAgreement_); });
    // Nothing to keep until the user adds a server: the list is never emptied again.
    if (!servers_.ownNtsServers().empty())
        quietly("own NTS servers", [&] {
            settings.writeText(keys::OwnNtsServers, ownNtsServersText(servers_.ownNtsServers()));
        });
}

} // namespace korvane
