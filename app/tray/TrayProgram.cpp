#include "TrayProgram.h"

#include "ProgramDesktopServices.h"
#include "core/Log.h"
#include "gui/AboutWindow.h"
#include "gui/DisplayWindow.h"
#include "gui/InstanceRequestServer.h"
#include "gui/OptionsDialog.h"
#include "gui/PopupWindow.h"
#include "gui/ProgramIcon.h"
#include "gui/QtBalloonView.h"
#include "gui/QtClipboard.h"
#include "gui/QtHttpClient.h"
#include "gui/QtProgramWindows.h"
#include "gui/QtScheduler.h"
#include "gui/QtTimeSyncHost.h"
#include "gui/QtTrayScreen.h"
#include "gui/QtUpdateHost.h"
#include "gui/QtUrlOpener.h"
#include "gui/SignalBridge.h"
#include "gui/SplashWindow.h"
#include "gui/TimeSyncWindow.h"
#include "gui/TrayIconView.h"
#include "gui/X11HotkeyGrab.h"
#include "monitor/ThresholdAlerts.h"
#include "platform/linux/IniSettingsFile.h"
#include "platform/linux/InstanceLock.h"
#include "platform/linux/InstanceSocket.h"
#include "platform/linux/LinuxAutostartFolders.h"
#include "platform/linux/LinuxClock.h"
#include "platform/linux/LinuxClockSetter.h"
#include "platform/linux/LinuxCpuCounters.h"
#include "platform/linux/LinuxDiskSpace.h"
#include "platform/linux/LinuxInstallerFiles.h"
#include "platform/linux/LinuxMemoryStatus.h"
#include "platform/linux/LinuxMountChanges.h"
#include "platform/linux/LinuxMountTable.h"
#include "platform/linux/LinuxNameResolver.h"
#include "platform/linux/LinuxPlatformValues.h"
#include "platform/linux/LinuxPowerStatus.h"
#include "platform/linux/LinuxProcessTable.h"
#include "platform/linux/LinuxUdpNetwork.h"
#include "platform/linux/LinuxVersion.h"
#include "platform/linux/MinisignVerifier.h"
#include "platform/linux/NettleSivCipher.h"
#include "platform/linux/OpenSslTlsExchange.h"
#include "platform/linux/PosixTimeZone.h"
#include "platform/linux/RandomNonce.h"
#include "platform/linux/UnavailableReadings.h"
#include "timezone/TimeZone.h"
#include "tray/Menu.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <unistd.h>

namespace korvane {

int runTrayProgram(QApplication& application, const CommandLine& command) {
    InstanceLock instance(InstanceLock::defaultPath());
    if (!instance.acquire()) {
        QMessageBox message(QMessageBox::Warning, QStringLiteral(" Korvane"),
                            QStringLiteral("The program is already running"), QMessageBox::Ok);
        message.exec();
        return 0;
    }
    application.setQuitOnLastWindowClosed(false);
    application.setWindowIcon(programIcon());

    IniSettingsFile store(IniSettingsFile::defaultFolder());
    Settings settings(store);
    QtScheduler scheduler;
    LinuxClock clock;
    const std::filesystem::path root = "/";
    LinuxMemoryStatus memory(root);
    LinuxPowerStatus power(root);
    LinuxCpuCounters counters(root, clock, ::sysconf(_SC_CLK_TCK));
    LinuxCpuStatistic statistic;
    LinuxMountTable mounts(root);
    TimeSync directory;
    MenuSystem system{readLinuxVersion(root),          memory, power,
                      CpuSources{counters, statistic}, mounts, directory};

    TrayIconView tray;
    QtProgramWindows windows;
    // The update check ends the program once the installer it verified runs.
    QtHttpClient http;
    LinuxInstallerFiles installerFiles;
    MinisignVerifier signatures;
    QtUpdateHost updateHost(windows);
    InternetUpdate update(
        UpdateServices{scheduler, http, installerFiles, signatures, settings, updateHost});
    // Ctrl+Shift+C; a key another program holds is reported once and left to it.
    X11HotkeyGrab keyGrab;
    GlobalAtoms atoms;
    VBHotKey hotkey(keyGrab, atoms, kMonitorHotkey);
    LinuxAutostartFolders autostart = LinuxAutostartFolders::fromEnvironment();
    StartupShortcut shortcut(autostart, korvaneCommandPath());
    ProgramDesktopServices desktop(DesktopParts{update, hotkey, shortcut, windows});
    Menu menu(settings, scheduler, clock, tray, tray, windows, desktop, system);
    hotkey.Error = [](const std::string& source, const std::string& description) {
        logWarning("hotkey Ctrl+Shift+C not available (" + source + "): " + description);
    };
    hotkey.HotkeyPressed = [&] { scheduler.post([&] { menu.HotkeyPressed(); }); };
    hotkey.Load();
    updateHost.onEvent = [&](UpdateEvent event) {
        if (event == UpdateEvent::UpdateStarted)
            menu.exitCommand();
    };
    tray.trayMessage = [&](int code) { menu.trayMessage(code); };
    tray.menuCommand = [&](MenuEntry entry) { menu.menuCommand(entry); };
    tray.trayAvailabilityChanged = [&](bool available) { menu.trayAvailabilityChanged(available); };
    windows.trayMenu = &tray.menu();
    windows.standInClosed = [&] {
        // Answered No at the exit prompt: the window comes back.
        if (!menu.exitCommand())
            windows.showMonitor();
    };
    menu.ended = [&] { QApplication::quit(); };

    LinuxPlatformValues platformValues;
    LinuxDiskSpace disks;
    LinuxMountChanges mountChanges(root, scheduler);
    LinuxProcessTable processes(root);
    LinuxResourceMeter resources;
    DisplaySystem monitorSystem{CpuSources{counters, statistic},
                                memory,
                                power,
                                disks,
                                mounts,
                                mountChanges,
                                processes,
                                resources,
                                platformValues,
                                nullptr};
    windows.loadMonitor = [&] {
        return new DisplayWindow(
            DisplayContext{settings, scheduler, menu.entries(), menu.shared(), monitorSystem});
    };

    // The windows at the tray icon: the threshold alert balloon and the quick popup.
    QtTrayScreen trayScreen;
    const TrayContext trayContext{settings, scheduler, menu,       windows,
                                  tray,     tray,      trayScreen, monitorSystem};
    QtBalloonView alertBalloons(ThresholdAlerts::balloonLook());
    ThresholdAlerts alerts(alertBalloons, trayContext);
    windows.alerts = &alerts;
    windows.loadPopup = [&] { return new PopupWindow(trayContext); };
    QtClipboard clipboard;
    OptionsSystem optionsSystem{CpuSources{counters, statistic},
                                memory,
                                power,
                                disks,
                                mounts,
                                mountChanges,
                                resources,
                                platformValues,
                                nullptr,
                                system.version,
                                static_cast<int>(::sysconf(_SC_NPROCESSORS_ONLN)),
                                directory};
    windows.loadOptions = [&] {
        return new OptionsDialog(OptionsContext{settings, scheduler, menu.entries(), menu.shared(),
                                                menu.Timer1(), windows, desktop, optionsSystem},
                                 clipboard);
    };

    windows.loadSplash = [&] { return new SplashWindow(scheduler); };
    QtUrlOpener urlOpener;
    windows.loadAbout = [&] {
        return new AboutWindow(
            urlOpener,
            About::Host{[&](const std::string& text, int style, const std::string& title) {
                            return windows.messageBox(text, style, title);
                        },
                        [&] { menu.menuCommand(MenuEntry::mnuVersion); },
                        {}});
    };

    // The synchronisation run: one window at a time, recording each server it asks
    // to set the clock in the program's own time zone, created on first use.
    LinuxNameResolver resolver(scheduler);
    LinuxUdpNetwork network(scheduler);
    LinuxClockSetter clockSetter(scheduler);
    OpenSslTlsExchange tls(scheduler);
    NettleSivCipher siv;
    LinuxTimeZoneSource zoneSource = LinuxTimeZoneSource::fromEnvironment();
    const ZoneEnvironment zoneEnvironment{clock, platformValues, zoneSource};
    std::unique_ptr<TimeZone> programZone;
    QtTimeSyncHost syncHost(menu.entries(), windows, [&] { return windows.options(); });
    const TimeSyncServices syncServices{scheduler,
                                        clock,
                                        settings,
                                        directory,
                                        resolver,
                                        network,
                                        clockSetter,
                                        RandomNonce,
                                        [&](const std::string& host) {
                                            if (!programZone)
                                                programZone =
                                                    std::make_unique<TimeZone>(zoneEnvironment);
                                            programZone->SetSntpServer(host);
                                        },
                                        &tls,
                                        &siv};
    QPointer<TimeSyncWindow> syncWindow;
    windows.openSyncWindow = [&] {
        if (!syncWindow)
            syncWindow = new TimeSyncWindow(syncHost, syncServices,
                                            command.setClock ? kSyncRunFlags : kQueryRunFlags);
        syncWindow->show();
        syncWindow->raise();
    };
    SignalBridge shutdownOnSignal([&] { menu.Unload(); });
    QObject::connect(&application, &QApplication::aboutToQuit, [&] { menu.Unload(); });

    menu.Load(command.syncRequested);
    // Where no key can be grabbed, `korvane --toggle-monitor` bound in the desktop's
    // shortcut settings does the hotkey's work through this socket, opened once the
    // start-up is done.
    InstanceRequestServer requests(QString::fromStdString(instanceSocketPath().string()),
                                   [&](InstanceRequest request) {
                                       if (request == InstanceRequest::ToggleMonitor)
                                           menu.toggleMonitor();
                                       else
                                           menu.menuCommand(MenuEntry::mnuOptions);
                                   });
    if (!requests.listening())
        logWarning("cannot listen for --toggle-monitor and --show-options: " +
                   requests.problem().toStdString());
    // A signal during the start-up has already shut the program down.
    const int status = menu.unloaded() ? 0 : application.exec();
    delete syncWindow; // its run refers to the services above
    return status;
}

} // namespace korvane
