/*
 * Builds the tray program from the members of TrayProgram and wires them together through
 * callbacks. The constructor connects the hotkey, the update host and the tray icon to the menu,
 * and gives the window set a loader for each window. `run` loads the menu, starts the
 * closed-window history, opens the request socket and enters the Qt loop. runTrayProgram builds a
 * TrayProgram only once the single-instance lock is held.
 */
#include "TrayProgram.h"

#include "core/BuildTime.h"
#include "core/Log.h"
#include "gui/AboutWindow.h"
#include "gui/DisplayWindow.h"
#include "gui/OptionsDialog.h"
#include "gui/PopupWindow.h"
#include "gui/ProgramIcon.h"
#include "gui/SplashWindow.h"
#include "platform/linux/InstanceLock.h"
#include "platform/linux/InstanceSocket.h"
#include "platform/linux/RandomNonce.h"
#include "platform/portal/PortalHotkeys.h"
#include "platform/portal/WaylandSession.h"

#include <QApplication>
#include <QMessageBox>

namespace korvane {

// Members are built in their declaration order in the header, whatever the order here. The key
// grab is the desktop portal in a Wayland session and an X11 grab otherwise, and the portal's
// errors go through hotkey_ to the handler set in connectTray.
TrayProgram::TrayProgram(QApplication& application, const CommandLine& command)
    : application_(application), command_(command), store_(IniSettingsFile::defaultFolder()),
      settings_(store_), machine_("/", clock_, scheduler_), http_(scheduler_),
      updateHost_(windows_), update_(UpdateServices{scheduler_, http_, installerFiles_, signatures_,
                                                    settings_, updateHost_}),
      keyGrab_(SessionEnvironment::current().wayland()
                   ? std::unique_ptr<GlobalHotkeys>(std::make_unique<PortalHotkeys>(
                         QDBusConnection::sessionBus(), "Show or hide the monitor window",
                         [this](const std::string& why) { hotkey_.RaiseError("portal", why); }))
                   : std::make_unique<X11HotkeyGrab>()),
      hotkey_(*keyGrab_, atoms_, kMonitorHotkey),
      autostart_(LinuxAutostartFolders::fromEnvironment()),
      shortcut_(autostart_, korvaneCommandPath()),
      desktop_(DesktopParts{update_, hotkey_, shortcut_, windows_,
                            [this](bool on) { iconFigures_.switchTo(on); }}),
      menu_(settings_, scheduler_, clock_, tray_, tray_,
            MenuWindows{windows_, windows_, windows_, windows_, windows_, windows_, windows_,
                        windows_},
            desktop_, machine_.readings(), directory_),
      trayContext_{settings_, scheduler_,  menu_.state(),       windows_, tray_,
                   tray_,     trayScreen_, machine_.readings(), &top_},
      alertBalloons_(ThresholdAlerts::balloonLook()), alerts_(alertBalloons_, trayContext_),
      closedHistory_(
          {scheduler_, settings_, menu_.shared(), machine_.readings(), windows_, histories_}),
      iconFigures_({scheduler_, menu_.state(), machine_.readings(), windows_, histories_}, tray_),
      resolver_(scheduler_), network_(scheduler_), clockSetter_(scheduler_), tls_(scheduler_),
      zoneSource_(LinuxTimeZoneSource::fromEnvironment()),
      zoneEnvironment_{clock_, machine_.readings().platformValues, zoneSource_},
      syncHost_(menu_.entries(), windows_, [this] { return windows_.options(); }),
      syncServices_{scheduler_,
                    clock_,
                    settings_,
                    directory_,
                    resolver_,
                    network_,
                    clockSetter_,
                    randomNonce,
                    [this](const std::string& host) { rememberSntpServer(host); },
                    &tls_,
                    &siv_,
                    &kisses_,
                    buildTimeUnixSeconds() * 1'000'000},
      shutdownOnSignal_([this] { menu_.unload(); }) {
    application_.setQuitOnLastWindowClosed(false);
    application_.setWindowIcon(programIcon());
    connectTray();
    connectWindows();
    // Together with shutdownOnSignal_, both ways out of the program unload the menu.
    QObject::connect(&application_, &QApplication::aboutToQuit, [this] { menu_.unload(); });
}

// Its run refers to the services above.
TrayProgram::~TrayProgram() {
    // The destructor's body runs before any member is destroyed, so the window goes while the
    // services it uses still exist; a QPointer whose window is gone is null, and deleting null
    // does nothing.
    delete syncWindow_;
}

void TrayProgram::connectTray() {
    // A hotkey that cannot be had is only a warning; the program runs on without it.
    hotkey_.Error = [](const std::string& source, const std::string& description) {
        logWarning("hotkey Ctrl+Shift+C not available (" + source + "): " + description);
    };
    // The press is posted, so the menu handles it from the event loop and not inside the grab's
    // callback.
    hotkey_.HotkeyPressed = [this] { scheduler_.post([this] { menu_.HotkeyPressed(); }); };
    hotkey_.load();
    // Every other update event is left alone.
    updateHost_.onEvent = [this](UpdateEvent event) {
        // The installer runs and will replace the program: no exit prompt can keep it.
        if (event == UpdateEvent::UpdateStarted)
            menu_.unload();
    };
    tray_.trayMessage = [this](TrayMouse event) { menu_.trayMessage(event); };
    tray_.menuCommand = [this](MenuEntry entry) { menu_.menuCommand(entry); };
    tray_.trayAvailabilityChanged = [this](bool available) {
        menu_.trayAvailabilityChanged(available);
    };
    // Quitting ends application_.exec(), and run returns its code.
    menu_.ended = [] { QApplication::quit(); };
}

void TrayProgram::connectWindows() {
    windows_.trayMenu = &tray_.menu();
    windows_.standInClosed = [this] {
        // Answered No at the exit prompt: the window comes back.
        if (!menu_.exitCommand())
            windows_.showMonitor();
    };
    // Each loader builds its window only when the window set asks for it, after the constructor,
    // when every member it uses exists.
    windows_.loadMonitor = [this] {
        return new DisplayWindow(DisplayContext{settings_, scheduler_, menu_.entries(),
                                                menu_.shared(), machine_.readings(), histories_,
                                                &top_});
    };
    windows_.alerts = &alerts_;
    windows_.loadPopup = [this] {
        auto* popup = new PopupWindow(trayContext_);
        // The tray's tooltip is held back for as long as the popup shows.
        tray_.withholdTooltipWhileShown(*popup);
        return popup;
    };
    windows_.loadOptions = [this] {
        return new OptionsDialog(
            OptionsContext{settings_, scheduler_, menu_.entries(), menu_.shared(),
                           menu_.state().monitoring, OptionsWindows{windows_, windows_, windows_},
                           desktop_, machine_.readings(), directory_, &kisses_},
            clipboard_);
    };
    windows_.loadSplash = [this] { return new SplashWindow(scheduler_); };
    windows_.loadAbout = [this] {
        return new AboutWindow(urlOpener_,
                               About::Host{[this](const std::string& text, MessageStyle style,
                                                  const std::string& title) {
                                               return windows_.messageBox(text, style, title);
                                           },
                                           [this] { menu_.menuCommand(MenuEntry::mnuVersion); },
                                           {}});
    };
    windows_.openSyncWindow = [this] { openSyncWindow(); };
}

void TrayProgram::openSyncWindow() {
    // Only one sync window exists at a time: later calls show and raise it, and a new one is built
    // only after it is gone. The run flags, setting the clock or only measuring, come from the
    // command line.
    if (!syncWindow_)
        syncWindow_ = new TimeSyncWindow(syncHost_, syncServices_,
                                         command_.setClock ? kSyncRunFlags : kQueryRunFlags);
    syncWindow_->show();
    syncWindow_->raise();
}

void TrayProgram::rememberSntpServer(const std::string& host) {
    // The program's time zone is created from the zone environment only when the first server is
    // remembered.
    if (!programZone_)
        programZone_ = std::make_unique<TimeZone>(zoneEnvironment_);
    programZone_->SetSntpServer(host);
}

// Each request does what its tray menu entry or hotkey does; a value matching none of the cases
// does nothing.
void TrayProgram::answerRequest(InstanceRequest request) {
    switch (request) {
    case InstanceRequest::ToggleMonitor:
        menu_.toggleMonitor();
        break;
    case InstanceRequest::ShowOptions:
        menu_.menuCommand(MenuEntry::mnuOptions);
        break;
    case InstanceRequest::ShowMenu:
        menu_.showMenu();
        break;
    }
}

int TrayProgram::run() {
    // The start-up comes before the socket, so no request is answered before the menu is loaded.
    menu_.load(command_.syncRequested);
    closedHistory_.start();
    requests_ = std::make_unique<InstanceRequestServer>(
        QString::fromStdString(instanceSocketPath().string()),
        [this](InstanceRequest request) { answerRequest(request); });
    // Without the socket only the requests from the command line are lost, so a warning is enough.
    if (!requests_->listening())
        logWarning("cannot listen for --toggle-monitor, --show-options and --show-menu: " +
                   requests_->problem().toStdString());
    // A signal during the start-up has already shut the program down.
    return menu_.unloaded() ? 0 : application_.exec();
}

int runTrayProgram(QApplication& application, const CommandLine& command) {
    InstanceLock instance(InstanceLock::defaultPath());
    // An empty problem means another instance holds the lock; any other problem is both logged and
    // shown. Either way the exit code is 0.
    if (!instance.acquire()) {
        // Without the lock no second instance could be told apart: none starts.
        const std::string problem = instance.problem();
        if (!problem.empty())
            logError(problem);
        QMessageBox message(QMessageBox::Warning, QStringLiteral(" Korvane"),
                            problem.empty()
                                ? QStringLiteral("The program is already running")
                                : QString::fromStdString("Korvane cannot start: " + problem),
                            QMessageBox::Ok);
        message.exec();
        return 0;
    }
    // The lock is declared first, so it outlives the program and is held until the program is
    // destroyed.
    TrayProgram program(application, command);
    return program.run();
}

} // namespace korvane
