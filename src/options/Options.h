#pragma once
// The options dialog: the general options the tray menu also toggles, the monitored
// items with live bars and thresholds, a read-only system page and the time server.
// Apply, OK and the Cancel prompt's "Yes" save everything together; Escape and
// closing leave the settings as they were. At most one exists; "Define Main Options"
// is disabled while it does.

#include "metrics/CpuSampler.h"
#include "metrics/CpuSamplerFactory.h"
#include "metrics/FixedDrives.h"
#include "metrics/MetricFigures.h"
#include "metrics/SystemReadings.h"
#include "metrics/SystemSnapshot.h"
#include "options/OptionsView.h"
#include "options/TimeServerTab.h"
#include "platform/DiskSpace.h"
#include "platform/MountChanges.h"
#include "platform/PlatformValues.h"
#include "platform/ResourceMeter.h"
#include "platform/Scheduler.h"
#include "platform/VersionRecord.h"
#include "settings/Settings.h"
#include "state/AlertBalloonHandle.h"
#include "state/DesktopServices.h"
#include "state/MessageBoxes.h"
#include "state/MonitorWindowHandle.h"
#include "state/SharedValues.h"
#include "state/SyncWindowHandle.h"
#include "state/TrayMenu.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace korvane {

// The windows the dialog opens or asks through.
struct OptionsWindows {
    MessageBoxes& messages;
    MonitorWindowHandle& monitor;
    AlertBalloonHandle& alerts;
    SyncWindowHandle& syncWindow;
};

// What the dialog shares with the rest of the program.
struct OptionsContext {
    Settings& settings;
    Scheduler& scheduler;
    MenuEntries& entries;
    SharedValues& shared;
    Timer& thresholdTimer;
    OptionsWindows windows;
    DesktopServices& desktop;
    SystemReadings& system;
    TimeSync& directory;
};

class Options {
public:
    static constexpr int kGeneralChecks = 10;
    static constexpr int kStartupCheck = 0;
    static constexpr int kTransparencyCheck = 7;
    static constexpr int kFixedRows = 8;
    static constexpr double kWidth = 9660; // outer, twips
    static constexpr double kDesignHeight = 4125;
    static constexpr double kDesignButtonTop = 3285;
    static constexpr double kDesignTabHeight = 3060;
    static constexpr double kRowPitch = 300;

    // Inside the statistics tab, below the column headings.
    static double itemRowTop(int row) { return kRowPitch * (row + 1); }
    static OptionsLayout layoutFor(int furtherDrives);

    Options(OptionsView& view, OptionsContext context);
    ~Options();
    Options(const Options&) = delete;
    Options& operator=(const Options&) = delete;

    void Load();
    // Builds the drive rows and loads the current options, on the first activation only.
    void Activate();
    // Closing, whatever the cause.
    void Unload();
    bool unloaded() const { return unloaded_; }

    // The user's events.
    void GeneralClick(int index, bool checked);
    void ItemClick(int row, bool checked);
    // The threshold's arrows and its Up and Down keys.
    void ThresholdStep(int row, bool up);
    void TransLevelStep(bool up);
    void SyncDaysStep(bool up);
    void TabClick(int tab);
    void NodeClick(const std::string& key);
    void SyncAtStartClick(bool checked);
    void SyncNowClick();
    void ApplyClick();
    void OkClick();
    void CancelClick();
    void EscapeKey();
    void DriveChange();

    // The tray menu: a tab, and options toggled there, which keep Apply as it was.
    void SelectTab(int tab);
    void SetGeneralCheck(int index, bool checked);
    void SetSyncAtStart(bool checked);

    int tab() const { return view_.tab(); }
    bool applyEnabled() const { return applyEnabled_; }
    int lastRow() const { return lastRow_; }
    Timer& Timer1() { return *timer1_; }

private:
    void setApply(bool enabled);
    // A field's change handler that enables Apply; it does nothing once this dialog is
    // gone, since the view's fields may outlive it.
    std::function<void()> applyOnChange();
    bool resourceItemsExist() const;
    void createItemRow(int row, const std::string& caption);
    void setUpThreshold(int row);
    void buildDriveRows();
    void removeDriveRows();
    void loadCurrentOptions();
    void fillSystemPage();
    void fillSizes();
    void setDriveSizeRows(bool inBytes);
    void applyLayout();
    void centre();
    void tabChanged(int tab);
    void RefreshBars();
    void setBar(int row, Figure figure);
    bool emptySelectionWarned();
    void save();
    void saveGeneralOptions();
    void saveItems();
    void saveTimeServer();
    int thresholdValue(int row);
    void transparencyClicked(bool checked);
    void scheduleClicked(bool checked);

    OptionsView& view_;
    OptionsContext context_;
    TimeServerTab servers_;
    std::unique_ptr<CpuSampler> cpu_;
    std::unique_ptr<Timer> timer1_;
    std::unique_ptr<Watch> mountWatch_;
    SystemSnapshot snapshot_;
    std::vector<FixedDrive> drives_;
    std::array<bool, kGeneralChecks> general_{};
    std::vector<bool> items_; // by row
    std::vector<SystemRow> systemRows_;
    bool syncAtStart_ = false;
    int lastRow_ = kFixedRows - 1;
    bool applyEnabled_ = false;
    std::shared_ptr<Options*> self_ = std::make_shared<Options*>(this);
    bool activationPending_ = false;
    bool tabChangesSuppressed_ = false;
    bool warningGiven_ = false;
    bool unloaded_ = false;
};

} // namespace korvane
