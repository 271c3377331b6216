/*
 * Runs the event loop with only a tray icon whose menu's Exit quits; closing windows never ends
 * the program, and the menu and icon live on this stack frame until exec returns.
 */
#include "gui/TrayApplication.h"

#include "gui/ProgramIcon.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>

namespace korvane {

int runTrayApplication(QApplication& application, const CommandLine&) {
    application.setQuitOnLastWindowClosed(false);
    QMenu menu;
    QObject::connect(menu.addAction("Exit"), &QAction::triggered, &application,
                     &QApplication::quit);
    QSystemTrayIcon tray(programIcon());
    tray.setToolTip(" Korvane");
    tray.setContextMenu(&menu);
    tray.show();
    return application.exec();
}

} // namespace korvane
