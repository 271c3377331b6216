#include "options/ItemsTab.h"

#include "core/Conversions.h"
#include "core/SettingKeys.h"
#include "items/MonitoredItems.h"
#include "metrics/BatteryReading.h"
#include "metrics/CpuSamplerFactory.h"
#include "options/TabSupport.h"
#include "options/ThresholdStep.h"

#include <algorithm>

namespace korvane {

namespace {

constexpr int kThresholdStep = 5;
constexpr const char* kResourceMessage = "Due to the differences between how the\r\n"
                                         "various versions of Windows report\r\n"
                                         "memory usage, resources are only\r\n"
                                         "available for Windows 95/98/ME.";
constexpr std::uint32_t kGreen = 0x00C000;
constexpr std::uint32_t kRed = 0x0000FF;
constexpr BarColours kRising{kGreen, kRed};
constexpr BarColours kFalling{kRed, kGreen}; // the battery: high is good
constexpr int kFirstDriveLetter = 'D';
constexpr int kDriveSlots = 23; // D to Z

int driveSlot(char letter) {
    const int slot = letter - kFirstDriveLetter;
    return slot >= 0 && slot < kDriveSlots ? slot : -1;
}

} // namespace

ItemsTab::ItemsTab(OptionsView& view, const OptionsContext& context, ApplyButton& apply,
                   const std::vector<FixedDrive>& drives)
    : view_(view), context_(context), apply_(apply), drives_(drives),
      timer1_(context.scheduler.createTimer()),
      extras_(context.system.network, context.system.temperature) {
    timer1_->setInterval(900);
    timer1_->onTick([this] {
        if (view_.tab() == 1 && !view_.minimised())
            refreshBars();
    });
}

ItemsTab::~ItemsTab() = default;

bool ItemsTab::resourceItemsExist() const {
    return itemExists(kSystemResources, context_.shared.windowsVersionIndex, true);
}

void ItemsTab::startSampler() {
    cpu_ = createCpuSampler(context_.system.counters);
}

void ItemsTab::load() {
    const auto items = fixedItems();
    for (int row = 0; row < kFixedRows; ++row)
        createItemRow(row, items[row].captions.monitor);
    if (resourceItemsExist())
        return;
    for (int row = kSystemResources; row <= kUserResources; ++row) {
        items_[row] = false;
        view_.setItemCheck(row, false);
        view_.threshold(row).setValue(0);
        view_.retireItemRow(row);
    }
    view_.showResourceMessage(kResourceMessage);
}

void ItemsTab::createItemRow(int row, const std::string& caption) {
    view_.createItemRow(row, itemRowTop(row), row == kBatteryStatus ? kFalling : kRising);
    view_.setItemCaption(row, caption);
    items_.resize(static_cast<std::size_t>(row) + 1);
    items_[row] = false;
    NumberBox& field = view_.threshold(row);
    setUpField(field, "##0%", 0, 100);
    field.Change = apply_.onChange();
}

void ItemsTab::buildDriveRows() {
    for (std::size_t k = 0; k < drives_.size(); ++k)
        createItemRow(kFixedRows + static_cast<int>(k), driveCaptions(drives_[k].letter).monitor);
    firstExtraRow_ = kFixedRows + static_cast<int>(drives_.size());
    const bool sensor = context_.system.temperature.present();
    for (int extra = 0; extra < kExtraItemCount; ++extra) {
        createItemRow(extraRow(extra), extraItems()[extra].captions.monitor);
        // As the battery's without a battery: the row stays, its check box takes no part.
        if (!extraItemExists(extra, sensor))
            view_.setItemRowEnabled(extraRow(extra), false);
    }
    lastRow_ = extraRow(kExtraItemCount - 1);
}

void ItemsTab::removeDriveRows() {
    for (int row = static_cast<int>(items_.size()) - 1; row >= kFixedRows; --row)
        view_.removeItemRow(row);
    items_.resize(kFixedRows);
    firstExtraRow_ = 0;
    lastRow_ = kFixedRows - 1;
}

std::vector<ItemsTab::DriveRow> ItemsTab::driveRows() {
    std::vector<DriveRow> rows;
    for (std::size_t k = 0; k < drives_.size(); ++k) {
        const int row = kFixedRows + static_cast<int>(k);
        if (row < static_cast<int>(items_.size()))
            rows.push_back({drives_[k], items_[row], view_.threshold(row).value()});
    }
    return rows;
}

void ItemsTab::rebuildDriveRows(const std::vector<DriveRow>& kept) {
    const bool changed = apply_.enabled();
    std::vector<std::pair<bool, double>> extras;
    if (extraRowsBuilt())
        for (int extra = 0; extra < kExtraItemCount; ++extra)
            extras.emplace_back(items_[extraRow(extra)], view_.threshold(extraRow(extra)).value());
    removeDriveRows();
    buildDriveRows();
    for (std::size_t k = 0; k < drives_.size(); ++k) {
        const auto old = std::find_if(kept.begin(), kept.end(),
                                      [&](const DriveRow& r) { return r.drive == drives_[k]; });
        if (old == kept.end())
            continue;
        const int row = kFixedRows + static_cast<int>(k);
        itemClick(row, old->checked);
        view_.threshold(row).setValue(old->threshold);
    }
    for (std::size_t extra = 0; extra < extras.size(); ++extra) {
        const int row = extraRow(static_cast<int>(extra));
        itemClick(row, extras[extra].first);
        view_.threshold(row).setValue(extras[extra].second);
    }
    apply_.set(changed);
}

void ItemsTab::enableBatteryCheck() {
    const bool present = readBattery(context_.system.power.read()).present;
    view_.setItemRowEnabled(kBatteryStatus, present);
}

void ItemsTab::loadCurrentOptions() {
    const SharedValues& shared = context_.shared;
    for (int row = 0; row < kFixedRows; ++row) {
        if (row >= kSystemResources && row <= kUserResources && !resourceItemsExist())
            continue;
        itemClick(row, shared.showFlags[row]);
        view_.threshold(row).setValue(shared.levels[row]);
    }
    for (std::size_t k = 0; k < drives_.size(); ++k) {
        const int slot = driveSlot(drives_[k].letter);
        if (slot < 0)
            continue;
        const int row = kFixedRows + static_cast<int>(k);
        itemClick(row, shared.driveShowFlags[slot]);
        view_.threshold(row).setValue(shared.driveLevels[slot]);
    }
    if (!extraRowsBuilt())
        return;
    for (int extra = 0; extra < kExtraItemCount; ++extra) {
        itemClick(extraRow(extra), shared.extraShowFlags[extra]);
        view_.threshold(extraRow(extra)).setValue(shared.extraLevels[extra]);
    }
}

void ItemsTab::startRefresh() {
    timer1_->setEnabled(true);
    if (view_.tab() == 1 && !view_.minimised())
        refreshBars();
}

void ItemsTab::stop() {
    timer1_->setEnabled(false);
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
    return static_cast<int>(roundHalfEven(view_.threshold(row).value()));
}

void ItemsTab::thresholdStep(int row, bool up) {
    NumberBox& field = view_.threshold(row);
    const int value = thresholdValue(row);
    const int stepped = steppedValue(value, kThresholdStep, static_cast<int>(field.MinValue()),
                                     static_cast<int>(field.MaxValue()), up);
    if (stepped != value)
        field.setValue(stepped);
}

void ItemsTab::refreshBars() {
    SystemReadings& system = context_.system;
    quietly("snapshot", [&] { refreshSnapshot(snapshot_, system.memory, system.power); });
    quietly("CPU", [&] {
        if (cpu_)
            setBar(kCpuActivity, static_cast<std::int16_t>(std::max(0, cpu_->Query())));
    });
    setBar(kPhysicalMemory, static_cast<std::int16_t>(snapshot_.memory.memoryLoad));
    setBar(kVirtualMemory, virtualMemoryUsage(snapshot_.memory));
    if (resourceItemsExist())
        for (int row = kSystemResources; row <= kUserResources; ++row)
            if (const auto level =
                    system.resources.level(static_cast<ResourceHeap>(row - kSystemResources)))
                setBar(row, static_cast<std::int16_t>(*level));
    const BatteryReading battery = readBattery(snapshot_.power);
    if (!battery.present) {
        view_.setItemCaption(kBatteryStatus, "Battery (none):");
    } else {
        view_.setItemCaption(kBatteryStatus, batteryCaptions(battery.state).monitor);
        setBar(kBatteryStatus, battery.percent);
    }
    for (std::size_t k = 0; k < drives_.size() && kFixedRows + k < items_.size(); ++k)
        setBar(kFixedRows + static_cast<int>(k), driveUsage(system.disks, drives_[k].mountPoint));
    setBar(kCDrive, driveUsage(system.disks, "/"));
    if (!extraRowsBuilt())
        return;
    quietly("network and temperature", [&] { extras_.refresh(true, true); });
    for (int extra = 0; extra < kExtraItemCount; ++extra) {
        const ExtraFigure figure = extras_.figure(extra);
        if (!figure.percent)
            continue;
        setBar(extraRow(extra), figure.percent);
        view_.setBarText(extraRow(extra), figure.text);
    }
}

// A figure that cannot be read leaves the bar as it was.
void ItemsTab::setBar(int row, Figure figure) {
    if (figure)
        view_.setBarValue(row, *figure);
}

bool ItemsTab::anyChecked() const {
    return std::find(items_.begin(), items_.end(), true) != items_.end();
}

bool ItemsTab::anyShown() const {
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

void ItemsTab::save() {
    Settings& settings = context_.settings;
    MenuEntries& entries = context_.entries;
    SharedValues& shared = context_.shared;
    const auto items = fixedItems();
    for (int row = 0; row < kFixedRows; ++row)
        quietly("show flag", [&] {
            shared.showFlags[row] = items_[row];
            settings.writeFlag(items[row].showKey, items_[row]);
        });
    for (int row = 0; row < kFixedRows; ++row)
        quietly("level", [&] {
            shared.levels[row] = static_cast<std::int16_t>(thresholdValue(row));
            settings.writeInteger(items[row].levelKey, shared.levels[row]);
        });
    for (std::size_t k = 0; k < drives_.size(); ++k) {
        const char letter = drives_[k].letter;
        const int slot = driveSlot(letter);
        const int row = kFixedRows + static_cast<int>(k);
        if (slot < 0 || row > lastRow_)
            continue;
        quietly("drive", [&] {
            shared.driveShowFlags[slot] = items_[row];
            settings.writeFlag(driveShowKey(letter), items_[row]);
            if (items_[row])
                entries.setEnabled(MenuEntry::mnuDisplay, true);
            shared.driveLevels[slot] = static_cast<std::int16_t>(thresholdValue(row));
            settings.writeInteger(driveLevelKey(letter), shared.driveLevels[slot]);
            if (shared.driveLevels[slot] != 0)
                entries.setEnabled(MenuEntry::mnuMonitor, true);
        });
    }
    if (!extraRowsBuilt())
        return;
    const auto extras = extraItems();
    for (int extra = 0; extra < kExtraItemCount; ++extra)
        quietly("network and temperature", [&] {
            const int row = extraRow(extra);
            shared.extraShowFlags[extra] = items_[row];
            settings.writeFlag(extras[extra].showKey, items_[row]);
            if (items_[row])
                entries.setEnabled(MenuEntry::mnuDisplay, true);
            shared.extraLevels[extra] = static_cast<std::int16_t>(thresholdValue(row));
            settings.writeInteger(extras[extra].levelKey, shared.extraLevels[extra]);
            if (shared.extraLevels[extra] != 0)
                entries.setEnabled(MenuEntry::mnuMonitor, true);
        });
}

} // namespace korvane
