/*
 * Runs the tray program's menu. load performs the start-up steps in a fixed order, turning
 * settings into check marks and shared state and opening the first window. Tray mouse events, menu
 * commands and hotkey presses then act on windows, settings and the desktop, and unload closes
 * everything once and calls ended when set. Each start-up and shut-down step goes through runStep,
 * which logs and skips a failure. Two timers serve the quick popup: timer3_ polls whether the
 * pointer is still over the icon, and timer2_ shows the popup when its delay elapses.
 */
#include "tray/Menu.h"

#include "core/Conversions.h"
#include "core/Log.h"
#include "core/SettingKeys.h"
#include "items/FixedDrives.h"
#include "items/ItemCatalogue.h"
#include "metrics/BatteryReading.h"
#include "metrics/SharedCpuSampler.h"
#include "metrics/SystemVersion.h"
#include "state/GeneralOptions.h"
#include "tray/ScheduledTasks.h"

namespace korvane {

namespace {

constexpr const char* kExitQuestion = "Are you sure you wish to exit the\r\nKorvane program?\r\n";

} // namespace

Menu::Menu(Settings& settings, Scheduler& scheduler, const Clock& clock, TrayView& tray,
           IconLocator& locator, MenuWindows windows, DesktopServices& desktop,
           SystemReadings& system, TimeSync& directory)
    : settings_(settings), scheduler_(scheduler), clock_(clock), tray_(tray), locator_(locator),
      windows_(windows), desktop_(desktop), system_(system), directory_(directory),
      state_(scheduler, windows.alerts) {
    timer2_.setInterval(1000);
    timer3_.setInterval(200);
    timer2_.onTick([this] { popupDelayElapsed(); });
    timer3_.onTick([this] { trackPointer(); });
    // Every entry change is passed to the tray, so its menu mirrors the check and enabled state.
    entries_.changed = [this](MenuEntry entry, const EntryState& state) {
        tray_.entryChanged(entry, state);
    };
}

// A failing start-up or shut-down step is skipped; the next one runs.
void Menu::runStep(const char* name, const std::function<void()>& step) {
    // Only std::exception is caught; anything else propagates to the caller.
    try {
        step();
    } catch (const std::exception& error) {
        logWarning(std::string(name) + " failed: " + error.what());
    }
}

void Menu::load(bool syncRequested) {
    // A shut-down that arrives while a step lets events run ends the start-up too.
    const auto loadStep = [this](const char* name, const std::function<void()>& step) {
        if (!unloaded_)
            runStep(name, step);
    };
    loadStep("splash screen", [&] {
        if (settings_.flagTest(keys::ShowSplash))
            windows_.splash.showSplash();
    });
    loadStep("memory state",
             [&] { shared_.memState = std::make_unique<CMemState>(system_.memory); });
    loadStep("system probe", [&] {
        // Set before readCheckMarks, which shows the transparency entry only on the NT family.
        shared_.ntFamily = isNtFamily(system_.version);
        shared_.windowsVersionIndex = windowsVersionIndex(system_.version);
        // Marks that the icon cannot be located yet, which switches trayMessage to its delay-only
        // hover path.
        shared_.lateSystem = !locator_.iconLocatable();
    });
    loadStep("start-up shortcut",
             [&] { entries_.setChecked(MenuEntry::mnuStartup, desktop_.startupShortcutExists()); });
    // Must precede the transparency, hotkey and update-check steps, which read the marks set here.
    loadStep("check marks", [&] { readCheckMarks(); });
    loadStep("time-server directory", [&] { directory_.LoadServers(); });
    loadStep("time server", [&] { directory_.SetChosenHost(settings_.text(keys::TimeServer)); });
    loadStep("synchronisation schedule", [&] {
        bool syncAtStart = false;
        settings_.assignBoolean(keys::TimeSyncOnStart, syncAtStart);
        entries_.setChecked(MenuEntry::mnuSyncAtStart, syncAtStart);
        settings_.assignInt16(keys::AutoSyncDays, shared_.syncDays);
    });
    loadStep("CPU sampler", [&] {
        state_.cpu = std::make_unique<SharedCpuSampler>(createCpuSampler(system_.counters), clock_);
    });
    loadStep("power status", [&] {
        const BatteryReading battery = readBattery(system_.power.read());
        shared_.batteryAvailable = battery.present;
        shared_.batteryPercent = battery.percent;
    });
    loadStep("menu entries", [&] {
        // Both entries start disabled; readMonitoredItems enables them only when there are items
        // to show, so a first run leaves them off.
        entries_.setEnabled(MenuEntry::mnuDisplay, false);
        entries_.setChecked(MenuEntry::mnuMonitor, false);
        entries_.setEnabled(MenuEntry::mnuMonitor, false);
    });

    // Before a first run's options dialog, which shows them.
    loadStep("icon figures", [&] {
        settings_.assignBoolean(keys::IconFigures, shared_.iconFigures);
        desktop_.setIconFigures(shared_.iconFigures);
    });
    loadStep("transparency", [&] {
        shared_.transparent = entries_.checked(MenuEntry::mnuTransparent);
        settings_.assignInt16(keys::TransparentLevel, shared_.transparentLevel);
    });
    // A Defined setting other than kStoredYes means a first run: the options dialog opens on tab 0
    // instead of the items being read.
    if (settings_.text(keys::Defined) != kStoredYes) {
        loadStep("options dialog", [&] { openOptions(0); });
    } else {
        loadStep("monitored items", [&] { readMonitoredItems(); });
    }
    loadStep("monitor layout", [&] { shared_.previousLayoutRows = 0; });
    loadStep("threshold monitoring", [&] {
        // The stored monitoring mark is applied only when the monitor entry was enabled;
        // followCheckMark then runs in either case.
        if (entries_.enabled(MenuEntry::mnuMonitor)) {
            bool monitor = false;
            settings_.assignBoolean(keys::MonitorLevels, monitor);
            entries_.setChecked(MenuEntry::mnuMonitor, monitor);
        }
        monitoring_.followCheckMark();
    });
    loadStep("monitor window", [&] {
        if (settings_.flagTest(keys::ShowStatsAtStartupDecision))
            windows_.monitor.showMonitor();
    });
    loadStep("synchronisation at start-up", [&] {
        // startupSyncDue weighs the check mark, an explicit request from load's caller, the day
        // interval and the current time.
        if (startupSyncDue(settings_, entries_.checked(MenuEntry::mnuSyncAtStart), syncRequested,
                           shared_.syncDays, clock_.localNow()))
            windows_.syncWindow.showSyncWindow();
    });
    // The icon is added only after the windows and marks above are ready.
    loadStep("tray icon", [&] { tray_.addTrayIcon(" Korvane"); });
    loadStep("hotkey", [&] { desktop_.setHotkeyEnabled(entries_.checked(MenuEntry::mnuHotkey)); });
    loadStep("update check", [&] {
        if (!entries_.checked(MenuEntry::mnuUpdateCheckAtStart))
            return;
        const DateValue now = clock_.localNow();
        // The check runs only when dailyUpdateCheckDue allows it, and the time is recorded only
        // after the check runs.
        if (!dailyUpdateCheckDue(settings_, now))
            return;
        desktop_.testAndUpdate(true, false);
        recordUpdateCheck(settings_, now);
    });
}

// Without a tray nothing of the program would be reachable: the monitor window takes the
// icon's place, or the options dialog where no item is shown.
void Menu::standInForTray() {
    logWarning("the desktop shows no system tray; the monitor window stands in for the tray "
               "icon until one appears");
    windows_.monitor.setMonitorStandsInForTray(true);
    // The monitor stands in when it is already open or the display entry is enabled.
    if (windows_.monitor.monitorOpen() || entries_.enabled(MenuEntry::mnuDisplay))
        windows_.monitor.showMonitor();
    else
        openOptions(0);
}

void Menu::trayAvailabilityChanged(bool available) {
    // Changes that arrive after shut-down are ignored.
    if (unloaded_)
        return;
    if (available)
        windows_.monitor.setMonitorStandsInForTray(false);
    else
        standInForTray();
}

void Menu::readCheckMarks() {
    const auto checkFromBoolean = [&](MenuEntry entry, const SettingKey& key) {
        bool checked = false;
        settings_.assignBoolean(key, checked);
        entries_.setChecked(entry, checked);
    };
    checkFromBoolean(MenuEntry::mnuSplash, keys::ShowSplash);
    checkFromBoolean(MenuEntry::mnuUpdateCheckAtStart, keys::VersionCheck);
    checkFromBoolean(MenuEntry::mnuStartupMonitor, keys::ShowStatsAtStartup);
    checkFromBoolean(MenuEntry::mnuOnTop, keys::ShowOnTop);
    // Transparency is offered only on the NT family; elsewhere the entry is unchecked and hidden,
    // whatever the setting says.
    if (shared_.ntFamily) {
        entries_.setVisible(MenuEntry::mnuTransparent, true);
        checkFromBoolean(MenuEntry::mnuTransparent, keys::ShowTransparent);
    } else {
        entries_.setChecked(MenuEntry::mnuTransparent, false);
        entries_.setVisible(MenuEntry::mnuTransparent, false);
    }
    checkFromBoolean(MenuEntry::mnuHotkey, keys::UseHotkey);
    checkFromBoolean(MenuEntry::mnuMonitorBalloon, keys::ShowMonitorBalloon);
    checkFromBoolean(MenuEntry::mnuQuickDisplay, keys::ShowQuickDisplay);
    checkFromBoolean(MenuEntry::mnuExitPrompt, keys::ShowExitPrompt);
}

void Menu::readMonitoredItems() {
    // Drives are read before the choices load, since loading takes the drive list. This only
    // enables entries and never disables them.
    ItemCatalogue catalogue(system_.mounts, settings_.store());
    catalogue.readDrives();
    shared_.choices.load(settings_, catalogue.drives());
    if (shared_.choices.anyShown())
        entries_.setEnabled(MenuEntry::mnuDisplay, true);
    if (shared_.choices.anyLevel())
        entries_.setEnabled(MenuEntry::mnuMonitor, true);
}

void Menu::openOptions(int tab) {
    windows_.options.showOptions();
    // Events run between showing the dialog and selecting its tab, so a shut-down can happen
    // inside this call; load's unloaded_ check covers the steps after it.
    scheduler_.doEvents();
    windows_.options.selectOptionsTab(tab);
}

bool Menu::mayPopup() const {
    if (!entries_.checked(MenuEntry::mnuQuickDisplay) || windows_.popup.popupVisible())
        return false;
    // The options dialog counts as open while its menu entry is disabled. With the dialog closed,
    // an enabled display entry allows the popup; with the dialog open, any tab but 1 (the tab
    // mnuItems opens) allows it.
    const bool optionsOpen = !entries_.enabled(MenuEntry::mnuOptions);
    if (entries_.enabled(MenuEntry::mnuDisplay) && !optionsOpen)
        return true;
    return optionsOpen && windows_.options.optionsTab() != 1;
}

void Menu::stopHover() {
    timer2_.setEnabled(false);
    windows_.popup.unloadPopup();
}

void Menu::trayMessage(TrayMouse event) {
    // Clicks cancel any pending hover popup first; every other event is treated as the pointer
    // moving over the icon.
    switch (event) {
    case TrayMouse::LeftDoubleClick:
        stopHover();
        menuCommand(MenuEntry::mnuDisplay);
        return;
    case TrayMouse::RightButtonUp:
        stopHover();
        tray_.openMenuAtPointer();
        return;
    case TrayMouse::LeftButtonUp:
        stopHover();
        // Without hover tracking, a click is how the quick popup is asked for.
        if (!locator_.iconLocatable() && mayPopup())
            windows_.popup.showPopup();
        return;
    default:
        break;
    }
    runStep("pointer over the icon", [&] {
        // The icon becomes locatable only once an XEmbed tray has docked it.
        shared_.lateSystem = !locator_.iconLocatable();
        // Without a locatable icon there is no pointer polling: a visible popup has its close
        // timer restarted, and otherwise the delay timer is armed when a popup may show. With a
        // locatable icon, timer3_ polls instead.
        if (shared_.lateSystem) {
            if (windows_.popup.popupVisible())
                windows_.popup.restartPopupCloseTimer();
            else
                timer2_.setEnabled(mayPopup());
        } else {
            timer3_.setEnabled(mayPopup());
        }
    });
}

void Menu::trackPointer() {
    runStep("pointer tracking", [&] {
        const Point pointer = tray_.cursorPos();
        // Leaving the icon stops both timers and closes any popup; staying re-arms the delay only
        // while a popup may show.
        if (!locator_.locateIcon().contains(pointer)) {
            timer2_.setEnabled(false);
            timer3_.setEnabled(false);
            if (windows_.popup.popupVisible())
                windows_.popup.unloadPopup();
            return;
        }
        timer2_.setEnabled(mayPopup());
    });
}

void Menu::popupDelayElapsed() {
    // Both timers stop first, so no later tick shows the popup again.
    timer2_.setEnabled(false);
    timer3_.setEnabled(false);
    windows_.popup.showPopup();
}

void Menu::toggleOption(MenuEntry entry) {
    // Dereferenced without a check, so callers must pass an entry that findGeneralOption knows;
    // menuCommand checks this first.
    const GeneralOption& option = *findGeneralOption(entry);
    const bool wasChecked = entries_.checked(entry);
    const bool now = !wasChecked;
    // Switching quick display off also stops the hover timers and closes any popup.
    if (entry == MenuEntry::mnuQuickDisplay && !now) {
        timer2_.setEnabled(false);
        timer3_.setEnabled(false);
        windows_.popup.unloadPopup();
    }
    entries_.setChecked(entry, now);
    // Only Flag and Boolean options are stored; other forms change the mark alone.
    if (option.form == OptionForm::Flag)
        settings_.writeFlag(*option.key, now);
    else if (option.form == OptionForm::Boolean)
        settings_.writeBoolean(*option.key, now);

    // The monitor is taken as open while the display entry is disabled.
    const bool monitorOpen = !entries_.enabled(MenuEntry::mnuDisplay);
    switch (entry) {
    case MenuEntry::mnuStartup:
        if (wasChecked)
            desktop_.removeStartupShortcut();
        else
            desktop_.createStartupShortcut();
        // A failed change is reported by the desktop; the mark shows what is.
        entries_.setChecked(entry, desktop_.startupShortcutExists());
        break;
    case MenuEntry::mnuOnTop:
        if (monitorOpen)
            windows_.monitor.setMonitorOnTop(now);
        break;
    case MenuEntry::mnuTransparent:
        shared_.transparent = now;
        // The level is a percentage scaled to 0 to 255: 80 gives 204, and 50 gives 127.5, which
        // rounds half-even to 128.
        if (monitorOpen)
            windows_.monitor.setMonitorTranslucent(
                now, static_cast<int>(roundHalfEven(shared_.transparentLevel / 100.0 * 255)));
        break;
    case MenuEntry::mnuHotkey:
        desktop_.setHotkeyEnabled(now);
        break;
    default:
        break;
    }
    // An open options dialog gets the same check, so both views agree.
    if (!entries_.enabled(MenuEntry::mnuOptions))
        windows_.options.setOptionsCheck(option.check, now);
}

void Menu::menuCommand(MenuEntry entry) {
    if (findGeneralOption(entry)) {
        toggleOption(entry);
        return;
    }
    switch (entry) {
    case MenuEntry::mnuDisplay:
        // The monitor and the options dialog are kept apart: showing one unloads the other.
        windows_.options.unloadOptions();
        windows_.monitor.showMonitor();
        break;
    case MenuEntry::mnuMonitor: {
        const bool now = !monitoring_.on();
        monitoring_.switchTo(now);
        settings_.writeBoolean(keys::MonitorLevels, now);
        break;
    }
    case MenuEntry::mnuOptions:
    case MenuEntry::mnuItems:
    case MenuEntry::mnuTimeServer:
        windows_.monitor.unloadMonitor();
        // mnuOptions opens tab 0, mnuItems tab 1 and mnuTimeServer tab 3.
        openOptions(entry == MenuEntry::mnuOptions ? 0 : entry == MenuEntry::mnuItems ? 1 : 3);
        break;
    case MenuEntry::mnuSync:
        windows_.syncWindow.showSyncWindow();
        break;
    case MenuEntry::mnuSyncAtStart: {
        const bool now = !entries_.checked(MenuEntry::mnuSyncAtStart);
        entries_.setChecked(MenuEntry::mnuSyncAtStart, now);
        settings_.writeBoolean(keys::TimeSyncOnStart, now);
        // Mirrored into an open options dialog, as toggleOption does for its checks.
        if (!entries_.enabled(MenuEntry::mnuOptions))
            windows_.options.setOptionsSyncAtStart(now);
        break;
    }
    case MenuEntry::mnuVersion:
        desktop_.testAndUpdate(true, true);
        break;
    case MenuEntry::mnuAbout:
        windows_.about.showAbout();
        break;
    case MenuEntry::mnuExit:
        exitCommand();
        break;
    default:
        break;
    }
}

// A press queued before the shut-down stopped the hotkey is dropped.
void Menu::HotkeyPressed() {
    if (!unloaded_ && entries_.checked(MenuEntry::mnuHotkey))
        toggleMonitor();
}

void Menu::showMenu() {
    stopHover();
    tray_.openMenuAtIcon();
}

void Menu::toggleMonitor() {
    // An enabled display entry means the monitor can be shown; a disabled one is taken as the
    // monitor being open, so it is unloaded.
    if (entries_.enabled(MenuEntry::mnuDisplay))
        menuCommand(MenuEntry::mnuDisplay);
    else
        windows_.monitor.unloadMonitor();
}

bool Menu::exitCommand() {
    // The question is asked only when the exit prompt is checked; any answer but Yes cancels and
    // returns false.
    if (entries_.checked(MenuEntry::mnuExitPrompt) &&
        windows_.messages.messageBox(kExitQuestion, kYesNoQuestion, " Exit") != MessageAnswer::Yes)
        return false;
    unload();
    return true;
}

void Menu::unload() {
    // Runs once. unloaded_ is set before any step, so events that run during shut-down stop load
    // and the hotkey handler.
    if (unloaded_)
        return;
    unloaded_ = true;
    runStep("monitor window", [&] { windows_.monitor.unloadMonitor(); });
    runStep("about box", [&] { windows_.about.unloadAbout(); });
    runStep("message box", [&] { windows_.messages.unloadMessageBox(); });
    runStep("options dialog", [&] { windows_.options.unloadOptions(); });
    runStep("quick popup", [&] { windows_.popup.unloadPopup(); });
    runStep("alert balloon", [&] { windows_.alerts.hideAlertBalloon(); });
    runStep("hotkey", [&] {
        desktop_.setHotkeyEnabled(false);
        desktop_.stopHotkey();
    });
    monitoring_.stop();
    timer2_.setEnabled(false);
    timer3_.setEnabled(false);
    // The tray icon is removed after the windows, hotkey and timers are stopped.
    runStep("tray icon", [&] { tray_.removeTrayIcon(); });
    if (ended)
        ended();
}

} // namespace korvane
