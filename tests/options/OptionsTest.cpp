/*
 * Tests the options dialog against recording fakes for the settings store, message boxes, desktop
 * services and tray menu, with readings faked by the fixture's base. Each test builds the dialog
 * through open(), drives it through the tab objects that items(), general() and timeSync() return,
 * and then checks two things: what the fake view shows, and what reached the store, the shared
 * values, the menu entries and the logged calls. The store log, the view and the time-server
 * directory are shared across the openings within one test. So loops that open several times reset
 * the parts they check at the start of each pass.
 */
#include "options/Options.h"
#include "options/FakeOptionsView.h"
#include "options/SmallDirectory.h"
#include "options/SystemPageText.h"
#include "platform/fake/MemorySettingsStore.h"
#include "support/FakeReadings.h"
#include "timesync/NtsGroup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace korvane {
namespace {

// Bytes in 2^30, so the 100 * kGiB drive in SetUp is reported as "100 GB".
constexpr std::uint64_t kGiB = 1073741824;

// Keeps the order in which keys are written.
class RecordingStore : public MemorySettingsStore {
public:
    // Each write to the settings section, logged as "key=value" in call order; writes to other
    // sections are forwarded but not logged.
    std::vector<std::string> written;
    void write(std::string_view application, std::string_view section, std::string_view key,
               std::string_view value) override {
        if (section == kSettingsSection)
            written.push_back(std::string(key) + "=" + std::string(value));
        MemorySettingsStore::write(application, section, key, value);
    }
};

// The windows the dialog reaches, recorded in one sequence.
class RecordingWindows : public MessageBoxes,
                         public MonitorWindowHandle,
                         public AlertBalloonHandle,
                         public SyncWindowHandle {
public:
    // Message boxes, monitor, balloon and sync-window calls in one log, so a test can check their
    // relative order.
    std::vector<std::string> calls;
    MessageAnswer answer = MessageAnswer::Yes;
    // Runs while a message box is "open", before its answer returns, so a test can try to close
    // the dialog at that moment.
    std::function<void()> whileBoxOpen = [] {};
    MessageAnswer messageBox(const std::string& text, MessageStyle style,
                             const std::string& title) override {
        // Logged as "messageBox <style code> [<title>] <text>"; messageBoxes() counts entries by
        // this prefix.
        calls.push_back("messageBox " + std::to_string(style.code()) + " [" + title + "] " + text);
        whileBoxOpen();
        return answer;
    }
    void showMonitor() override { calls.push_back("monitor"); }
    void hideAlertBalloon() override { calls.push_back("hide balloon"); }
    void showSyncWindow() override { calls.push_back("sync"); }
};

class RecordingDesktop : public DesktopServices {
public:
    // Desktop changes in call order; the hotkey and icon calls log the state they set.
    std::vector<std::string> calls;
    // Whether the start-up shortcut exists now; the dialog's start-up check box follows this, not
    // the menu entry.
    bool shortcut = false;
    bool shortcutFolderWritable = true;
    std::function<void()> whileChanging = [] {}; // a failure box may be open meanwhile
    bool startupShortcutExists() override { return shortcut; }
    void createStartupShortcut() override {
        calls.push_back("create shortcut");
        whileChanging();
        // A create succeeds only when the folder is writable, and an existing shortcut stays.
        shortcut = shortcut || shortcutFolderWritable;
    }
    void removeStartupShortcut() override {
        calls.push_back("remove shortcut");
        whileChanging();
        // A remove fails, leaving the shortcut in place, when the folder is not writable.
        shortcut = shortcut && !shortcutFolderWritable;
    }
    void setHotkeyEnabled(bool on) override { calls.push_back(on ? "hotkey on" : "hotkey off"); }
    void setIconFigures(bool on) override {
        calls.push_back(on ? "icon figures on" : "icon figures off");
    }
};

class OptionsTest : public testing::Test, protected test::FakeReadings {
protected:
    RecordingStore store;
    // Settings reads and writes go through the recording store, so every saved key shows up in
    // store.written.
    Settings settings{store};
    VirtualScheduler scheduler;
    MenuEntries entries;
    SharedValues shared;
    RecordingWindows windows;
    ThresholdMonitoring monitoring{scheduler, entries, windows};
    RecordingDesktop desktop;
    TimeSync directory;
    // Four processors and an NT-family version record; the system page shows the name and kernel
    // texts on two lines.
    SystemReadings system = readings(
        nullptr, VersionRecord{kPlatformNtFamily, 10, 0, 0, "Debian GNU/Linux 12", "6.1.0"}, 4);
    // The fake view takes the scheduler, so the dialog's timed bar refresh runs only when a test
    // advances it.
    FakeOptionsView view{scheduler};
    std::unique_ptr<Options> options;

    void SetUp() override {
        shared.ntFamily = true;
        // The memory-state object reads the fake memory figures, so changing memory.wide later
        // changes what the bars show.
        shared.memState = std::make_unique<CMemState>(memory);
        shared.transparentLevel = 60;
        shared.syncDays = 7;
        power.status.batteryFlag = battery_flag::kNoBattery;
        memory.wide =
            MemoryStatus{40, 1024ull << 20, 600ull << 20, 0, 0, 2048ull << 20, 1536ull << 20};
        // 100 GiB total with 25 GiB free, so the C: drive bar reads 100 - 25 = 75%.
        disks.drives["/"] = {100 * kGiB, 25 * kGiB};
        // Two servers under two countries; SetChosenHost picks the second, so each dialog opens
        // with that server selected.
        directory.LoadServers(directoryText(
            {{"Germany", "", "ptbtime1.ptb.de"}, {"United States", "Colorado", "time.nist.gov"}}));
        directory.SetChosenHost("time.nist.gov");
    }
    void addDrive(std::string mountPoint, std::uint64_t totalBytes) {
        // Each added mount point becomes the next drive letter after C:, in the order added.
        mounts.filesystems->push_back({mountPoint + "-id", mountPoint});
        // Half the drive is free, so its bar would read 50%.
        disks.drives[mountPoint] = {totalBytes, totalBytes / 2};
    }
    // Each opening is a dialog of its own; the old one goes first, as its window would.
    void open() {
        // The old dialog is destroyed before the new one is built, so the two never exist at once.
        options.reset();
        options = std::make_unique<Options>(
            view,
            OptionsContext{settings, scheduler, entries, shared, monitoring,
                           OptionsWindows{windows, windows, windows}, desktop, system, directory});
        options->load();
        options->activate();
        // Clears the log after load() and activate(), so store.written holds only the writes the
        // test itself causes.
        store.written.clear();
    }
    std::string stored(const SettingKey& key) { return settings.text(key); }
    int messageBoxes() const {
        return static_cast<int>(
            std::count_if(windows.calls.begin(), windows.calls.end(),
                          [](const std::string& c) { return c.rfind("messageBox", 0) == 0; }));
    }
};

// The design size, grown by the five rows after the drives and the headings' second
// line.
TEST_F(OptionsTest, WithoutFurtherDrivesTheDialogKeepsItsDesignSizeInTheMiddle) {
    open();
    // Each height is its design value plus 1740 twips: 1500 for the five rows after the drives at
    // 300 twips each, and 240 for the headings' second line.
    EXPECT_EQ(view.layout, (OptionsLayout{4125 + 1740, 3285 + 1740, 3060 + 1740}));
    // Centred on a 1024 x 768 screen at 15 twips per pixel (15360 x 11520 twips); the vertical
    // offset is computed in floating point.
    EXPECT_EQ(view.place, (TwipsPoint{(15360 - Options::kWidth) / 2, (11520 - 4125 - 1740) / 2.0}));
    ASSERT_EQ(view.rows.size(), 13u);
    EXPECT_EQ(view.rows[8].caption, "Network received:");
    EXPECT_EQ(view.rows[9].caption, "Network sent:");
    EXPECT_EQ(view.rows[10].caption, "Disk read:");
    EXPECT_EQ(view.rows[11].caption, "Disk written:");
    EXPECT_EQ(view.rows[12].caption, "CPU temperature (none):");
    // Five rows of 300 twips each separate row 7, the C: drive, from row 12.
    EXPECT_EQ(view.rows[12].top, view.rows[7].top + 1500);
    // Without a sensor the temperature's check box takes no part, and its caption says so.
    EXPECT_TRUE(view.rows[11].rowEnabled);
    EXPECT_FALSE(view.rows[12].rowEnabled);
    // With no further drive the last row is 12; each added drive moves it down by one.
    EXPECT_EQ(options->items().lastRow(), 12);
    // The tray's Options entry stays disabled while the dialog is open and is enabled again on
    // close.
    EXPECT_FALSE(entries.enabled(MenuEntry::mnuOptions));
    EXPECT_EQ(view.shownTab, 0);
    EXPECT_EQ(view.focused, OptionsFocus::FirstGeneralCheck);
    EXPECT_FALSE(view.apply);
}

TEST_F(OptionsTest, TwoFurtherDrivesGrowEveryRowButtonAndTheDialogBy600Twips) {
    addDrive("/home", 80026361856);
    addDrive("/srv", 2 * kGiB);
    open();
    // Two drives add 2 x 300 = 600 twips to each height.
    EXPECT_EQ(view.layout, (OptionsLayout{4725 + 1740, 3885 + 1740, 3660 + 1740}));
    ASSERT_EQ(view.rows.size(), 15u);
    EXPECT_EQ(view.rows[8].caption, "D: drive disk usage:");
    EXPECT_EQ(view.rows[9].caption, "E: drive disk usage:");
    EXPECT_EQ(view.rows[10].caption, "Network received:");
    EXPECT_EQ(view.rows[8].top, view.rows[7].top + 300);
    EXPECT_EQ(view.rows[9].top, view.rows[7].top + 600);
    EXPECT_EQ(options->items().lastRow(), 14);
    ASSERT_EQ(view.systemRows.size(), 9u);
    // 80026361856 bytes is about 74.5 GiB, shown rounded as "75 GB"; the /srv drive is exactly 2
    // GiB.
    EXPECT_EQ(view.systemRows[7], (SystemRow{"D: drive disk size:", "75 GB"}));
    EXPECT_EQ(view.systemRows[8], (SystemRow{"E: drive disk size:", "2 GB"}));

    // A change of the mount table rebuilds the rows; sizes then read in bytes.
    mounts.filesystems->pop_back();
    // The shown tab is set before the rebuild to check that the rebuild keeps it.
    view.shownTab = 3;
    mountChanges.announce();
    EXPECT_EQ(view.rows.size(), 14u);
    // With one further drive left, each height is 300 twips above the no-drive design.
    EXPECT_EQ(view.layout, (OptionsLayout{4425 + 1740, 3585 + 1740, 3360 + 1740}));
    EXPECT_EQ(view.systemRows.back(), (SystemRow{"D: drive disk size:", "80,026,361,856 bytes"}));
    EXPECT_EQ(view.shownTab, 3);
}

TEST_F(OptionsTest, DriveRowsKeepTheirStateThroughMountChanges) {
    addDrive("/home", 10 * kGiB);
    addDrive("/srv", 2 * kGiB);
    open();
    // Rows 8 and 9 are the D: and E: drives; row 11 is network sent, since the five fixed rows
    // follow the two drives.
    options->items().itemClick(8, true);
    view.threshold(8).setValue(80);
    options->items().itemClick(9, true);
    view.threshold(9).setValue(70);
    options->items().itemClick(11, true); // network sent, after the drives
    view.threshold(11).setValue(60);
    // An announcement with unchanged drives must keep the row's check and threshold.
    mountChanges.announce(); // same drives
    EXPECT_TRUE(view.rows.at(9).checked);
    EXPECT_EQ(view.threshold(9).value(), 70);
    mounts.filesystems->pop_back();
    mountChanges.announce();
    ASSERT_EQ(view.rows.size(), 14u);
    EXPECT_TRUE(view.rows.at(8).checked);
    EXPECT_EQ(view.threshold(8).value(), 80);
    // The rows after the drives moved up one and kept their state.
    EXPECT_EQ(view.rows.at(10).caption, "Network sent:");
    EXPECT_TRUE(view.rows.at(10).checked);
    EXPECT_EQ(view.threshold(10).value(), 60);
    // Applying stores each row under its own key, so the moved row keeps its setting names.
    options->applyClick();
    EXPECT_EQ(settings.store().read(kApplicationName, kSettingsSection, "ShowDDrive"), "1");
    EXPECT_EQ(settings.store().read(kApplicationName, kSettingsSection, "LevelDDrive"), "80");
    EXPECT_EQ(settings.store().read(kApplicationName, kSettingsSection, "ShowNetOut"), "1");
    EXPECT_EQ(settings.store().read(kApplicationName, kSettingsSection, "LevelNetOut"), "60");
    // Only network sent was checked among the rows after the drives, so only it is shown in the
    // shared choices.
    for (const int extra : {kNetworkReceived, kNetworkSent, kCpuTemperature})
        EXPECT_EQ(shared.choices.shown(ItemId::further(extra)), extra == kNetworkSent);
}

TEST_F(OptionsTest, TheSystemPageDescribesTheComputer) {
    memory.wide->totalPhysical = 8192ull << 20;
    memory.wide->totalVirtual = 12000ull << 20;
    open();
    ASSERT_EQ(view.systemRows.size(), 7u);
    // Row 0 is not checked here; rows 1 to 6 follow the fixture's readings and the values set
    // above.
    EXPECT_EQ(view.systemRows[1], (SystemRow{"Number of processors:", "4"}));
    EXPECT_EQ(view.systemRows[2], (SystemRow{"Screen resolution:", "1024 x 768"}));
    EXPECT_EQ(view.systemRows[3],
              (SystemRow{"System version:", "Debian GNU/Linux 12\nKernel 6.1.0"}));
    EXPECT_EQ(view.systemRows[4], (SystemRow{"Physical memory:", "8,192 MB"}));
    EXPECT_EQ(view.systemRows[5], (SystemRow{"Virtual memory:", "12,000 MB"}));
    EXPECT_EQ(view.systemRows[6], (SystemRow{"C: drive disk size:", "100 GB"}));
    // A text with " @ " is broken into two lines before the "@", with the second line indented.
    EXPECT_EQ(processorText("Brand CPU @ 2.40GHz"), "Brand CPU \n     @ 2.40GHz");
    EXPECT_EQ(processorText("Brand CPU"), "Brand CPU");
}

TEST_F(OptionsTest, ThresholdArrowsLandOnTheStepGrid) {
    open();
    const struct {
        int value;
        bool up;
        const char* shown;
    } cases[] = {{37, true, "40%"}, {40, true, "45%"},   {37, false, "35%"}, {35, false, "30%"},
                 {0, false, "0%"},  {100, true, "100%"}, {98, true, "100%"}, {3, false, "0%"}};
    for (const auto& c : cases) {
        // Row 0's threshold is reused in every case; each step starts from the value set just
        // before it.
        view.threshold(0).setValue(c.value);
        options->items().thresholdStep(0, c.up);
        EXPECT_EQ(view.thresholdText(0), c.shown) << c.value << (c.up ? " up" : " down");
    }
}

TEST_F(OptionsTest, ResourceRowsGiveWayToTheirNoteAndBatteryLessMachinesSayNone) {
    open();
    for (int row = 3; row <= 5; ++row)
        EXPECT_TRUE(view.rows[row].retired) << row;
    EXPECT_FALSE(view.rows[2].retired);
    EXPECT_EQ(view.resourceMessage.substr(0, 38), "Due to the differences between how the");
    // With no battery, row 6 is disabled, and its caption on the Items tab says none.
    EXPECT_FALSE(view.rows[6].rowEnabled);
    options->selectTab(1);
    EXPECT_EQ(view.rows[6].caption, "Battery (none):");
    EXPECT_EQ(view.rows[1].bar, 40);
    // Bars are filled when tab 1 is selected: memory load 40 and C: drive use 75.
    EXPECT_EQ(view.rows[7].bar, 75);
    EXPECT_EQ(view.rows[6].colours.start, 0x0000FFu);
}

TEST_F(OptionsTest, BarsFollowEvery900MillisecondsOnlyWhileTheirTabShows) {
    open();
    memory.wide->memoryLoad = 55;
    scheduler.advance(900);
    // -1 means no figure has been drawn; the refresh skipped the bar because tab 1 was not
    // showing.
    EXPECT_EQ(view.rows[1].bar, -1);
    view.shownTab = 1;
    scheduler.advance(900);
    EXPECT_EQ(view.rows[1].bar, 55);
    memory.wide->memoryLoad = 60;
    view.isMinimised = true;
    scheduler.advance(900);
    // While minimised, the 900 ms refresh leaves the bar at its last value even with its tab
    // showing.
    EXPECT_EQ(view.rows[1].bar, 55);
}

TEST_F(OptionsTest, TheRowsAfterTheDrivesShowTheirFigureInItsUnit) {
    temperature.installed = true;
    temperature.reading = TemperatureReading{"cpu_thermal", 48, std::nullopt, std::nullopt};
    network.sample = NetworkSample{0, {{"eth0", 0, 0, std::nullopt}}};
    diskCounters.sample = DiskSample{0, {{"sda", 0, 0}}};
    // The disk-counter step equals the 900 ms refresh interval, so rates are bytes per 0.9 s
    // scaled to a second.
    diskCounters.step = 900'000'000;
    open();
    EXPECT_TRUE(view.rows[12].rowEnabled);
    EXPECT_EQ(view.rows[12].caption, "CPU temperature:");
    options->selectTab(1);
    EXPECT_EQ(view.rows[12].bar, 48) << "of 100 °C without a critical mark";
    EXPECT_EQ(view.rows[12].barText, "48 °C");
    // Rates need two samples, so right after opening the network bar has no figure.
    EXPECT_EQ(view.rows[8].bar, -1);
    network.sample->interfaces[0].receivedBytes = 460800;
    diskCounters.sample->disks[0].writtenBytes = 460800;
    scheduler.advance(900);
    EXPECT_EQ(view.rows[8].bar, 100) << "the highest rate seen so far";
    // 460800 bytes in 0.9 s is 512000 B/s, which is 500 KB/s at 1024 bytes per KB.
    EXPECT_EQ(view.rows[8].barText, "500 KB/s");
    EXPECT_EQ(view.rows[9].barText, "0 B/s");
    EXPECT_EQ(view.rows[10].barText, "0 B/s");
    EXPECT_EQ(view.rows[11].bar, 100);
    EXPECT_EQ(view.rows[11].barText, "500 KB/s");
}

TEST_F(OptionsTest, TheFirstApplyWithNothingCheckedWarnsOnceAndSavesNothing) {
    open();
    // Any general change marks the dialog as changed, so Apply has something to save while no row
    // is checked.
    options->general().generalClick(3, true);
    options->applyClick();
    ASSERT_EQ(windows.calls.size(), 1u);
    EXPECT_EQ(windows.calls[0],
              "messageBox 48 [] Warning:  No statistics were selected for display");
    // The warning switches to the Items tab, focuses its first check box and keeps Apply enabled.
    EXPECT_EQ(view.shownTab, 1);
    EXPECT_EQ(view.focused, OptionsFocus::FirstItemCheck);
    EXPECT_TRUE(store.written.empty());
    EXPECT_TRUE(view.apply);
    // The second Apply saves despite the empty selection; "Defined" is written first on every
    // save.
    options->applyClick();
    EXPECT_EQ(stored(keys::Defined), "Yes");
    EXPECT_FALSE(view.apply);
    EXPECT_EQ(messageBoxes(), 1); // no second warning
}

TEST_F(OptionsTest, OkWithNothingCheckedSavesWithoutWarning) {
    open();
    // OK skips the empty-selection check that Apply makes once.
    options->general().generalClick(3, true);
    options->okClick();
    EXPECT_EQ(stored(keys::Defined), "Yes");
    EXPECT_TRUE(view.closed);
    EXPECT_TRUE(entries.enabled(MenuEntry::mnuOptions));
    EXPECT_EQ(messageBoxes(), 0);
}

TEST_F(OptionsTest, OkOpensTheMonitorWhenItIsToShowAfterStartUp) {
    open();
    options->general().generalClick(1, true);
    options->okClick();
    // The monitor opens last, after the save and the close.
    EXPECT_EQ(windows.calls.back(), "monitor");
}

TEST_F(OptionsTest, TheCancelPromptsThreeAnswers) {
    const struct {
        MessageAnswer answer;
        bool closed;
        bool saved;
    } cases[] = {{MessageAnswer::Cancel, false, false},
                 {MessageAnswer::No, true, false},
                 {MessageAnswer::Yes, true, true}};
    for (const auto& c : cases) {
        store.written.clear();
        view.closed = false;
        windows.calls.clear();
        open();
        options->items().itemClick(0, true);
        // Clicking a server node changes the dialog's choice; the directory shows it at once.
        options->timeSync().nodeClick("XHptbtime1.ptb.de");
        windows.answer = c.answer;
        options->cancelClick();
        EXPECT_EQ(windows.calls.at(0), "messageBox 35 [ Korvane Options] Program options have "
                                       "changed.\r\nDo you wish to save the changes?\r\n");
        // Cancel keeps the dialog open; No and Yes close it.
        EXPECT_EQ(view.closed, c.closed) << static_cast<int>(c.answer);
        EXPECT_EQ(settings.store().read(kApplicationName, kSettingsSection, "Defined").has_value(),
                  c.saved)
            << static_cast<int>(c.answer);
        EXPECT_EQ(view.apply, !c.saved) << static_cast<int>(c.answer);
        // After Cancel the clicked server stays chosen while the dialog is open. No restores the
        // original choice, and Yes saves the clicked one.
        EXPECT_EQ(directory.ChosenHost(), c.answer == MessageAnswer::Cancel || c.saved
                                              ? "ptbtime1.ptb.de"
                                              : "time.nist.gov")
            << static_cast<int>(c.answer);
        // The shared directory is reset so the next case starts from the same choice.
        directory.SetChosenHost("time.nist.gov");
    }
}

TEST_F(OptionsTest, ClosingIsRefusedWhileABoxIsOpenAndTheAnswerStillCloses) {
    int refusals = 0;
    // Tries to close while a box or a desktop change is still in progress, and counts each time
    // the dialog refuses.
    const auto closeMeanwhile = [&] {
        options->unload();
        // Counts an attempt as refused only if the dialog neither unloaded nor closed.
        refusals += !options->unloaded() && !view.closed;
    };
    windows.whileBoxOpen = closeMeanwhile;
    desktop.whileChanging = closeMeanwhile;
    const struct {
        void (Options::*click)();
        int boxes; // the unsaved-changes prompt, then the empty-selection warning; or the shortcut
    } cases[] = {{&Options::cancelClick, 2}, {&Options::okClick, 1}};
    for (const auto& c : cases) {
        refusals = 0;
        view.closed = false;
        open();
        options->general().generalClick(3, true);
        (options.get()->*c.click)();
        // Once the blocking step returns, the pending close must still happen.
        EXPECT_EQ(refusals, c.boxes);
        EXPECT_TRUE(view.closed);
        EXPECT_TRUE(options->unloaded());
    }
}

TEST_F(OptionsTest, CancelWithoutChangesAndEscapeCloseWithoutAsking) {
    open();
    options->cancelClick();
    EXPECT_TRUE(view.closed);
    view.closed = false;
    open();
    options->items().itemClick(0, true);
    // Escape closes without the unsaved-changes prompt and saves nothing, even after a change.
    options->escapeKey();
    EXPECT_TRUE(view.closed);
    EXPECT_TRUE(windows.calls.empty());
    EXPECT_TRUE(store.written.empty());
}

TEST_F(OptionsTest, SavingWritesEverySettingInItsOrderAndTextForm) {
    addDrive("/home", 10 * kGiB);
    open();
    // These clicks are expected to write ShowOnTop, ShowSplash, UseHotkey and ShowTransparent in
    // the log below, and to create the start-up shortcut.
    options->general().generalClick(0, true);
    options->general().generalClick(3, true);
    options->general().generalClick(9, true);
    options->general().generalClick(7, true);
    view.transLevel().setValue(80);
    options->items().itemClick(0, true);
    view.threshold(1).setValue(90);
    options->items().itemClick(8, true);
    view.threshold(8).setValue(95);
    options->timeSync().nodeClick("XHptbtime1.ptb.de");
    options->timeSync().syncAtStartClick(true);
    view.syncDays().setValue(3);
    options->okClick();
    // Flags are written in mixed forms ("0"/"1" and "True"/"False"), each as the expected list
    // gives it. Every drive row is written after all the Show and Level keys of the fixed rows,
    // and the time-server keys come last.
    EXPECT_EQ(store.written, (std::vector<std::string>{
                                 "Defined=Yes",
                                 "ShowStatsAtStartup=0",
                                 "ShowOnTop=0",
                                 "ShowSplash=1",
                                 "VersionCheck=False",
                                 "ShowQuickDisplay=False",
                                 "ShowExitPrompt=False",
                                 "UseHotkey=True",
                                 "ShowMonitorBalloon=False",
                                 "IconFigures=False",
                                 "ShowTransparent=True",
                                 "TransparentLevel=80",
                                 "ShowCPU=1",
                                 "ShowPhysMem=0",
                                 "ShowVirtMem=0",
                                 "ShowSysRsrc=0",
                                 "ShowGDIRsrc=0",
                                 "ShowUserRsrc=0",
                                 "ShowBattery=0",
                                 "ShowCDrive=0",
                                 "LevelCPU=0",
                                 "LevelPhysMem=90",
                                 "LevelVirtMem=0",
                                 "LevelSysRsrc=0",
                                 "LevelGDIRsrc=0",
                                 "LevelUserRsrc=0",
                                 "LevelBattery=0",
                                 "LevelCDrive=0",
                                 "ShowDDrive=1",
                                 "LevelDDrive=95",
                                 "ShowNetIn=0",
                                 "LevelNetIn=0",
                                 "ShowNetOut=0",
                                 "LevelNetOut=0",
                                 "ShowDiskRead=0",
                                 "LevelDiskRead=0",
                                 "ShowDiskWrite=0",
                                 "LevelDiskWrite=0",
                                 "ShowCPUTemp=0",
                                 "LevelCPUTemp=0",
                                 "TimeServer=ptbtime1.ptb.de",
                                 "TimeSyncOnStart=True",
                                 "AutoSyncDays=3",
                                 "NtsAgreement=True",
                             }));
    // Desktop calls follow the save in this order; the icon call is made even though the value did
    // not change.
    EXPECT_EQ(desktop.calls,
              (std::vector<std::string>{"hotkey on", "icon figures off", "create shortcut"}));
    EXPECT_TRUE(entries.checked(MenuEntry::mnuStartup));
    EXPECT_TRUE(entries.checked(MenuEntry::mnuSplash));
    EXPECT_TRUE(entries.checked(MenuEntry::mnuSyncAtStart));
    EXPECT_TRUE(shared.transparent);
    EXPECT_EQ(shared.transparentLevel, 80);
    EXPECT_EQ(shared.choices.level(ItemId::fixed(1)), 90);
    // Drive rows are addressed by letter; ItemId::drive returns an optional.
    EXPECT_EQ(shared.choices.level(*ItemId::drive('D')), 95);
    EXPECT_EQ(shared.syncDays, 3);
    EXPECT_EQ(directory.ChosenHost(), "ptbtime1.ptb.de");
}

TEST_F(OptionsTest, ApplySetsTheMonitorEntriesAndTheThresholdCheck) {
    const struct {
        bool show;
        int level;
        bool monitorLevels;
        bool display, monitor, checked;
    } cases[] = {{true, 0, true, true, false, false},
                 {false, 20, false, false, true, false},
                 {true, 20, true, true, true, true}};
    for (const auto& c : cases) {
        settings.writeBoolean(keys::MonitorLevels, c.monitorLevels);
        windows.calls.clear();
        open();
        options->items().itemClick(2, c.show);
        view.threshold(2).setValue(c.level);
        options->applyClick();
        // The first Apply may stop at the empty-selection warning (the second case checks
        // nothing); the second Apply then saves.
        options->applyClick(); // past the empty-selection warning
        EXPECT_EQ(entries.enabled(MenuEntry::mnuDisplay), c.display);
        EXPECT_EQ(entries.enabled(MenuEntry::mnuMonitor), c.monitor);
        EXPECT_EQ(entries.checked(MenuEntry::mnuMonitor), c.checked);
        EXPECT_EQ(monitoring.timer().enabled(), c.checked);
        // The monitoring timer runs every 5000 ms, whether it is enabled or not.
        EXPECT_EQ(monitoring.timer().interval(), 5000);
        // The alert balloon is hidden whenever monitoring ends up off.
        EXPECT_EQ(std::count(windows.calls.begin(), windows.calls.end(), "hide balloon") > 0,
                  !c.checked);
    }
}

TEST_F(OptionsTest, TheCurrentOptionsFillTheControlsAndApplyStartsDisabled) {
    entries.setChecked(MenuEntry::mnuStartup, true);
    entries.setChecked(MenuEntry::mnuQuickDisplay, true);
    entries.setChecked(MenuEntry::mnuSyncAtStart, false);
    shared.choices.setShown(ItemId::fixed(7), true);
    shared.choices.setLevel(ItemId::fixed(7), 85);
    open();
    EXPECT_TRUE(view.general[0]);
    EXPECT_TRUE(view.general[4]);
    EXPECT_FALSE(view.general[7]);
    // The translucency level field is enabled only while its box (general 7) is checked.
    EXPECT_FALSE(view.transLevelEnabled);
    EXPECT_TRUE(view.rows[7].checked);
    EXPECT_EQ(view.thresholdText(7), "85%");
    // The level and day fields show the shared values 60 and 7 from SetUp.
    EXPECT_EQ(view.transLevelField.view.shown, "60");
    // The sync schedule controls follow the unchecked sync-at-start menu entry.
    EXPECT_FALSE(view.scheduleEnabled);
    EXPECT_EQ(view.syncDaysField.view.shown, "7");
    EXPECT_FALSE(view.apply);
    options->general().generalClick(7, true);
    EXPECT_TRUE(view.transLevelEnabled);
    EXPECT_TRUE(view.apply);
}

// A start-up entry that could not be removed (a read-only folder; the failure is
// reported by the desktop services) still counts as on, in the dialog and the tray menu.
TEST_F(OptionsTest, TheStartUpMarksFollowTheEntryAsItReallyIs) {
    desktop.shortcut = true;
    desktop.shortcutFolderWritable = false;
    entries.setChecked(MenuEntry::mnuStartup, true);
    open();
    // A checked row avoids the empty-selection warning, so Apply saves at once.
    options->items().itemClick(0, true);
    options->general().generalClick(0, false);
    options->applyClick();
    ASSERT_FALSE(desktop.calls.empty());
    EXPECT_EQ(desktop.calls.back(), "remove shortcut");
    // The remove failed because the folder is read-only; the menu entry and the box stay on
    // because the shortcut still exists.
    EXPECT_TRUE(entries.checked(MenuEntry::mnuStartup));
    EXPECT_TRUE(view.general[0]);
    desktop.shortcutFolderWritable = true;
    // The box is clicked off again, since the failed apply set it back on.
    options->general().generalClick(0, false);
    options->applyClick();
    EXPECT_FALSE(entries.checked(MenuEntry::mnuStartup));
    EXPECT_FALSE(view.general[0]);
}

TEST_F(OptionsTest, TheTrayMenuTogglesAnOptionWithoutEnablingApply) {
    open();
    // The setter form is used for tray-menu changes: it updates the control without marking the
    // dialog changed.
    options->general().setGeneralCheck(3, true);
    options->timeSync().setSyncAtStart(true);
    EXPECT_TRUE(view.general[3]);
    EXPECT_TRUE(view.syncAtStart);
    EXPECT_TRUE(view.scheduleEnabled);
    EXPECT_FALSE(view.apply);
}

TEST_F(OptionsTest, TheTimeServerTabShowsTheChoiceAndSynchronisesAtOnce) {
    open();
    // Tree keys are the test's node keys; the selected one is the chosen host from SetUp, and its
    // notes list its country.
    EXPECT_EQ(view.tree.selectedKey, "XHtime.nist.gov");
    EXPECT_EQ(view.notes.at(0), (ServerNote{"Country:", "United States"}));
    options->timeSync().nodeClick("XCGermany");
    // Clicking a country node clears the notes and does not change the choice, so Apply stays
    // disabled.
    EXPECT_TRUE(view.notes.empty());
    EXPECT_FALSE(view.apply);
    options->timeSync().nodeClick("XHptbtime1.ptb.de");
    EXPECT_TRUE(view.apply);
    // Sync Now opens the sync window with the clicked server, which the directory already holds
    // before any save.
    options->timeSync().syncNowClick();
    EXPECT_EQ(windows.calls.back(), "sync");
    EXPECT_EQ(directory.ChosenHost(), "ptbtime1.ptb.de");
    options->selectTab(3);
    EXPECT_EQ(view.focused, OptionsFocus::ServerTree);
}

// Selecting a tab focuses its first control; only the time-server tab's strip is a Tab
// stop, the others pass the focus on to their page.
TEST_F(OptionsTest, SelectingATabFocusesItsFirstControl) {
    open();
    using F = OptionsFocus;
    const struct {
        int tab;
        F selected;
        bool stripTakesFocus;
    } cases[] = {
        {0, F::FirstGeneralCheck, false},
        {1, F::FirstItemCheck, false},
        {2, F::OkButton, false},
        {3, F::ServerTree, true},
    };
    for (const auto& c : cases) {
        // Cleared so each case sees only the focus set by its own selection.
        view.focused.reset();
        options->selectTab(c.tab);
        EXPECT_EQ(view.focused, c.selected) << "tab " << c.tab;
        EXPECT_EQ(Options::tabStripTakesFocus(c.tab), c.stripTakesFocus) << "tab " << c.tab;
    }
}

TEST_F(OptionsTest, AnNtsServerOfItsGroupIsStoredAsChosen) {
    open();
    // The tree holds an NTS group whose hosts keep the scheme in their keys.
    ASSERT_NE(findNode(view.tree.root, "XNNTS"), nullptr);
    options->timeSync().nodeClick("XHnts://nts.netnod.se");
    EXPECT_TRUE(view.apply);
    options->okClick();
    // The chosen NTS server is stored with its scheme.
    EXPECT_EQ(stored(keys::TimeServer), "nts://nts.netnod.se");
}

TEST_F(OptionsTest, YourOwnNtsServersAreAddedChosenAndFiveOfThemKept) {
    open();
    // view.ntsServerAnswer is unset for this first call, so the prompt counts as cancelled.
    options->timeSync().addNtsServerClick();
    EXPECT_EQ(view.ntsServerAsked, 1);
    EXPECT_FALSE(view.apply) << "cancelled: nothing changes";
    EXPECT_EQ(view.tree.selectedKey, "XHtime.nist.gov");
    for (int i = 1; i <= 6; ++i) {
        view.ntsServerAnswer = "nts://ntp" + std::to_string(i) + ".example:4461";
        // Each answer is added and chosen; only the latest five are kept.
        options->timeSync().addNtsServerClick();
    }
    EXPECT_TRUE(view.apply);
    EXPECT_EQ(view.tree.selectedKey, "XHnts://ntp6.example:4461");
    // One's own server shows a single note, in place of a country.
    EXPECT_EQ(view.notes, (std::vector<ServerNote>{{"Operator:", "(your own)"}}));
    options->okClick();
    EXPECT_EQ(stored(keys::TimeServer), "nts://ntp6.example:4461");
    EXPECT_EQ(stored(keys::OwnNtsServers),
              "nts://ntp6.example:4461,nts://ntp5.example:4461,nts://ntp4.example:4461,"
              "nts://ntp3.example:4461,nts://ntp2.example:4461");

    // Opened again: listed after "Add…"; one chosen by a click is asked alone.
    open();
    const ServerTreeNode* own = findNode(view.tree.root, "XNOWN");
    ASSERT_NE(own, nullptr);
    // The "Add…" entry plus the five kept servers.
    ASSERT_EQ(own->children.size(), 6u);
    EXPECT_EQ(own->children[0].text, "Add…");
    EXPECT_EQ(view.tree.selectedKey, "XHnts://ntp6.example:4461");
    options->timeSync().nodeClick("XHnts://ntp3.example:4461");
    EXPECT_EQ(view.notes, (std::vector<ServerNote>{{"Operator:", "(your own)"}}));
    options->okClick();
    EXPECT_EQ(stored(keys::TimeServer), "nts://ntp3.example:4461");
    // A chosen own server is the only sync source.
    EXPECT_EQ(syncSources(stored(keys::TimeServer), true),
              std::vector<std::string>{"nts://ntp3.example:4461"});
}

TEST_F(OptionsTest, TheAgreementBoxShowsItsSettingOnByDefaultAndIsSaved) {
    struct Case {
        const char* stored; // empty: never written
        bool shown;
    };
    for (const Case& c : {Case{"", true}, Case{"False", false}, Case{"True", true}}) {
        // The empty case writes nothing, so the default is shown.
        if (*c.stored)
            settings.writeText(keys::NtsAgreement, c.stored);
        open();
        EXPECT_EQ(view.ntsAgreement, c.shown) << c.stored;
        EXPECT_FALSE(view.apply);
        options->timeSync().ntsAgreementClick(!c.shown);
        EXPECT_TRUE(view.apply);
        options->okClick();
        // Saving stores the clicked value, which is the opposite of what was shown.
        EXPECT_EQ(stored(keys::NtsAgreement), c.shown ? "False" : "True") << c.stored;
    }
}

TEST_F(OptionsTest, AFirstRunTakesTheStoredTranslucencyLevel) {
    shared.transparentLevel = 0;
    open();
    // A shared level of 0 is not shown; the field shows 75 instead.
    EXPECT_EQ(view.transLevelField.view.shown, "75");
}

// A save leaves the tray entry as it is; the dialog shows the shared flag, so the next
// save keeps the user's choice.
TEST_F(OptionsTest, TheTransparencyBoxShowsTheSharedFlagNotTheTrayEntry) {
    entries.setChecked(MenuEntry::mnuTransparent, false);
    shared.transparent = false;
    open();
    EXPECT_FALSE(view.general[7]);
    options->general().generalClick(7, true);
    options->okClick();
    // The setting is saved as on, but the tray entry stays off.
    EXPECT_EQ(stored(keys::ShowTransparent), "True");
    EXPECT_FALSE(entries.checked(MenuEntry::mnuTransparent));

    open();
    EXPECT_TRUE(view.general[7]);
    // Changing any other box makes the dialog save again; the transparency box keeps the shared
    // flag, so "True" is saved again.
    options->general().generalClick(2, !view.general[2]);
    options->okClick();
    EXPECT_EQ(stored(keys::ShowTransparent), "True");
    EXPECT_TRUE(shared.transparent);
}

// The tray icon's figures have no menu entry: the box shows the shared flag, and Apply
// stores it as a boolean text and switches the icon at once.
TEST_F(OptionsTest, TheIconFiguresBoxShowsTheSharedFlagAndApplySwitchesTheIcon) {
    const int box = GeneralTab::kIconFiguresCheck;
    const struct {
        bool before, clicked;
        const char* stored;
        const char* call;
    } cases[] = {{false, true, "True", "icon figures on"},
                 {true, false, "False", "icon figures off"},
                 {true, true, "True", "icon figures on"}};
    for (const auto& c : cases) {
        // The box starts from shared.iconFigures, since there is no menu entry.
        shared.iconFigures = c.before;
        desktop.calls.clear();
        open();
        EXPECT_EQ(view.general[box], c.before);
        EXPECT_TRUE(view.generalEnabled[box]);
        options->general().generalClick(box, c.clicked);
        EXPECT_TRUE(view.apply);
        // A checked row avoids the empty-selection warning.
        options->items().itemClick(0, true); // no empty-selection warning
        options->applyClick();
        EXPECT_EQ(stored(keys::IconFigures), c.stored);
        EXPECT_EQ(shared.iconFigures, c.clicked);
        // The icon is switched exactly once per Apply, even when the value did not change.
        EXPECT_EQ(std::count(desktop.calls.begin(), desktop.calls.end(), c.call), 1) << c.call;
    }
}

TEST_F(OptionsTest, WithoutTranslucencyTheTransparencyBoxIsOffAndDisabled) {
    // Without the NT family there is no translucency: the box is disabled and shown off, even
    // though the shared flag is on.
    shared.ntFamily = false;
    shared.transparent = true;
    open();
    EXPECT_FALSE(view.generalEnabled[7]);
    EXPECT_FALSE(view.general[7]);
    EXPECT_FALSE(view.transLevelEnabled);
}

} // namespace
} // namespace korvane
