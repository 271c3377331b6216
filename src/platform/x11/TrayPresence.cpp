/*
 * Merges two sources into one mayHaveChanged signal: the X11 watch, owned through its Qt parent,
 * and, when a session bus is connected, a watcher on the StatusNotifierWatcher name that fires
 * whenever that name gains, loses or changes its owner.
 */
#include "platform/x11/TrayPresence.h"

#include "platform/x11/X11TrayWatch.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>

namespace korvane {

TrayPresence::TrayPresence(QObject* parent) : QObject(parent) {
    connect(new X11TrayWatch(this), &X11TrayWatch::trayMayHaveChanged, this,
            &TrayPresence::mayHaveChanged);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        auto* watcher =
            new QDBusServiceWatcher(QStringLiteral("org.kde.StatusNotifierWatcher"), bus,
                                    QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
                &TrayPresence::mayHaveChanged);
    }
}

} // namespace korvane
