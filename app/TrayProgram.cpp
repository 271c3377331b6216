/*
 * Runs the tray program for one instance: it takes the single-instance lock, builds the settings,
 * the Linux readings rooted at "/", the tray icon and the windows, and hands them to one Menu.
 * Tray clicks and menu picks go to the menu. The menu's end quits the Qt loop, and both a signal
 * and the loop's aboutToQuit unload the menu. Menu::Load must run before application.exec().
 */
#include "TrayProgram.h"

#include "core/Menu.h"
#include "gui/ProgramIcon.h"
#include "gui/QtProgramWindows.h"
#include "gui/QtScheduler.h"
#include "gui/SignalBridge.h"
#include "gui/TrayIconView.h"
#include "platform/linux/IniSettingsFile.h"
#include "platform/linux/InstanceLock.h"
#include "platform/linux/LinuxClock.h"
#include "platform/linux/LinuxCpuCounters.h"
#include "platform/linux/LinuxMemoryStatus.h"
#include "platform/linux/LinuxMountTable.h"
#include "platform/linux/LinuxPowerStatus.h"
#include "platform/linux/LinuxVersion.h"
#include "platform/linux/UnavailableReadings.h"

#include <QApplication>
#include <QMessageBox>
#include <unistd.h>

namespace korvane {

int runTrayProgram(QApplication& application, const CommandLine& command) {
    // The lock is a local, so it lives until the event loop has returned.
    InstanceLock instance(InstanceLock::defaultPath());
    if (!instance.acquire()) {
        QMessageBox message(QMessageBox::Warning, QStringLiteral(" Korvane"),
                            QStringLiteral("The program is already running"), QMessageBox::Ok);
        message.exec();
        // A second start is not an error: the warning is shown and the exit code stays 0.
        return 0;
    }
    // The program has no main window, and Qt would otherwise end the loop when the last window it
    // opens is closed.
    application.setQuitOnLastWindowClosed(false);
    application.setWindowIcon(programIcon());

    IniSettingsFile store(IniSettingsFile::defaultFolder());
    Settings settings(store);
    QtScheduler scheduler;
    LinuxClock clock;
    const std::filesystem::path root = "/";
    LinuxMemoryStatus memory(root);
    LinuxPowerStatus power(root);
    // Passes the kernel's clock ticks per second from sysconf.
    LinuxCpuCounters counters(root, clock, ::sysconf(_SC_CLK_TCK));
    LinuxCpuStatistic statistic;
    LinuxMountTable mounts(root);
    MenuSystem system{readLinuxVersion(root), memory, power, CpuSources{counters, statistic},
                      mounts};

    TrayIconView tray;
    QtProgramWindows windows;
    DesktopServices desktop;
    Menu menu(settings, scheduler, clock, tray, tray, windows, desktop, system);
    tray.trayMessage = [&](int code) { menu.trayMessage(code); };
    tray.menuCommand = [&](MenuEntry entry) { menu.menuCommand(entry); };
    menu.ended = [&] { QApplication::quit(); };
    // Either way of ending, a signal or a quit from the loop, unloads the menu.
    SignalBridge shutdownOnSignal([&] { menu.Unload(); });
    QObject::connect(&application, &QApplication::aboutToQuit, [&] { menu.Unload(); });

    menu.Load(command.syncRequested);
    return application.exec();
}

} // namespace korvane
