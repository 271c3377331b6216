/*
 * Runs the Statistics tab's rows. load creates the fixed rows, and buildDriveRows then appends one
 * row per further item. rows_ (catalogue entry) and items_ (check state) stay parallel by row
 * index, and lastRow_ marks the last built row; rows must be made in order because createItemRow
 * takes the next index from rows_.size(). A timer refreshes the live bars through the ItemSampler
 * while the tab shows. save copies each row's check and rounded threshold into the shared values
 * and the settings file, and turns on tray menu entries for further items that are shown or have a
 * level.
 */
#include "options/ItemsTab.h"

#include "core/Conversions.h"
#include "core/SettingKeys.h"
#include "items/MonitoredItems.h"
#include "metrics/BatteryReading.h"
#include "metrics/CpuSamplerFactory.h"
#include "options/TabSupport.h"
#include "options/ThresholdStep.h"

#include <algorithm>
#include <map>

namespace korvane {

namespace {

// Amount the threshold arrows and the Up and Down keys move a threshold, passed to steppedValue.
constexpr int kThresholdStep = 5;
constexpr const char* kResourceMessage = "Due to the differences between how the\r\n"
                                         "various versions of Windows report\r\n"
                                         "memory usage, resources are only\r\n"
                                         "available for Windows 95/98/ME.";
// Compared with each reading's id so the battery row's caption can follow the battery's state.
const ItemId kBattery = ItemId::fixed(kBatteryStatus);

} // namespace

// The sampler starts without a CPU reader until startSampler runs; extras_ is declared before
// sampler_, so it is built before the sampler is handed it.
ItemsTab::ItemsTab(OptionsView& view, const OptionsContext& context, ApplyButton& apply,
                   const std::vector<FixedDrive>& drives)
    : view_(view), context_(context), apply_(apply), drives_(drives),
      timer1_(context.scheduler.createTimer()), extras_(context.system),
      sampler_({nullptr, context.system.memory, context.system.power, context.system.disks,
                context.system.resources, extras_}) {
    timer1_->setInterval(900);
    timer1_->onTick([this] {
        // Ticks read nothing unless the view's current tab is 1 and the dialog is not minimised,
        // so hidden bars cost no readings.
        if (view_.tab() == 1 && !view_.minimised())
            refreshBars();
    });
}

ItemsTab::~ItemsTab() = default;

bool ItemsTab::resourceItemsExist() const {
    return itemExists(ItemId::fixed(kSystemResources), context_.shared.windowsVersionIndex, true);
}

void ItemsTab::startSampler() {
    // cpu_ owns the reader; the sampler is handed only its raw pointer.
    cpu_ = createCpuSampler(context_.system.counters);
    sampler_.setCpu(cpu_.get());
}

// The resource rows where Windows 95/98 figures do not exist.
bool ItemsTab::retired(int row) const {
    // Only rows from kSystemResources to kUserResources can retire, and only when no resource
    // items exist for this Windows version; loading and refreshing skip them.
    return row >= kSystemResources && row <= kUserResources && !resourceItemsExist();
}

void ItemsTab::load() {
    for (int row = 0; row < kFixedRows; ++row)
        createItemRow(describeItem(ItemId::fixed(row)));
    if (resourceItemsExist())
        return;
    // Each resource row is unchecked, given a zero threshold and retired, and the explanatory
    // message is shown once after the loop.
    for (int row = kSystemResources; row <= kUserResources; ++row) {
        items_[row] = false;
        view_.setItemCheck(row, false);
        view_.threshold(row).setValue(0);
        view_.retireItemRow(row);
    }
    view_.showResourceMessage(kResourceMessage);
}

void ItemsTab::createItemRow(CatalogueItem item) {
    // The new row's index is the number of rows so far, which places it through itemRowTop and
    // keeps rows_ and items_ aligned.
    const int row = static_cast<int>(rows_.size());
    view_.createItemRow(row, itemRowTop(row), item.colours);
    view_.setItemCaption(row, item.captions.monitor);
    rows_.push_back(std::move(item));
    items_.resize(static_cast<std::size_t>(row) + 1);
    items_[row] = false;
    NumberBox& field = view_.threshold(row);
    // Thresholds are whole percentages from 0 to 100, and any edit enables Apply through Change.
    setUpField(field, "##0%", 0, 100);
    field.Change = apply_.onChange();
}

void ItemsTab::buildDriveRows() {
    // Every further item has its row; one whose reader is missing (as the battery's
    // without a battery) stays, its check box taking no part.
    const auto present = existingItems(drives_, {0, true, context_.system.temperature.present()});
    for (CatalogueItem& item : existingItems(drives_, {0, true, true})) {
        // The fixed rows were already made by load.
        if (item.id.kind == ItemKind::Fixed)
            continue;
        const bool exists = std::any_of(present.begin(), present.end(),
                                        [&](const CatalogueItem& p) { return p.id == item.id; });
        // Without its reader the row says so, as the battery's does: "CPU temperature (none):".
        std::string none = item.captions.monitor;
        // The caption is built before the item moves into its row: "CPU temperature:" becomes "CPU
        // temperature (none):", and a caption without a trailing colon stays as it is.
        if (none.ends_with(':'))
            none.insert(none.size() - 1, " (none)");
        createItemRow(std::move(item));
        if (!exists) {
            view_.setItemRowEnabled(static_cast<int>(rows_.size()) - 1, false);
            view_.setItemCaption(static_cast<int>(rows_.size()) - 1, none);
        }
    }
    lastRow_ = static_cast<int>(rows_.size()) - 1;
}

void ItemsTab::removeDriveRows() {
    // Removes the views from the bottom up, down to the first further row, then truncates both
    // vectors so that only the fixed rows remain.
    for (int row = static_cast<int>(items_.size()) - 1; row >= kFixedRows; --row)
        view_.removeItemRow(row);
    items_.resize(kFixedRows);
    rows_.resize(kFixedRows);
    lastRow_ = kFixedRows - 1;
}

std::vector<ItemsTab::DriveRow> ItemsTab::driveRows() {
    std::vector<DriveRow> rows;
    for (std::size_t row = 0; row < rows_.size(); ++row)
        if (const CatalogueItem& item = rows_[row]; item.id.kind == ItemKind::Drive)
            rows.push_back({{item.driveLetter, item.mountPoint},
                            items_[row],
                            view_.threshold(static_cast<int>(row)).value()});
    return rows;
}

void ItemsTab::rebuildDriveRows(const std::vector<DriveRow>& kept) {
    // Restoring rows through itemClick turns Apply on, so its state is kept here and put back at
    // the end; a rebuild on its own marks nothing as changed.
    const bool changed = apply_.enabled();
    // Non-drive further rows are keyed by id, so their state survives a change in row positions.
    std::map<ItemId, std::pair<bool, double>> further;
    for (std::size_t row = 0; row < rows_.size(); ++row)
        if (rows_[row].id.kind == ItemKind::Further)
            further[rows_[row].id] = {items_[row], view_.threshold(static_cast<int>(row)).value()};
    removeDriveRows();
    buildDriveRows();
    for (std::size_t index = kFixedRows; index < rows_.size(); ++index) {
        const CatalogueItem& item = rows_[index];
        const int row = static_cast<int>(index);
        const FixedDrive drive{item.driveLetter, item.mountPoint};
        // Drives are matched by letter and mount point; a drive missing from kept keeps its
        // freshly built, unchecked row.
        const auto old = std::find_if(kept.begin(), kept.end(),
                                      [&](const DriveRow& r) { return r.drive == drive; });
        if (item.id.kind == ItemKind::Drive && old != kept.end()) {
            itemClick(row, old->checked);
            view_.threshold(row).setValue(old->threshold);
        } else if (const auto was = further.find(item.id); was != further.end()) {
            itemClick(row, was->second.first);
            view_.threshold(row).setValue(was->second.second);
        }
    }
    apply_.set(changed);
}

void ItemsTab::enableBatteryCheck() {
    const bool present = readBattery(context_.system.power.read()).present;
    view_.setItemRowEnabled(kBatteryStatus, present);
}

void ItemsTab::loadCurrentOptions() {
    const SharedValues& shared = context_.shared;
    for (std::size_t index = 0; index < rows_.size(); ++index) {
        const int row = static_cast<int>(index);
        if (retired(row))
            continue;
        // itemClick also enables Apply, so loading leaves Apply on.
        itemClick(row, shared.choices.shown(rows_[index].id));
        view_.threshold(row).setValue(shared.choices.level(rows_[index].id));
    }
}

void ItemsTab::startRefresh() {
    timer1_->setEnabled(true);
    // Refreshes at once, so the bars fill without waiting for the first tick.
    if (view_.tab() == 1 && !view_.minimised())
        refreshBars();
}

void ItemsTab::stop() {
    timer1_->setEnabled(false);
    // Once cpu_ is null, refreshBars leaves the CPU row out until startSampler runs again.
    if (cpu_)
        cpu_->Terminate();
    cpu_.reset();
}

void ItemsTab::itemClick(int row, bool checked) {
    items_[row] = checked;
    view_.setItemCheck(row, checked);
    apply_.set(true);
}

int ItemsTab::thresholdValue(int row) {
    // Halfway values round to even: 12.5 gives 12 and 13.5 gives 14.
    return static_cast<int>(roundHalfEven(view_.threshold(row).value()));
}

void ItemsTab::thresholdStep(int row, bool up) {
    NumberBox& field = view_.threshold(row);
    const int value = thresholdValue(row);
    // The bounds come from the field itself; the value is set only when stepping moves it, so a
    // step at a limit raises no change.
    const int stepped = steppedValue(value, kThresholdStep, static_cast<int>(field.MinValue()),
                                     static_cast<int>(field.MaxValue()), up);
    if (stepped != value)
        field.setValue(stepped);
}

// A figure that cannot be read leaves the bar as it was.
void ItemsTab::refreshBars() {
    std::vector<CatalogueItem> read;
    // readings, read and rowOf are paired by index.
    std::vector<int> rowOf; // by reading
    for (int row = 0; row < static_cast<int>(rows_.size()); ++row) {
        const CatalogueItem& item = rows_[static_cast<std::size_t>(row)];
        // Retired rows are not read, and neither is the CPU row while there is no CPU reader.
        if (retired(row) || (!cpu_ && item.id == ItemId::fixed(kCpuActivity)))
            continue;
        read.push_back(item);
        rowOf.push_back(row);
    }
    std::vector<ItemReading> readings;
    quietly("figures", [&] { readings = sampler_.read(read); });
    const BatteryReading& battery = sampler_.battery();
    for (std::size_t i = 0; i < readings.size(); ++i) {
        const ItemReading& reading = readings[i];
        const int row = rowOf[i];
        if (reading.id == kBattery) {
            // Without a battery the caption says so, and the bar is left alone.
            if (!battery.present) {
                view_.setItemCaption(row, "Battery (none):");
                continue;
            }
            view_.setItemCaption(row, captionsOf(read[i], battery.state).monitor);
        }
        // A reading that is not current leaves the bar at its old value.
        if (!reading.current)
            continue;
        view_.setBarValue(row, *reading.percent);
        // Percent items show only the bar; items measured in other units also show the reading's
        // text.
        if (read[i].unit != ItemUnit::Percent)
            view_.setBarText(row, reading.text);
    }
}

bool ItemsTab::anyChecked() const {
    // Looks at every entry of items_, even past lastRow_.
    return std::find(items_.begin(), items_.end(), true) != items_.end();
}

bool ItemsTab::anyShown() const {
    // Only rows up to lastRow_ count.
    for (int row = 0; row <= lastRow_; ++row)
        if (items_[row])
            return true;
    return false;
}

bool ItemsTab::anyLevel() {
    for (int row = 0; row <= lastRow_; ++row)
        if (thresholdValue(row) > 0)
            return true;
    return false;
}

// The fixed items' show flags first, then their levels, then each further item's flag
// and level, as the settings file has always been written.
void ItemsTab::save() {
    Settings& settings = context_.settings;
    MenuEntries& entries = context_.entries;
    SharedValues& shared = context_.shared;
    // First pass: the fixed rows' show flags.
    for (int row = 0; row < kFixedRows; ++row)
        quietly("show flag", [&] {
            const ItemId id = rows_[static_cast<std::size_t>(row)].id;
            shared.choices.setShown(id, items_[row]);
            settings.writeFlag(*rows_[static_cast<std::size_t>(row)].showKey, items_[row]);
        });
    // Second pass: every built row's level, plus the flag of each further row; the loop stops at
    // lastRow_ or at the end of rows_, whichever comes first.
    for (int row = 0; row <= lastRow_ && row < static_cast<int>(rows_.size()); ++row)
        quietly("level", [&] {
            const CatalogueItem& item = rows_[static_cast<std::size_t>(row)];
            const bool further = item.id.kind != ItemKind::Fixed;
            if (further) {
                shared.choices.setShown(item.id, items_[row]);
                settings.writeFlag(*item.showKey, items_[row]);
                // A shown further item turns the Display entry on; nothing here turns it off.
                if (items_[row])
                    entries.setEnabled(MenuEntry::mnuDisplay, true);
            }
            // The rounded level is stored as a 16-bit value, then read back for the settings file.
            shared.choices.setLevel(item.id, static_cast<std::int16_t>(thresholdValue(row)));
            settings.writeInteger(*item.levelKey, shared.choices.level(item.id));
            // A further item with a non-zero level turns the Monitor entry on.
            if (further && shared.choices.level(item.id) != 0)
                entries.setEnabled(MenuEntry::mnuMonitor, true);
        });
}

} // namespace korvane
