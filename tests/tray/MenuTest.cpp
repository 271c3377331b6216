/*
 * Drives the tray menu controller through start-up, menu commands, tray mouse messages, the hotkey
 * and shut-down, with settings kept in memory and time moved by a virtual scheduler.
 * RecordingWindows implements every window handle the controller uses and logs each call as a
 * string in one list, so a test can count calls or check their order. RecordingDesktop records
 * desktop services the same way. MenuTest builds one Menu over these members. Tests that need a
 * different stored start build their own store, windows and Menu, sharing the scheduler, clock,
 * tray and locator.
 */
#include "tray/Menu.h"
#include "metrics/ExtraReadings.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeSystemReadings.h"
#include "platform/fake/MemorySettingsStore.h"
#include "support/FakeReadings.h"
#include "tray/FakeTrayHost.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace korvane {
namespace {

// Every window the tray controller reaches, recorded in one sequence.
class RecordingWindows : public MessageBoxes,
                         public SplashHandle,
                         public OptionsWindowHandle,
                         public MonitorWindowHandle,
                         public PopupHandle,
                         public AlertBalloonHandle,
                         public SyncWindowHandle,
                         public AboutHandle {
public:
    // Hands the same object to all eight handle slots, so calls through any window land in the one
    // calls list in the order they happened.
    MenuWindows handles() { return {*this, *this, *this, *this, *this, *this, *this, *this}; }
    std::vector<std::string> calls;
    MessageAnswer answer = MessageAnswer::Yes;
    bool popupShown = false;
    int tab = 0;
    std::map<int, bool> optionsChecks;

    MessageAnswer messageBox(const std::string& text, MessageStyle style,
                             const std::string& title) override {
        // Code, title and text run together in one entry, e.g. "messageBox 36 Exit: ..." as the
        // exit test expects word for word.
        calls.push_back("messageBox " + std::to_string(style.code()) + title + ": " + text);
        return answer;
    }
    void showSplash() override { calls.push_back("splash"); }
    // Runs inside showOptions, so a test can capture the controller's state at the moment the
    // dialog opens, or post work to the scheduler while it is showing.
    std::function<void()> onShowOptions;
    void showOptions() override {
        calls.push_back("options");
        if (onShowOptions)
            onShowOptions();
    }
    void selectOptionsTab(int t) override { calls.push_back("tab " + std::to_string(t)); }
    // Read by monitorOpen only; showMonitor and unloadMonitor log but never change it, so tests
    // set it directly.
    bool monitorIsOpen = false;
    void showMonitor() override { calls.push_back("monitor"); }
    bool monitorOpen() const override { return monitorIsOpen; }
    void unloadMonitor() override { calls.push_back("unload monitor"); }
    void unloadOptions() override { calls.push_back("unload options"); }
    void showPopup() override {
        popupShown = true;
        calls.push_back("popup");
    }
    // Not logged; tests see the popup close through popupShown.
    void unloadPopup() override { popupShown = false; }
    bool popupVisible() const override { return popupShown; }
    int optionsTab() const override { return tab; }
    // Keeps the last value per check-box index; the option-toggle test reads indexes 1 to 9 from
    // its table.
    void setOptionsCheck(int index, bool checked) override { optionsChecks[index] = checked; }
    void thresholdCheck() override { calls.push_back("threshold check"); }
    void showSyncWindow() override { calls.push_back("sync"); }
    void setMonitorOnTop(bool on) override { calls.push_back(on ? "on top" : "not on top"); }
    void setMonitorStandsInForTray(bool on) override {
        calls.push_back(on ? "stand in for tray" : "back to tray");
    }

    // Counts exact matches only, so "tab 0" and "tab 1" are different calls.
    int count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
};

class RecordingDesktop : public DesktopServices {
public:
    bool hotkey = false;
    int updateChecks = 0;
    bool startupEntry = false;
    // With the folder writable, create sets startupEntry and remove clears it. With it read-only,
    // both leave startupEntry unchanged, which lets a test see whether the menu's mark follows the
    // real result.
    bool startupFolderWritable = true;
    bool startupShortcutExists() override { return startupEntry; }
    void createStartupShortcut() override { startupEntry |= startupFolderWritable; }
    void removeStartupShortcut() override { startupEntry &= !startupFolderWritable; }
    void setHotkeyEnabled(bool enabled) override { hotkey = enabled; }
    // Counts calls only; both flags are ignored.
    void testAndUpdate(bool, bool) override { ++updateChecks; }
    // Every switch is kept, so a test can tell one start-up switch from none or several.
    void setIconFigures(bool on) override { iconFigures.push_back(on); }
    std::vector<bool> iconFigures;
};

class MenuTest : public testing::Test, protected test::FakeReadings {
protected:
    MemorySettingsStore store;
    Settings settings{store};
    VirtualScheduler scheduler;
    FakeClock clock{scheduler, makeDate(2026, 12, 13, 9, 0, 0)};
    FakeTray tray;
    FakeLocator locator;
    RecordingWindows windows;
    RecordingDesktop desktop;
    TimeSync directory;
    // Starts as the NT-family platform; the transparency test changes platformId before load to
    // hide its entry.
    SystemReadings system =
        readings(nullptr, VersionRecord{kPlatformNtFamily, 6, 1, 7601, "Linux", "6.1"});
    // Declared after every member it takes, because members initialise in declaration order;
    // moving it above them would hand it unbuilt references.
    Menu menu{settings,          scheduler, clock,  tray,     locator,
              windows.handles(), desktop,   system, directory};
    bool ended = false;

    void SetUp() override {
        // Hooked before any test calls load, so a shut-down that happens inside load is still
        // seen.
        menu.ended = [this] { ended = true; };
        power.status.batteryFlag = 128; // no battery
    }
    // Without this, load takes the first-run path that opens the options dialog on tab 0, as the
    // first test shows.
    void defined() { settings.writeText(keys::Defined, "Yes"); }
    bool checked(MenuEntry entry) { return menu.entries().checked(entry); }
    bool enabled(MenuEntry entry) { return menu.entries().enabled(entry); }
};

TEST_F(MenuTest, FirstRunOpensTheOptionsDialogAndMonitorsNothing) {
    bool transparentForTheDialog = false;
    std::int16_t levelForTheDialog = 0;
    // Captures transparency while the dialog is up, proving the stored defaults are loaded before
    // the first-run dialog rather than after it.
    windows.onShowOptions = [&] {
        transparentForTheDialog = menu.shared().transparent;
        levelForTheDialog = menu.shared().transparentLevel;
    };
    menu.load(false);
    EXPECT_TRUE(transparentForTheDialog) << "the stored default reaches the first dialog";
    EXPECT_EQ(levelForTheDialog, 75);
    EXPECT_EQ(windows.count("options"), 1);
    EXPECT_EQ(windows.count("tab 0"), 1);
    EXPECT_EQ(windows.count("monitor"), 0);
    EXPECT_EQ(windows.count("splash"), 1);
    EXPECT_FALSE(enabled(MenuEntry::mnuDisplay));
    EXPECT_FALSE(enabled(MenuEntry::mnuMonitor));
    EXPECT_FALSE(menu.Timer1().enabled());
    EXPECT_TRUE(tray.iconShown);
    EXPECT_EQ(tray.tooltip, " Korvane");
    EXPECT_FALSE(checked(MenuEntry::mnuHotkey)) << "the terminals keep their copy key";
    EXPECT_FALSE(desktop.hotkey);
    EXPECT_FALSE(checked(MenuEntry::mnuSyncAtStart));
    EXPECT_EQ(menu.shared().syncDays, 7);
    EXPECT_EQ(menu.shared().transparentLevel, 75);
    EXPECT_EQ(directory.ChosenHost(), "time.nist.gov");
    EXPECT_EQ(directory.ServerCount(), 220);
    // lateSystem mirrors whether the icon can be located; the default locator can, so it must be
    // false.
    EXPECT_TRUE(menu.shared().lateSystem == !locator.locatable);
    EXPECT_NE(menu.state().cpu, nullptr) << "the sampler the alerts and the popup read";
    EXPECT_EQ(desktop.updateChecks, 1) << "never checked before";
    EXPECT_FALSE(tray.entries[MenuEntry::mnuDisplay].enabled) << "the view follows the state";
}

TEST_F(MenuTest, ShownItemWithoutLevelsEnablesOnlyTheMonitorWindow) {
    defined();
    settings.writeFlag(keys::ShowCPU, true);
    // MonitorLevels is on, yet monitoring stays off because no item has a level; showing an item
    // alone enables only the Display entry.
    settings.writeBoolean(keys::MonitorLevels, true);
    menu.load(false);
    EXPECT_TRUE(enabled(MenuEntry::mnuDisplay));
    EXPECT_FALSE(enabled(MenuEntry::mnuMonitor));
    EXPECT_FALSE(checked(MenuEntry::mnuMonitor));
    EXPECT_FALSE(menu.Timer1().enabled());
    // ShowCPU is read into fixed item 0.
    EXPECT_TRUE(menu.shared().choices.shown(ItemId::fixed(0)));
}

// A desktop without a tray: the monitor window stands in for the icon, or the options
// dialog when nothing is shown; a tray appearing later gives the icon its place back.
TEST_F(MenuTest, WithoutATrayTheMonitorWindowOrTheOptionsDialogStandsIn) {
    struct Case {
        bool itemShown;
        bool monitorOpen; // the tray goes while the window is open
        const char* opened;
    };
    for (const Case& c : {Case{true, false, "monitor"}, Case{true, true, "monitor"},
                          Case{false, false, "options"}}) {
        MemorySettingsStore freshStore;
        Settings fresh(freshStore);
        fresh.writeText(keys::Defined, kStoredYes);
        fresh.writeFlag(keys::ShowCPU, c.itemShown);
        // Keeps load from opening the monitor window, so any "monitor" call below comes from the
        // tray change alone.
        fresh.writeText(keys::ShowStatsAtStartup, "0");
        RecordingWindows freshWindows;
        Menu freshMenu(fresh, scheduler, clock, tray, locator, freshWindows.handles(), desktop,
                       system, directory);
        freshMenu.load(false);
        freshWindows.monitorIsOpen = c.monitorOpen;
        // A disabled Display entry is how the view marks the monitor window as open.
        if (c.monitorOpen)
            freshMenu.entries().setEnabled(MenuEntry::mnuDisplay, false);
        EXPECT_EQ(freshWindows.count("stand in for tray"), 0) << "until the view says";
        // Losing the tray opens the monitor window when an item is shown, and otherwise the
        // options dialog; with the monitor already open it is still shown exactly once.
        freshMenu.trayAvailabilityChanged(false);
        EXPECT_EQ(freshWindows.count("stand in for tray"), 1) << c.opened;
        EXPECT_EQ(freshWindows.count(c.opened), 1) << c.opened;
        freshMenu.trayAvailabilityChanged(true);
        // Regaining the tray ends the standing in, and that is the last call logged.
        EXPECT_EQ(freshWindows.calls.back(), "back to tray");
    }
}

TEST_F(MenuTest, BatteryLevelAloneTurnsMonitoringOn) {
    defined();
    settings.writeInteger(keys::LevelBattery, 20);
    settings.writeBoolean(keys::MonitorLevels, true);
    menu.load(false);
    EXPECT_TRUE(enabled(MenuEntry::mnuMonitor));
    EXPECT_TRUE(checked(MenuEntry::mnuMonitor));
    // The battery level is stored on fixed item 6.
    EXPECT_EQ(menu.shared().choices.level(ItemId::fixed(6)), 20);
    // Threshold checks run every 5000 ms: none after 4999 ms, and one after the next millisecond.
    scheduler.advance(4999);
    EXPECT_EQ(windows.count("threshold check"), 0);
    scheduler.advance(1);
    EXPECT_EQ(windows.count("threshold check"), 1);
}

TEST_F(MenuTest, FurtherDriveSettingsAreReadByLetter) {
    defined();
    mounts.filesystems = std::vector<LocalFilesystem>{{"uuid-data", "/data"}};
    settings.writeFlag(driveShowKey('E'), true); // not the data drive's letter
    settings.writeFlag(driveShowKey('D'), true);
    settings.writeInteger(driveLevelKey('D'), 90);
    menu.load(false);
    // D's flag and level are read while E's flag is not, the existing note above giving E as not
    // the data drive's letter.
    EXPECT_TRUE(menu.shared().choices.shown(*ItemId::drive('D')));
    EXPECT_EQ(menu.shared().choices.level(*ItemId::drive('D')), 90);
    EXPECT_FALSE(menu.shared().choices.shown(*ItemId::drive('E')));
    EXPECT_TRUE(enabled(MenuEntry::mnuDisplay));
    EXPECT_TRUE(enabled(MenuEntry::mnuMonitor));
}

TEST_F(MenuTest, NetworkAndTemperatureSettingsAreRead) {
    defined();
    settings.writeFlag(keys::ShowNetOut, true);
    settings.writeInteger(keys::LevelCPUTemp, 85);
    menu.load(false);
    // Only the sent-traffic item is shown and only the temperature has a level; every other
    // further item reads as off with level 0.
    for (const int extra : {kNetworkReceived, kNetworkSent, kCpuTemperature}) {
        EXPECT_EQ(menu.shared().choices.shown(ItemId::further(extra)), extra == kNetworkSent);
        EXPECT_EQ(menu.shared().choices.level(ItemId::further(extra)),
                  extra == kCpuTemperature ? 85 : 0);
    }
    EXPECT_TRUE(enabled(MenuEntry::mnuDisplay));
    EXPECT_TRUE(enabled(MenuEntry::mnuMonitor));
}

TEST_F(MenuTest, SplashFlagIsTestedAsANumberButCheckedAsABoolean) {
    struct Case {
        const char* stored;
        bool splash, checked;
    };
    // The three values split the two readings: "True" passes both, "0" fails both, and "2" fails
    // the splash test yet still checks the entry.
    for (const Case& c :
         {Case{"True", true, true}, Case{"0", false, false}, Case{"2", false, true}}) {
        MemorySettingsStore freshStore;
        Settings fresh(freshStore);
        fresh.writeText(keys::ShowSplash, c.stored);
        RecordingWindows freshWindows;
        Menu freshMenu(fresh, scheduler, clock, tray, locator, freshWindows.handles(), desktop,
                       system, directory);
        freshMenu.load(false);
        EXPECT_EQ(freshWindows.count("splash"), c.splash ? 1 : 0) << c.stored;
        EXPECT_EQ(freshMenu.entries().checked(MenuEntry::mnuSplash), c.checked) << c.stored;
    }
}

// The tray icon's figures: the stored text as a boolean, off by default and for text
// that is none; the start-up switches the icon once, before a first run's dialog.
TEST_F(MenuTest, IconFiguresAreReadAndSwitchedAtStartUp) {
    // In this table only "True" and "1" turn the figures on; an unset key and "yes" both read as
    // off.
    const struct {
        const char* stored; // null: never stored
        bool on;
    } cases[] = {{nullptr, false}, {"True", true}, {"1", true}, {"False", false}, {"yes", false}};
    for (const auto& c : cases) {
        MemorySettingsStore freshStore;
        Settings fresh(freshStore);
        if (c.stored)
            fresh.writeText(keys::IconFigures, c.stored);
        RecordingDesktop freshDesktop;
        RecordingWindows freshWindows;
        std::vector<bool> beforeTheDialog;
        freshWindows.onShowOptions = [&] { beforeTheDialog = freshDesktop.iconFigures; };
        Menu freshMenu(fresh, scheduler, clock, tray, locator, freshWindows.handles(), freshDesktop,
                       system, directory);
        freshMenu.load(false);
        const char* stored = c.stored ? c.stored : "(none)";
        EXPECT_EQ(freshMenu.shared().iconFigures, c.on) << stored;
        EXPECT_EQ(freshDesktop.iconFigures, std::vector<bool>{c.on}) << stored;
        EXPECT_EQ(beforeTheDialog, std::vector<bool>{c.on}) << stored;
    }
}

TEST_F(MenuTest, TransparencyEntryOnlyOnTheNtFamily) {
    // Changed after the fixture built the readings but before load, which is when the menu reads
    // it.
    system.version->platformId = kPlatformWin9x;
    menu.load(false);
    EXPECT_FALSE(menu.entries()[MenuEntry::mnuTransparent].visible);
    EXPECT_FALSE(checked(MenuEntry::mnuTransparent));
}

TEST_F(MenuTest, SyncAtStartFollowsItsOptionAndTheCommandLine) {
    settings.writeBoolean(keys::TimeSyncOnStart, false);
    // A sync is recorded for this instant, so only a command-line request could start one; with
    // the option off, load(true) still opens no sync window.
    settings.writeDate(keys::PreviousAutoSync, clock.localNow());
    menu.load(true);
    EXPECT_EQ(windows.count("sync"), 0);

    settings.writeBoolean(keys::TimeSyncOnStart, true);
    RecordingWindows again;
    Menu second(settings, scheduler, clock, tray, locator, again.handles(), desktop, system,
                directory);
    // Same settings with the option on: the request now opens the sync window once.
    second.load(true);
    EXPECT_EQ(again.count("sync"), 1);
}

TEST_F(MenuTest, OptionEntriesToggleAndWriteTheirSetting) {
    struct Case {
        MenuEntry entry;
        const char* key;
        const char* afterFirstToggle;
        int optionsCheck;
    };
    const Case cases[] = {
        {MenuEntry::mnuSplash, "ShowSplash", "0", 3},
        {MenuEntry::mnuUpdateCheckAtStart, "VersionCheck", "False", 8},
        {MenuEntry::mnuStartupMonitor, "ShowStatsAtStartup", "0", 1},
        {MenuEntry::mnuOnTop, "ShowOnTop", "0", 2},
        {MenuEntry::mnuTransparent, "ShowTransparent", "False", 7},
        {MenuEntry::mnuHotkey, "UseHotkey", "False", 9},
        {MenuEntry::mnuMonitorBalloon, "ShowMonitorBalloon", "False", 6},
        {MenuEntry::mnuQuickDisplay, "ShowQuickDisplay", "False", 4},
        {MenuEntry::mnuExitPrompt, "ShowExitPrompt", "False", 5},
    };
    settings.writeBoolean(keys::UseHotkey, true); // the one option off for a new user
    menu.load(false);
    menu.entries().setEnabled(MenuEntry::mnuOptions, false); // the options dialog is open
    // Each entry starts checked, is toggled off, written in its own stored form and mirrored to
    // its options check box, then toggled back on.
    for (const auto& c : cases) {
        ASSERT_TRUE(checked(c.entry)) << c.key;
        menu.menuCommand(c.entry);
        EXPECT_FALSE(checked(c.entry)) << c.key;
        // Spelled out here, so a misspelt key in the table shows.
        EXPECT_EQ(store.getSetting(kApplicationName, kSettingsSection, c.key, ""),
                  c.afterFirstToggle);
        // The open dialog's check box for this entry, by the index in the table, follows the new
        // state.
        EXPECT_EQ(windows.optionsChecks.at(c.optionsCheck), false) << c.key;
        menu.menuCommand(c.entry);
        EXPECT_TRUE(checked(c.entry)) << c.key;
    }
    // After the double toggle the hotkey and transparency are back on.
    EXPECT_TRUE(desktop.hotkey);
    EXPECT_TRUE(menu.shared().transparent);
    EXPECT_EQ(windows.count("not on top"), 1) << "the monitor window is open (entry disabled)";

    // Sync at start begins unchecked, so one toggle writes True.
    menu.menuCommand(MenuEntry::mnuSyncAtStart);
    EXPECT_EQ(settings.text(keys::TimeSyncOnStart), "True");
    // Toggling monitoring writes MonitorLevels and starts Timer1; toggling it again stops Timer1.
    menu.menuCommand(MenuEntry::mnuMonitor);
    EXPECT_EQ(settings.text(keys::MonitorLevels), "True");
    EXPECT_TRUE(menu.Timer1().enabled());
    menu.menuCommand(MenuEntry::mnuMonitor);
    EXPECT_FALSE(menu.Timer1().enabled());
}

TEST_F(MenuTest, TheStartupMarkShowsWhetherTheEntryTrulyChanged) {
    defined();
    menu.load(false);
    // With a writable folder the mark follows each toggle. With a read-only one, startupEntry
    // never changes, so the mark stays where the shortcut really is.
    for (const bool writable : {true, false}) {
        desktop.startupFolderWritable = writable;
        desktop.startupEntry = true;
        menu.entries().setChecked(MenuEntry::mnuStartup, true);
        menu.menuCommand(MenuEntry::mnuStartup);
        EXPECT_EQ(checked(MenuEntry::mnuStartup), !writable);
        desktop.startupEntry = false;
        menu.entries().setChecked(MenuEntry::mnuStartup, false);
        menu.menuCommand(MenuEntry::mnuStartup);
        EXPECT_EQ(checked(MenuEntry::mnuStartup), writable);
    }
}

TEST_F(MenuTest, HoveringOpensThePopupAfterTheDelay) {
    defined();
    settings.writeFlag(keys::ShowCPU, true);
    menu.load(false);
    tray.pointer = {500, 10};
    // A move over the icon starts Timer3, which tests the pointer position against the icon
    // rectangle.
    menu.trayMessage(TrayMouse::Move);
    EXPECT_TRUE(menu.Timer3().enabled());
    // By 200 ms Timer3 has found the pointer inside and started Timer2.
    scheduler.advance(200);
    EXPECT_TRUE(menu.Timer2().enabled());
    // At 1000 ms in total the popup is still closed; the next step takes the total to 1400 ms.
    scheduler.advance(800);
    EXPECT_FALSE(windows.popupShown);
    scheduler.advance(400); // one second after Timer3 first found the pointer inside
    EXPECT_TRUE(windows.popupShown);
    EXPECT_FALSE(menu.Timer2().enabled());
    EXPECT_FALSE(menu.Timer3().enabled());
}

TEST_F(MenuTest, LeavingTheIconStopsTheHoverAndClosesThePopup) {
    defined();
    settings.writeFlag(keys::ShowCPU, true);
    menu.load(false);
    menu.trayMessage(TrayMouse::Move);
    scheduler.advance(200);
    // Moving the pointer outside the icon rectangle before the next poll stops both timers, and
    // the popup never opens, however long the wait.
    tray.pointer = {100, 100};
    scheduler.advance(200);
    EXPECT_FALSE(menu.Timer2().enabled());
    EXPECT_FALSE(menu.Timer3().enabled());
    scheduler.advance(2000);
    EXPECT_FALSE(windows.popupShown);
}

TEST_F(MenuTest, MayPopupRule) {
    defined();
    settings.writeFlag(keys::ShowCPU, true);
    menu.load(false);
    EXPECT_TRUE(menu.mayPopup());
    menu.entries().setEnabled(MenuEntry::mnuDisplay, false); // monitor window open
    EXPECT_FALSE(menu.mayPopup());
    menu.entries().setEnabled(MenuEntry::mnuOptions, false); // options dialog open
    // With the options dialog open, tab 1 blocks the popup and tab 2 allows it, even while Display
    // is still disabled.
    windows.tab = 1;
    EXPECT_FALSE(menu.mayPopup());
    windows.tab = 2;
    EXPECT_TRUE(menu.mayPopup());
    // Quick display starts checked, so this toggles it off and the popup is blocked again.
    menu.menuCommand(MenuEntry::mnuQuickDisplay);
    EXPECT_FALSE(menu.mayPopup());
}

TEST_F(MenuTest, WithoutIconGeometryMovesRestartTheDelayAndAClickOpensThePopup) {
    locator.locatable = false;
    defined();
    settings.writeFlag(keys::ShowCPU, true);
    menu.load(false);
    // Without the icon's place, a move sets lateSystem and starts Timer2 directly instead of
    // pointer tracking.
    menu.trayMessage(TrayMouse::Move);
    EXPECT_TRUE(menu.shared().lateSystem);
    EXPECT_FALSE(menu.Timer3().enabled()) << "no pointer tracking without the icon's place";
    EXPECT_TRUE(menu.Timer2().enabled());
    // In that mode a left click opens the popup at once.
    menu.trayMessage(TrayMouse::LeftButtonUp);
    EXPECT_TRUE(windows.popupShown);
}

TEST_F(MenuTest, ClicksOnTheIcon) {
    menu.load(false);
    // A double click opens the monitor window; a right click opens the menu at the pointer, not at
    // the icon.
    menu.trayMessage(TrayMouse::LeftDoubleClick);
    EXPECT_EQ(windows.count("monitor"), 1);
    menu.trayMessage(TrayMouse::RightButtonUp);
    EXPECT_EQ(tray.menusOpened, 1);
}

TEST_F(MenuTest, ShowMenuOpensItAtTheIconAndClosesThePopup) {
    menu.load(false);
    windows.popupShown = true;
    // Unlike a right click, showMenu opens the menu at the icon and unloads a visible popup.
    menu.showMenu();
    EXPECT_EQ(tray.menusOpenedAtIcon, 1);
    EXPECT_FALSE(windows.popupShown);
}

TEST_F(MenuTest, ExitAsksFirstAndUnloadsOnYes) {
    menu.load(false);
    windows.answer = MessageAnswer::No;
    // Answering No returns false and keeps the program and its icon; the prompt's text is checked
    // exactly, line breaks included.
    EXPECT_FALSE(menu.exitCommand());
    EXPECT_FALSE(ended);
    EXPECT_TRUE(tray.iconShown);
    EXPECT_EQ(windows.calls.back(),
              "messageBox 36 Exit: Are you sure you wish to exit the\r\nKorvane program?\r\n");
    windows.answer = MessageAnswer::Yes;
    // The Exit entry goes through the same prompt; Yes ends the program, removes the icon and
    // turns the hotkey off.
    menu.menuCommand(MenuEntry::mnuExit);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(tray.iconShown);
    EXPECT_FALSE(desktop.hotkey);
}

TEST_F(MenuTest, AShutDownDuringTheStartUpEndsIt) {
    // The first-run options dialog lets events run; a signal's shut-down is among them.
    windows.onShowOptions = [this] { scheduler.post([this] { menu.unload(); }); };
    menu.load(false);
    // The posted unload ran while load was inside the dialog, and load stops after it instead of
    // carrying on.
    EXPECT_TRUE(ended);
    EXPECT_FALSE(tray.iconShown) << "the start-up did not go on to install the icon";
}

TEST_F(MenuTest, ExitWithoutThePromptEndsAtOnce) {
    settings.writeBoolean(keys::ShowExitPrompt, false);
    menu.load(false);
    EXPECT_TRUE(menu.exitCommand());
    EXPECT_TRUE(ended);
    // Returns true with no message box logged at all.
    EXPECT_EQ(windows.calls.end(),
              std::find_if(windows.calls.begin(), windows.calls.end(),
                           [](const std::string& call) { return call.starts_with("messageBox"); }));
}

TEST_F(MenuTest, HotkeyTogglesTheMonitorWhileItsOptionIsOn) {
    struct Case {
        bool option;
        bool monitorOpen;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {true, false, {"unload options", "monitor"}},
        {true, true, {"unload monitor"}},
        {false, false, {}},
        {false, true, {}},
    };
    // The hotkey acts only while its entry is checked: with the monitor closed it unloads options,
    // then opens the monitor; with it open, it unloads the monitor.
    for (const Case& c : cases) {
        windows.calls.clear();
        menu.entries().setChecked(MenuEntry::mnuHotkey, c.option);
        menu.entries().setEnabled(MenuEntry::mnuDisplay, !c.monitorOpen);
        menu.HotkeyPressed();
        EXPECT_EQ(windows.calls, c.calls) << c.option << c.monitorOpen;
    }
}

TEST_F(MenuTest, HotkeyPressAfterTheShutDownIsDropped) {
    menu.entries().setChecked(MenuEntry::mnuHotkey, true);
    menu.entries().setEnabled(MenuEntry::mnuDisplay, true);
    // After unload a late hotkey press logs nothing.
    menu.unload();
    windows.calls.clear();
    menu.HotkeyPressed();
    EXPECT_TRUE(windows.calls.empty());
}

TEST_F(MenuTest, HotkeyOptionSwitchesTheKeyAtStartUpAndFromTheMenu) {
    defined();
    settings.writeBoolean(keys::UseHotkey, true);
    menu.load(false);
    EXPECT_TRUE(desktop.hotkey);
    // The same entry switches the key off through the desktop services.
    menu.menuCommand(MenuEntry::mnuHotkey);
    EXPECT_FALSE(desktop.hotkey);
}

} // namespace
} // namespace korvane
