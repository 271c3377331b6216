#include "options/Options.h"

#include "core/Conversions.h"
#include "core/Log.h"
#include "core/SettingKeys.h"
#include "metrics/BatteryReading.h"
#include "metrics/MetricFigures.h"
#include "metrics/ProcessorDescription.h"
#include "options/SystemPageText.h"
#include "options/ThresholdStep.h"
#include "state/MonitoredItems.h"

#include <algorithm>
#include <functional>

namespace korvane {

namespace {

enum class Form { Flag, Boolean };

struct GeneralOption {
    int check;
    MenuEntry entry;
    const SettingKey* key;
    Form form;
};

// In the order they are saved; the start-up entry and the transparency are saved apart.
constexpr GeneralOption kSavedOptions[] = {
    {1, MenuEntry::mnuStartupMonitor, &keys::ShowStatsAtStartup, Form::Flag},
    {2, MenuEntry::mnuOnTop, &keys::ShowOnTop, Form::Flag},
    {3, MenuEntry::mnuSplash, &keys::ShowSplash, Form::Flag},
    {8, MenuEntry::mnuUpdateCheckAtStart, &keys::VersionCheck, Form::Boolean},
    {4, MenuEntry::mnuQuickDisplay, &keys::ShowQuickDisplay, Form::Boolean},
    {5, MenuEntry::mnuExitPrompt, &keys::ShowExitPrompt, Form::Boolean},
    {9, MenuEntry::mnuHotkey, &keys::UseHotkey, Form::Boolean},
    {6, MenuEntry::mnuMonitorBalloon, &keys::ShowMonitorBalloon, Form::Boolean},
};

constexpr int kThresholdStep = 5;
constexpr int kLowestLevel = 25; // translucency, per cent
constexpr int kHighestLevel = 95;
constexpr const char* kNoStatisticsWarning = "Warning:  No statistics were selected for display";
constexpr const char* kUnsavedQuestion =
    "Program options have changed.\r\nDo you wish to save the changes?\r\n";
constexpr const char* kResourceMessage = "Due to the differences between how the\r\n"
                                         "various versions of Windows report\r\n"
                                         "memory usage, resources are only\r\n"
                                         "available for Windows 95/98/ME.";
constexpr std::uint32_t kGreen = 0x00C000;
constexpr std::uint32_t kRed = 0x0000FF;
constexpr BarColours kRising{kGreen, kRed};
constexpr BarColours kFalling{kRed, kGreen}; // the battery: high is good
constexpr int kSystemDriveRows = 7;          // the first further drive's
constexpr int kFirstDriveLetter = 'D';
constexpr int kDriveSlots = 23; // D to Z

// A failing step is skipped; the next one runs.
void quietly(const char* name, const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& error) {
        logWarning(std::string("options dialog: ") + name + " failed: " + error.what());
    }
}

int driveSlot(char letter) {
    const int slot = letter - kFirstDriveLetter;
    return slot >= 0 && slot < kDriveSlots ? slot : -1;
}

void setUpField(NumberBox& field, const char* format, int minimum, int maximum) {
    field.setFormat(format);
    field.setMaxValue(std::to_string(maximum));
    field.setMinValue(std::to_string(minimum));
    field.setUseMaxMinValues(true);
}

} // namespace

OptionsLayout Options::layoutFor(int furtherDrives) {
    const double growth = kRowPitch * furtherDrives;
    return {kDesignHeight + growth, kDesignButtonTop + growth, kDesignTabHeight + growth};
}

Options::Options(OptionsView& view, OptionsContext context)
    : view_(view), context_(context), servers_(context.directory),
      timer1_(context.scheduler.createTimer()) {
    timer1_->setInterval(900);
    timer1_->onTick([this] {
        if (view_.tab() == 1 && !view_.minimised())
            RefreshBars();
    });
}

Options::~Options() = default;

std::function<void()> Options::applyOnChange() {
    return [alive = std::weak_ptr<Options*>(self_)] {
        if (const auto self = alive.lock())
            (*self)->setApply(true);
    };
}

void Options::setApply(bool enabled) {
    applyEnabled_ = enabled;
    view_.setApplyEnabled(enabled);
}

bool Options::resourceItemsExist() const {
    return itemExists(kSystemResources, context_.shared.windowsVersionIndex, true);
}

void Options::Load() {
    context_.entries.setEnabled(MenuEntry::mnuOptions, false);
    SystemReadings& system = context_.system;
    quietly("CPU sampler", [&] { cpu_ = createCpuSampler(system.counters); });
    quietly("system page", [&] { fillSystemPage(); });
    quietly("general options", [&] {
        setUpField(view_.transLevel(), "#0", kLowestLevel, kHighestLevel);
        view_.transLevel().setPositiveOnly(true);
        view_.transLevel().setValue(75);
        view_.transLevel().Change = applyOnChange();
        if (!context_.shared.ntFamily)
            view_.setGeneralCheckEnabled(kTransparencyCheck, false);
        transparencyClicked(false);
    });
    quietly("item rows", [&] {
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
    });
    quietly("fixed drives", [&] {
        lastRow_ = kFixedRows - 1;
        drives_ = listFixedDrives(system.mounts, context_.settings.store())
                      .value_or(std::vector<FixedDrive>{});
    });
    quietly("time-server tab", [&] {
        servers_.Load();
        view_.showServerTree(servers_.tree());
        view_.setServerNotes(servers_.notes());
        setUpField(view_.syncDays(), "#0", 1, 99);
        view_.syncDays().setPositiveOnly(true);
        view_.syncDays().Change = applyOnChange();
        SetSyncAtStart(context_.entries.checked(MenuEntry::mnuSyncAtStart));
        view_.syncDays().setValue(context_.shared.syncDays);
        view_.setSyncNowEnabled(context_.entries.enabled(MenuEntry::mnuSync));
    });
    quietly("layout", [&] {
        applyLayout();
        centre();
    });
    mountWatch_ = system.mountChanges.watch([this] { DriveChange(); });
    activationPending_ = true;
}

void Options::createItemRow(int row, const std::string& caption) {
    view_.createItemRow(row, itemRowTop(row), row == kBatteryStatus ? kFalling : kRising);
    view_.setItemCaption(row, caption);
    items_.resize(static_cast<std::size_t>(row) + 1);
    items_[row] = false;
    setUpThreshold(row);
}

void Options::setUpThreshold(int row) {
    NumberBox& field = view_.threshold(row);
    setUpField(field, "##0%", 0, 100);
    field.Change = applyOnChange();
}

void Options::applyLayout() {
    view_.setLayout(layoutFor(static_cast<int>(drives_.size())));
}

// Across the middle of the screen; at its top edge when the screen is not taller.
void Options::centre() {
    const TwipsRect screen = view_.screenArea();
    const double height = layoutFor(static_cast<int>(drives_.size())).height;
    const double left = screen.left + (screen.width - kWidth) / 2;
    const double top =
        screen.height > height ? screen.top + (screen.height - height) / 2 : screen.top;
    view_.moveTo(left, top);
}

void Options::fillSystemPage() {
    SystemReadings& system = context_.system;
    const Point screen = view_.screenPixels();
    systemRows_ = {
        {"Processor type:", processorText(processorDescription(system.platformValues))},
        {"Number of processors:", std::to_string(system.processorCount)},
        {"Screen resolution:", screenText(screen.x, screen.y)},
        {"System version:", systemText(system.version)},
        {"Physical memory:", ""},
        {"Virtual memory:", ""},
        {"C: drive disk size:", ""},
    };
    view_.setSystemRows(systemRows_);
}

void Options::setDriveSizeRows(bool inBytes) {
    systemRows_.resize(kSystemDriveRows);
    for (const FixedDrive& drive : drives_) {
        const auto size = context_.system.disks.read(drive.mountPoint);
        std::string value;
        if (size)
            value =
                inBytes ? bytesText(size->total) : gigabytesText(static_cast<double>(size->total));
        systemRows_.push_back({driveSizeCaption(drive.letter), value});
    }
    view_.setSystemRows(systemRows_);
}

void Options::fillSizes() {
    if (CMemState* memory = context_.shared.memState.get()) {
        systemRows_[4].value = megabytesText(memory->TotalPhysical());
        systemRows_[5].value = megabytesText(memory->TotalVirtual());
    }
    if (const auto root = context_.system.disks.read("/"))
        systemRows_[6].value = gigabytesText(static_cast<double>(root->total));
    view_.setSystemRows(systemRows_);
}

void Options::buildDriveRows() {
    for (std::size_t k = 0; k < drives_.size(); ++k)
        createItemRow(kFixedRows + static_cast<int>(k), driveCaptions(drives_[k].letter).monitor);
    lastRow_ = kFixedRows - 1 + static_cast<int>(drives_.size());
}

void Options::removeDriveRows() {
    for (int row = static_cast<int>(items_.size()) - 1; row >= kFixedRows; --row)
        view_.removeItemRow(row);
    items_.resize(kFixedRows);
    lastRow_ = kFixedRows - 1;
}

void Options::Activate() {
    if (!activationPending_ || unloaded_)
        return;
    activationPending_ = false;
    tabChangesSuppressed_ = true;
    quietly("drive rows", [&] {
        if (drives_.empty())
            return;
        view_.selectTab(1);
        buildDriveRows();
        view_.selectTab(2);
        setDriveSizeRows(false);
    });
    quietly("sizes", [&] { fillSizes(); });
    quietly("battery", [&] {
        const bool present = readBattery(context_.system.power.read()).present;
        view_.setItemCheckEnabled(kBatteryStatus, present);
    });
    quietly("current options", [&] { loadCurrentOptions(); });
    setApply(false);
    warningGiven_ = false;
    view_.selectTab(0);
    tabChangesSuppressed_ = false;
    view_.focus(OptionsFocus::FirstGeneralCheck);
    timer1_->setEnabled(true);
    if (view_.tab() == 1 && !view_.minimised())
        RefreshBars();
}

void Options::loadCurrentOptions() {
    const MenuEntries& entries = context_.entries;
    const SharedValues& shared = context_.shared;
    GeneralClick(kStartupCheck, entries.checked(MenuEntry::mnuStartup));
    for (const GeneralOption& option : kSavedOptions)
        GeneralClick(option.check, entries.checked(option.entry));
    GeneralClick(kTransparencyCheck, shared.ntFamily && shared.transparent);
    // A first run opens the dialog before the start-up has read the level.
    std::int16_t level = shared.transparentLevel;
    if (level < kLowestLevel || level > kHighestLevel)
        context_.settings.assignInt16(keys::TransparentLevel, level);
    view_.transLevel().setValue(std::clamp<int>(level, kLowestLevel, kHighestLevel));
    for (int row = 0; row < kFixedRows; ++row) {
        if (row >= kSystemResources && row <= kUserResources && !resourceItemsExist())
            continue;
        ItemClick(row, shared.showFlags[row]);
        view_.threshold(row).setValue(shared.levels[row]);
    }
    for (std::size_t k = 0; k < drives_.size(); ++k) {
        const int slot = driveSlot(drives_[k].letter);
        if (slot < 0)
            continue;
        const int row = kFixedRows + static_cast<int>(k);
        ItemClick(row, shared.driveShowFlags[slot]);
        view_.threshold(row).setValue(shared.driveLevels[slot]);
    }
}

void Options::GeneralClick(int index, bool checked) {
    general_[index] = checked;
    view_.setGeneralCheck(index, checked);
    if (index == kTransparencyCheck)
        transparencyClicked(checked);
    setApply(true);
}

void Options::transparencyClicked(bool checked) {
    view_.setTransLevelEnabled(checked);
    view_.transLevel().setEnabled(checked);
}

void Options::ItemClick(int row, bool checked) {
    items_[row] = checked;
    view_.setItemCheck(row, checked);
    setApply(true);
}

int Options::thresholdValue(int row) {
    return static_cast<int>(roundHalfEven(view_.threshold(row).value()));
}

void Options::ThresholdStep(int row, bool up) {
    NumberBox& field = view_.threshold(row);
    const int value = thresholdValue(row);
    const int stepped = steppedValue(value, kThresholdStep, static_cast<int>(field.MinValue()),
                                     static_cast<int>(field.MaxValue()), up);
    if (stepped != value)
        field.setValue(stepped);
}

void Options::TransLevelStep(bool up) {
    NumberBox& field = view_.transLevel();
    const int value = static_cast<int>(roundHalfEven(field.value()));
    field.setValue(std::clamp(value + (up ? 1 : -1), kLowestLevel, kHighestLevel));
}

void Options::SyncDaysStep(bool up) {
    NumberBox& field = view_.syncDays();
    const int value = static_cast<int>(roundHalfEven(field.value()));
    field.setValue(std::clamp(value + (up ? 1 : -1), 1, 99));
}

void Options::SelectTab(int tab) {
    view_.selectTab(tab);
    tabChanged(tab);
}

void Options::TabClick(int tab) {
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
        RefreshBars();
        view_.focus(OptionsFocus::FirstItemCheck);
        break;
    case 3:
        view_.focus(OptionsFocus::ServerTree);
        break;
    default:
        break;
    }
}

void Options::RefreshBars() {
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
}

// A figure that cannot be read leaves the bar as it was.
void Options::setBar(int row, Figure figure) {
    if (figure)
        view_.setBarValue(row, *figure);
}

void Options::NodeClick(const std::string& key) {
    if (servers_.NodeClick(key))
        setApply(true);
    view_.setServerNotes(servers_.notes());
}

void Options::SyncAtStartClick(bool checked) {
    SetSyncAtStart(checked);
    setApply(true);
}

void Options::scheduleClicked(bool checked) {
    view_.setScheduleEnabled(checked);
    view_.syncDays().setEnabled(checked);
}

void Options::SyncNowClick() {
    context_.windows.syncWindow.showSyncWindow();
}

void Options::SetGeneralCheck(int index, bool checked) {
    const bool apply = applyEnabled_;
    GeneralClick(index, checked);
    setApply(apply);
}

void Options::SetSyncAtStart(bool checked) {
    syncAtStart_ = checked;
    view_.setSyncAtStart(checked);
    scheduleClicked(checked);
}

// The first Apply of an opening refuses an empty selection once.
bool Options::emptySelectionWarned() {
    if (warningGiven_)
        return false;
    warningGiven_ = true;
    if (std::find(items_.begin(), items_.end(), true) != items_.end())
        return false;
    view_.selectTab(1);
    tabChanged(1);
    view_.focus(OptionsFocus::FirstItemCheck);
    context_.windows.messages.messageBox(kNoStatisticsWarning, kOkExclamation, "");
    return true;
}

void Options::ApplyClick() {
    if (emptySelectionWarned())
        return;
    save();
    setApply(false);
    MenuEntries& entries = context_.entries;
    bool anyShown = false;
    bool anyLevel = false;
    for (int row = 0; row <= lastRow_; ++row) {
        anyShown = anyShown || items_[row];
        anyLevel = anyLevel || thresholdValue(row) > 0;
    }
    entries.setEnabled(MenuEntry::mnuDisplay, anyShown);
    entries.setEnabled(MenuEntry::mnuMonitor, anyLevel);
    quietly("threshold monitoring", [&] {
        if (entries.enabled(MenuEntry::mnuMonitor))
            entries.setChecked(MenuEntry::mnuMonitor,
                               context_.settings.booleanTest(keys::MonitorLevels));
        context_.thresholdTimer.setInterval(5000);
        context_.thresholdTimer.setEnabled(entries.checked(MenuEntry::mnuMonitor));
        if (!entries.checked(MenuEntry::mnuMonitor))
            context_.windows.alerts.hideAlertBalloon();
    });
}

void Options::OkClick() {
    if (applyEnabled_)
        save();
    // Read before closing: the dialog may be gone afterwards.
    MonitorWindowHandle& monitor = context_.windows.monitor;
    const bool showMonitor = context_.settings.flagTest(keys::ShowStatsAtStartupDecision);
    Unload();
    if (showMonitor)
        monitor.showMonitor();
}

void Options::CancelClick() {
    if (!applyEnabled_) {
        Unload();
        return;
    }
    const MessageAnswer answer = context_.windows.messages.messageBox(
        kUnsavedQuestion, kYesNoCancelQuestion, " Korvane Options");
    if (answer == MessageAnswer::Yes) {
        ApplyClick();
        Unload();
    } else if (answer == MessageAnswer::No) {
        Unload();
    }
}

void Options::EscapeKey() {
    Unload();
}

void Options::Unload() {
    if (unloaded_)
        return;
    unloaded_ = true;
    servers_.restoreChosenHost();
    timer1_->setEnabled(false);
    mountWatch_.reset();
    if (cpu_)
        cpu_->Terminate();
    cpu_.reset();
    context_.entries.setEnabled(MenuEntry::mnuOptions, true);
    view_.closeWindow();
}

void Options::save() {
    MenuEntries& entries = context_.entries;
    quietly("menu entries", [&] {
        entries.setEnabled(MenuEntry::mnuDisplay, false);
        entries.setEnabled(MenuEntry::mnuMonitor, false);
        entries.setChecked(MenuEntry::mnuMonitor, false);
    });
    quietly("Defined", [&] { context_.settings.writeText(keys::Defined, kStoredYes); });
    saveGeneralOptions();
    saveItems();
    saveTimeServer();
    const SharedValues& shared = context_.shared;
    if (!entries.enabled(MenuEntry::mnuDisplay))
        entries.setEnabled(MenuEntry::mnuDisplay,
                           std::find(shared.showFlags.begin(), shared.showFlags.end(), true) !=
                               shared.showFlags.end());
    if (!entries.enabled(MenuEntry::mnuMonitor))
        entries.setEnabled(MenuEntry::mnuMonitor,
                           std::any_of(shared.levels.begin(), shared.levels.end(),
                                       [](std::int16_t level) { return level >= 1; }));
    quietly("threshold monitoring", [&] {
        if (entries.enabled(MenuEntry::mnuMonitor))
            entries.setChecked(MenuEntry::mnuMonitor,
                               context_.settings.booleanTest(keys::MonitorLevels));
        const bool monitor = entries.checked(MenuEntry::mnuMonitor);
        context_.thresholdTimer.setEnabled(monitor);
        if (!monitor)
            context_.windows.alerts.hideAlertBalloon();
    });
    quietly("start-up shortcut", [&] {
        const bool startup = general_[kStartupCheck];
        entries.setChecked(MenuEntry::mnuStartup, startup);
        if (startup)
            context_.desktop.createStartupShortcut();
        else
            context_.desktop.removeStartupShortcut();
    });
}

void Options::saveGeneralOptions() {
    Settings& settings = context_.settings;
    MenuEntries& entries = context_.entries;
    SharedValues& shared = context_.shared;
    for (const GeneralOption& option : kSavedOptions) {
        quietly(option.key->name.data(), [&] {
            const bool checked = general_[option.check];
            entries.setChecked(option.entry, checked);
            if (option.entry == MenuEntry::mnuHotkey)
                context_.desktop.setHotkeyEnabled(checked);
            if (option.form == Form::Flag)
                settings.writeFlag(*option.key, checked);
            else
                settings.writeBoolean(*option.key, checked);
        });
    }
    quietly("transparency", [&] {
        shared.transparent = general_[kTransparencyCheck];
        settings.writeBoolean(keys::ShowTransparent, shared.transparent);
        shared.transparentLevel =
            static_cast<std::int16_t>(roundHalfEven(view_.transLevel().value()));
        settings.writeInteger(keys::TransparentLevel, shared.transparentLevel);
    });
}

void Options::saveItems() {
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
}

void Options::saveTimeServer() {
    Settings& settings = context_.settings;
    // The saved host is the one closing returns to, so the program and the setting agree.
    quietly("time server", [&] {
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
}

void Options::DriveChange() {
    tabChangesSuppressed_ = true;
    const int shownTab = view_.tab();
    quietly("drive rows", [&] {
        drives_ = listFixedDrives(context_.system.mounts, context_.settings.store())
                      .value_or(std::vector<FixedDrive>{});
        view_.selectTab(1);
        removeDriveRows();
        buildDriveRows();
        view_.selectTab(2);
        setDriveSizeRows(true);
        applyLayout();
    });
    view_.selectTab(shownTab);
    tabChangesSuppressed_ = false;
    RefreshBars();
}

} // namespace korvane
