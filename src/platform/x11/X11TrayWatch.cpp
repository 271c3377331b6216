/*
 * Installs a native event filter only when Qt runs on X11, and turns each DestroyNotify and each
 * client message of type MANAGER into the trayMayHaveChanged signal.
 */
#include "platform/x11/X11TrayWatch.h"

#include "platform/x11/X11Atom.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

namespace korvane {

X11TrayWatch::X11TrayWatch(QObject* parent) : QObject(parent) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    managerAtom_ = internX11Atom(x11->connection(), "MANAGER");
    QCoreApplication::instance()->installNativeEventFilter(this);
}

bool X11TrayWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The destruction of any window counts, so the signal can come when no tray changed.
    const auto type = event->response_type & 0x7f;
    const bool news =
        type == XCB_DESTROY_NOTIFY ||
        (type == XCB_CLIENT_MESSAGE &&
         static_cast<const xcb_client_message_event_t*>(message)->type == managerAtom_);
    if (news)
        QMetaObject::invokeMethod(this, &X11TrayWatch::trayMayHaveChanged, Qt::QueuedConnection);
    // Returning false leaves every event to Qt.
    return false;
}

} // namespace korvane
