#pragma once
// The options dialog's "Statistics" tab: a row per monitored item (check box, live bar,
// threshold field), the fixed rows first, then one per further drive, then the items
// measured in units (network, temperature).

#include "items/FixedDrives.h"
#include "items/ItemCatalogue.h"
#include "items/ItemSampler.h"
#include "metrics/CpuSampler.h"
#include "metrics/ExtraReadings.h"
#include "options/ApplyButton.h"
#include "options/OptionsContext.h"
#include "options/OptionsView.h"

#include <memory>
#include <vector>

namespace korvane {

class ItemsTab {
public:
    static constexpr int kFixedRows = 8;
    static constexpr double kRowPitch = 300;

    // The threshold's heading takes two lines ("Threshold" above "Level").
    static constexpr double kHeadingLine = 240;

    // Inside the tab, below the column headings.
    static double itemRowTop(int row) { return kRowPitch * (row + 1) + kHeadingLine; }

    // `drives` are the dialog's further drives, one row each once built.
    ItemsTab(OptionsView& view, const OptionsContext& context, ApplyButton& apply,
             const std::vector<FixedDrive>& drives);
    ~ItemsTab();
    ItemsTab(const ItemsTab&) = delete;
    ItemsTab& operator=(const ItemsTab&) = delete;

    // The CPU figure of the live bars.
    void startSampler();
    // The fixed rows; those of the resource heaps retire where none exist.
    void load();
    // The rows of the drives and of the items after them.
    void buildDriveRows();
    // A further drive's row as the user left it.
    struct DriveRow {
        FixedDrive drive;
        bool checked = false;
        double threshold = 0;
    };
    std::vector<DriveRow> driveRows();
    // New rows for the dialog's drives; those of drives in `kept` keep their state, as
    // do the rows after them.
    void rebuildDriveRows(const std::vector<DriveRow>& kept);
    // The battery's check box takes part only where a battery is present.
    void enableBatteryCheck();
    // The rows in force, from the shared values.
    void loadCurrentOptions();
    // The live bars refresh while the tab shows.
    void startRefresh();
    void stop();

    // The user's events.
    void itemClick(int row, bool checked);
    // The threshold's arrows and its Up and Down keys.
    void thresholdStep(int row, bool up);

    void refreshBars();
    // Any row checked, counting those a drive-row build that failed halfway left.
    bool anyChecked() const;
    // Over the built rows: one shown, one with a threshold.
    bool anyShown() const;
    bool anyLevel();
    void save();
    int lastRow() const { return lastRow_; }

private:
    bool resourceItemsExist() const;
    void createItemRow(CatalogueItem item);
    void removeDriveRows();
    bool retired(int row) const;
    int thresholdValue(int row);

    OptionsView& view_;
    const OptionsContext& context_;
    ApplyButton& apply_;
    const std::vector<FixedDrive>& drives_;
    std::unique_ptr<CpuSampler> cpu_;
    std::unique_ptr<Timer> timer1_;
    ExtraReadings extras_;
    ItemSampler sampler_;
    std::vector<CatalogueItem> rows_; // by row
    std::vector<bool> items_;         // by row: checked
    int lastRow_ = kFixedRows - 1;
};

} // namespace korvane
