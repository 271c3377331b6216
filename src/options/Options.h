#pragma once
// The options dialog: one class per tab ("Options", "Statistics", "System",
// "Time Sync"), and here what spans them: the tabs, Apply, OK and Cancel, the save
// procedure, the unsaved-changes prompt and the watch on the drives. Apply, OK and the
// Cancel prompt's "Yes" save every tab together; Escape and closing leave the settings
// as they were. At most one exists; "Define Main Options" is disabled while it does.

#include "items/FixedDrives.h"
#include "items/ItemCatalogue.h"
#include "options/ApplyButton.h"
#include "options/GeneralTab.h"
#include "options/ItemsTab.h"
#include "options/OptionsContext.h"
#include "options/OptionsView.h"
#include "options/SystemTab.h"
#include "options/TimeSyncTab.h"
#include "platform/MountChanges.h"

#include <memory>
#include <vector>

namespace korvane {

class Options {
public:
    static constexpr double kWidth = 9660; // outer, twips
    static constexpr double kDesignHeight = 4125;
    static constexpr double kDesignButtonTop = 3285;
    static constexpr double kDesignTabHeight = 3060;

    // The dialog grows by a row for each row after the fixed ones, and by the second
    // line of the item page's headings.
    static OptionsLayout layoutFor(int rowsAfterFixed);

    Options(OptionsView& view, OptionsContext context);
    ~Options();
    Options(const Options&) = delete;
    Options& operator=(const Options&) = delete;

    void load();
    // Builds the drive rows and loads the current options, on the first activation only.
    void activate();
    // Closing, whatever the cause.
    void unload();
    bool unloaded() const { return unloaded_; }
    // A box of the dialog is open: closing is refused until it returns.
    bool boxOpen() const { return openBoxes_ > 0; }

    // The user's events that span the tabs.
    void tabClick(int tab);
    void applyClick();
    void okClick();
    void cancelClick();
    void escapeKey();
    void driveChange();
    // The tray menu's choice of a tab.
    void selectTab(int tab);
    // Whether the tab strip is a Tab stop while `tab` shows. On the other tabs it passes
    // the focus on to the page's first control (OK for the page without one), that is,
    // Tab goes from the buttons straight to that control.
    static bool tabStripTakesFocus(int tab) { return tab == 3; }

    GeneralTab& general() { return general_; }
    ItemsTab& items() { return items_; }
    TimeSyncTab& timeSync() { return timeSync_; }

private:
    int rowsAfterFixed() const;
    void applyLayout();
    void centre();
    void tabChanged(int tab);
    bool emptySelectionWarned();
    void save();
    template <typename Show> auto withBox(Show show) {
        ++openBoxes_;
        struct Closed {
            int& boxes;
            ~Closed() { --boxes; }
        } closed{openBoxes_};
        return show();
    }

    OptionsView& view_;
    const OptionsContext context_;
    ApplyButton apply_;
    ItemCatalogue catalogue_; // its further drives: one item row and size row each
    GeneralTab general_;
    ItemsTab items_;
    SystemTab system_;
    TimeSyncTab timeSync_;
    std::unique_ptr<Watch> mountWatch_;
    bool activationPending_ = false;
    bool tabChangesSuppressed_ = false;
    bool warningGiven_ = false;
    bool unloaded_ = false;
    int openBoxes_ = 0;
};

} // namespace korvane
