/*
 * Runs the options dialog across its tabs. load builds the tabs, reads the drives, lays out and
 * centres the window and starts watching mounts. activate then does the rest once, on the first
 * activation: it builds the drive rows and fills in the current values while tab events are held
 * back. Apply, OK and Cancel go through save and unload. tabChangesSuppressed_ keeps the dialog's
 * own tab switches from moving the focus or refreshing bars. openBoxes_, counted by withBox, makes
 * unload refuse to close under an open message box, and unloaded_ makes closing happen only once.
 */
#include "options/Options.h"

#include "core/SettingKeys.h"
#include "options/TabSupport.h"

#include <algorithm>

namespace korvane {

namespace {

constexpr const char* kNoStatisticsWarning = "Warning:  No statistics were selected for display";
constexpr const char* kUnsavedQuestion =
    "Program options have changed.\r\nDo you wish to save the changes?\r\n";

} // namespace

// The height, the buttons' top and the tab control's height all grow by the same amount. With 2
// rows after the fixed ones, each grows by 2 × kRowPitch plus one kHeadingLine.
OptionsLayout Options::layoutFor(int rowsAfterFixed) {
    const double growth = ItemsTab::kRowPitch * rowsAfterFixed + ItemsTab::kHeadingLine;
    return {kDesignHeight + growth, kDesignButtonTop + growth, kDesignTabHeight + growth};
}

// The members are built in declaration order. context_ is ready before catalogue_ reads
// context_.system. catalogue_ is ready before items_ and system_ take its drive list.
Options::Options(OptionsView& view, OptionsContext context)
    : view_(view), context_(context), apply_(view),
      catalogue_(context_.system.mounts, context_.settings.store()),
      general_(view, context_, apply_), items_(view, context_, apply_, catalogue_.drives()),
      system_(view, context_, catalogue_.drives()), timeSync_(view, context_, apply_) {}

Options::~Options() = default;

void Options::load() {
    // The menu entry stays disabled until unload, so a second dialog cannot be opened.
    context_.entries.setEnabled(MenuEntry::mnuOptions, false);
    quietly("CPU sampler", [&] { items_.startSampler(); });
    quietly("system page", [&] { system_.load(); });
    quietly("general options", [&] { general_.load(); });
    quietly("item rows", [&] { items_.load(); });
    // The drives are read before the layout step, because the dialog's height depends on how many
    // there are.
    quietly("fixed drives", [&] { catalogue_.readDrives(); });
    quietly("time-server tab", [&] { timeSync_.load(); });
    quietly("layout", [&] {
        applyLayout();
        centre();
    });
    // The watch lives in mountWatch_ until unload resets it.
    mountWatch_ = context_.system.mountChanges.watch([this] { driveChange(); });
    // The rest of the opening waits for activate.
    activationPending_ = true;
}

int Options::rowsAfterFixed() const {
    return static_cast<int>(catalogue_.drives().size()) + kExtraItemCount;
}

void Options::applyLayout() {
    view_.setLayout(layoutFor(rowsAfterFixed()));
}

// Across the middle of the screen; at its top edge when the screen is not taller.
void Options::centre() {
    const TwipsRect screen = view_.screenArea();
    const double height = layoutFor(rowsAfterFixed()).height;
    // On a screen 19200 twips wide with left 0, the left edge is (19200 − 9660) / 2 = 4770.
    const double left = screen.left + (screen.width - kWidth) / 2;
    const double top =
        screen.height > height ? screen.top + (screen.height - height) / 2 : screen.top;
    view_.moveTo(left, top);
}

void Options::activate() {
    // Only the first activation after load does anything, and none does once the dialog is closed.
    if (!activationPending_ || unloaded_)
        return;
    activationPending_ = false;
    // The tab switches below only place rows, so tabChanged must not react to them.
    tabChangesSuppressed_ = true;
    quietly("drive rows", [&] {
        view_.selectTab(1);
        items_.buildDriveRows();
        // With no further drives, the System page's size rows are left as they are.
        if (catalogue_.drives().empty())
            return;
        view_.selectTab(2);
        system_.setDriveSizeRows(false);
    });
    quietly("sizes", [&] { system_.fillSizes(); });
    quietly("battery", [&] { items_.enableBatteryCheck(); });
    quietly("current options", [&] {
        general_.loadCurrentOptions();
        items_.loadCurrentOptions();
    });
    // Apply is cleared after the current values are filled in, so it starts disabled.
    apply_.set(false);
    // Re-arms the empty-selection warning for this opening.
    warningGiven_ = false;
    view_.selectTab(0);
    tabChangesSuppressed_ = false;
    view_.focus(OptionsFocus::FirstGeneralCheck);
    items_.startRefresh();
}

// From the tray menu the view is switched first. A click has already switched the view, so
// tabClick only reacts.
void Options::selectTab(int tab) {
    view_.selectTab(tab);
    tabChanged(tab);
}

void Options::tabClick(int tab) {
    tabChanged(tab);
}

void Options::tabChanged(int tab) {
    if (tabChangesSuppressed_)
        return;
    switch (tab) {
    case 0:
        view_.focus(OptionsFocus::FirstGeneralCheck);
        break;
    case 1:
        items_.refreshBars();
        view_.focus(OptionsFocus::FirstItemCheck);
        break;
    case 2:
        // The page has no control: the focus would stay on the page left behind.
        view_.focus(OptionsFocus::OkButton);
        break;
    case 3:
        view_.focus(OptionsFocus::ServerTree);
        break;
    default:
        break;
    }
}

// The first Apply of an opening refuses an empty selection once.
bool Options::emptySelectionWarned() {
    // Only the first call of an opening can warn. With nothing checked, the first Apply warns and
    // saves nothing, and a second Apply saves even so.
    if (warningGiven_)
        return false;
    warningGiven_ = true;
    if (items_.anyChecked())
        return false;
    view_.selectTab(1);
    tabChanged(1);
    view_.focus(OptionsFocus::FirstItemCheck);
    // withBox keeps unload from closing the dialog while the box is open.
    withBox([&] {
        return context_.windows.messages.messageBox(kNoStatisticsWarning, kOkExclamation, "");
    });
    return true;
}

void Options::applyClick() {
    if (emptySelectionWarned())
        return;
    save();
    apply_.set(false);
    MenuEntries& entries = context_.entries;
    // After the save, Display needs an item shown and Monitor needs an item with a level.
    entries.setEnabled(MenuEntry::mnuDisplay, items_.anyShown());
    entries.setEnabled(MenuEntry::mnuMonitor, items_.anyLevel());
    quietly("threshold monitoring", [&] {
        // The check mark follows the MonitorLevels setting only while the entry is enabled.
        if (entries.enabled(MenuEntry::mnuMonitor))
            entries.setChecked(MenuEntry::mnuMonitor,
                               context_.settings.booleanTest(keys::MonitorLevels));
        context_.monitoring.restartFromCheckMark();
    });
}

void Options::okClick() {
    // Saves only when Apply shows unsaved changes.
    if (apply_.enabled())
        save();
    // Read before closing: the dialog may be gone afterwards.
    MonitorWindowHandle& monitor = context_.windows.monitor;
    // Both the window handle and the flag are taken before unload closes the dialog.
    const bool showMonitor = context_.settings.flagTest(keys::ShowStatsAtStartupDecision);
    unload();
    if (showMonitor)
        monitor.showMonitor();
}

void Options::cancelClick() {
    // With nothing unsaved, closing needs no question.
    if (!apply_.enabled()) {
        unload();
        return;
    }
    const MessageAnswer answer = withBox([&] {
        return context_.windows.messages.messageBox(kUnsavedQuestion, kYesNoCancelQuestion,
                                                    " Korvane Options");
    });
    // Yes saves through applyClick and closes, and No closes without saving. Any other answer
    // keeps the dialog open.
    if (answer == MessageAnswer::Yes) {
        applyClick();
        unload();
    } else if (answer == MessageAnswer::No) {
        unload();
    }
}

void Options::escapeKey() {
    unload();
}

void Options::unload() {
    // Closing is refused while a box is open and happens only once.
    if (unloaded_ || boxOpen())
        return;
    unloaded_ = true;
    timeSync_.restoreChosenHost();
    mountWatch_.reset();
    items_.stop();
    context_.entries.setEnabled(MenuEntry::mnuOptions, true);
    view_.closeWindow();
}

void Options::save() {
    MenuEntries& entries = context_.entries;
    quietly("menu entries", [&] {
        // The entries are cleared first. The tabs' saves and the fixed items below decide which
        // are enabled again.
        entries.setEnabled(MenuEntry::mnuDisplay, false);
        entries.setEnabled(MenuEntry::mnuMonitor, false);
        entries.setChecked(MenuEntry::mnuMonitor, false);
    });
    quietly("Defined", [&] { context_.settings.writeText(keys::Defined, kStoredYes); });
    general_.save();
    items_.save();
    timeSync_.save();
    const SharedValues& shared = context_.shared;
    // Only turns an entry on: if no tab enabled it, the fixed items still may.
    if (!entries.enabled(MenuEntry::mnuDisplay))
        entries.setEnabled(MenuEntry::mnuDisplay, shared.choices.anyShown(ItemKind::Fixed));
    if (!entries.enabled(MenuEntry::mnuMonitor))
        entries.setEnabled(MenuEntry::mnuMonitor, shared.choices.anyLevel(ItemKind::Fixed));
    quietly("threshold monitoring", [&] {
        if (entries.enabled(MenuEntry::mnuMonitor))
            entries.setChecked(MenuEntry::mnuMonitor,
                               context_.settings.booleanTest(keys::MonitorLevels));
        context_.monitoring.followCheckMark();
    });
    // A failed change of the shortcut shows a box.
    quietly("start-up shortcut", [&] { withBox([&] { general_.saveStartupShortcut(); }); });
}

// Mount changes that leave the drive list as it was (most of them) change nothing.
void Options::driveChange() {
    // The drives and rows are taken before the re-read, so the rows of drives still present keep
    // their state when rebuilt.
    const std::vector<FixedDrive> before = catalogue_.drives();
    const std::vector<ItemsTab::DriveRow> kept = items_.driveRows();
    quietly("fixed drives", [&] { catalogue_.readDrives(); });
    if (catalogue_.drives() == before)
        return;
    tabChangesSuppressed_ = true;
    // The tab shown before the rebuild is shown again afterwards.
    const int shownTab = view_.tab();
    quietly("drive rows", [&] {
        view_.selectTab(1);
        items_.rebuildDriveRows(kept);
        view_.selectTab(2);
        system_.setDriveSizeRows(true);
        applyLayout();
    });
    view_.selectTab(shownTab);
    tabChangesSuppressed_ = false;
    // Runs after the suppression is lifted, on whichever tab is now shown.
    items_.refreshBars();
}

} // namespace korvane
