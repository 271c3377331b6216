#pragma once
// The tray program's parts, declared in the order they depend on each other: each is
// built after what it uses and destroyed before it. The constructor builds them, and
// `run` starts the program and runs the Qt event loop until the program ends.

#include "ProgramDesktopServices.h"
#include "console/CommandLine.h"
#include "desktop/GlobalAtoms.h"
#include "desktop/StartupShortcut.h"
#include "desktop/VBHotKey.h"
#include "gui/QtBalloonView.h"
#include "gui/QtProgramWindows.h"
#include "gui/QtTimeSyncHost.h"
#include "gui/QtTrayScreen.h"
#include "gui/QtUpdateHost.h"
#include "gui/TimeSyncWindow.h"
#include "gui/TrayIconView.h"
#include "monitor/ClosedWindowHistory.h"
#include "monitor/IconFigures.h"
#include "monitor/ThresholdAlerts.h"
#include "monitor/TrayContext.h"
#include "platform/linux/IniSettingsFile.h"
#include "platform/linux/LinuxAutostartFolders.h"
#include "platform/linux/LinuxClock.h"
#include "platform/linux/LinuxClockSetter.h"
#include "platform/linux/LinuxInstallerFiles.h"
#include "platform/linux/LinuxNameResolver.h"
#include "platform/linux/LinuxSystemReadings.h"
#include "platform/linux/LinuxUdpNetwork.h"
#include "platform/linux/LoadedCrypto.h"
#include "platform/linux/PosixTimeZone.h"
#include "platform/qt/InstanceRequestServer.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtScheduler.h"
#include "platform/qt/QtUrlOpener.h"
#include "platform/qt/SignalBridge.h"
#include "platform/x11/X11HotkeyGrab.h"
#include "settings/Settings.h"
#include "timesync/KissMemory.h"
#include "timesync/TimeSync.h"
#include "timesync/TimeSyncExec.h"
#include "timezone/TimeZone.h"
#include "tray/Menu.h"

#include <QPointer>
#include <memory>

class QApplication;

namespace korvane {

class TrayProgram {
public:
    TrayProgram(QApplication& application, const CommandLine& command);
    ~TrayProgram();
    TrayProgram(const TrayProgram&) = delete;
    TrayProgram& operator=(const TrayProgram&) = delete;

    // Runs the start-up, then the event loop; returns the exit code.
    int run();

private:
    void connectTray();
    void connectWindows();
    void openSyncWindow();
    void rememberSntpServer(const std::string& host);
    void answerRequest(InstanceRequest request);

    QApplication& application_;
    const CommandLine command_;

    // Ground: settings, the event loop, the clock and the system's readings.
    IniSettingsFile store_;
    Settings settings_;
    QtScheduler scheduler_;
    LinuxClock clock_;
    LinuxSystemReadings machine_;
    // Read only while a balloon or the popup that names the busiest programs shows.
    TopProcesses top_{machine_.readings().processes, clock_};
    // The items' figures for the whole run, the monitor window open or closed.
    ItemHistories histories_{clock_};
    TimeSync directory_;

    // The tray icon and the windows it opens.
    TrayIconView tray_;
    QtProgramWindows windows_;

    // The update check, which ends the program once the installer it verified runs.
    LoadedHttpClient http_;
    LinuxInstallerFiles installerFiles_;
    LoadedSignatureVerifier signatures_;
    QtUpdateHost updateHost_;
    InternetUpdate update_;

    // Desktop services: Ctrl+Shift+C (a key another program holds is reported once and
    // left to it), grabbed on X11 and asked of the desktop's shortcut service in a
    // Wayland session, and the start-up entry.
    std::unique_ptr<GlobalHotkeys> keyGrab_;
    GlobalAtoms atoms_;
    VBHotKey hotkey_;
    LinuxAutostartFolders autostart_;
    StartupShortcut shortcut_;
    ProgramDesktopServices desktop_;

    // The tray controller, and the windows at the tray icon: the threshold alert balloon
    // and the quick popup.
    Menu menu_;
    QtTrayScreen trayScreen_;
    TrayContext trayContext_;
    QtBalloonView alertBalloons_;
    ThresholdAlerts alerts_;
    ClosedWindowHistory closedHistory_;
    // The CPU's and the memory's bars in the icon, switched by the start-up and the
    // options dialog through the desktop services.
    IconFigures iconFigures_;
    QtClipboard clipboard_;
    QtUrlOpener urlOpener_;

    // The synchronisation run: one window at a time, recording each server it asks to
    // set the clock in the program's own time zone, which is created on first use.
    LinuxNameResolver resolver_;
    LinuxUdpNetwork network_;
    LinuxClockSetter clockSetter_;
    LoadedTlsExchange tls_;
    LoadedSivCipher siv_;
    // What servers said of being asked, for as long as the program runs.
    KissMemory kisses_;
    LinuxTimeZoneSource zoneSource_;
    ZoneEnvironment zoneEnvironment_;
    std::unique_ptr<TimeZone> programZone_;
    QtTimeSyncHost syncHost_;
    TimeSyncServices syncServices_;
    QPointer<TimeSyncWindow> syncWindow_;

    SignalBridge shutdownOnSignal_;
    // Where no key can be grabbed, `korvane --toggle-monitor` bound in the desktop's
    // shortcut settings does the hotkey's work through this socket, opened once the
    // start-up is done.
    std::unique_ptr<InstanceRequestServer> requests_;
};

// Holds the single-instance lock and runs the tray program; returns the exit code.
int runTrayProgram(QApplication& application, const CommandLine& command);

} // namespace korvane
