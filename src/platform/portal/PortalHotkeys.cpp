/*
 * Binds global hotkeys through the portal's GlobalShortcuts interface. registerHotkey and
 * unregisterHotkey edit keys_ and call renew, which closes any session and opens a new one.
 * createSession's granted Response leads on to bindShortcuts. Each portal call goes through
 * request, which listens for the Response at the Request path derived from the token before making
 * the call, and hands the code to the single pending answer_. Activated signals are matched to the
 * stored keys by session path and trigger, while failures and closings end the session and go to
 * refused_.
 */
#include "platform/portal/PortalHotkeys.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>

namespace korvane {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
const QString kSession = QStringLiteral("org.freedesktop.portal.Session");
// Given to refused_ once, when absence is first found, and returned by every later registerHotkey.
const std::string kNoPortal = "no desktop portal offers global shortcuts; bind a key to "
                              "'korvane --toggle-monitor' in the desktop's keyboard settings "
                              "instead";

// What the bus answers when no portal, or a portal without the interface, is there.
bool meansAbsent(const QString& error) {
    // These error names mark a missing service rather than a refusal; failed records them in
    // absent_, so no further sessions are tried.
    static const QStringList absent = {
        "org.freedesktop.DBus.Error.ServiceUnknown", "org.freedesktop.DBus.Error.NameHasNoOwner",
        "org.freedesktop.DBus.Error.UnknownMethod",  "org.freedesktop.DBus.Error.UnknownInterface",
        "org.freedesktop.DBus.Error.UnknownObject",  "org.freedesktop.DBus.Error.NotSupported"};
    return absent.contains(error);
}

} // namespace

// One entry of BindShortcuts' a(sa{sv}): the shortcut's name and its properties.
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

// Marshals each shortcut as a structure, matching one (sa{sv}) element; the extractor below
// mirrors it field for field.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

} // namespace korvane

Q_DECLARE_METATYPE(korvane::PortalShortcut)

namespace korvane {

PortalHotkeys::PortalHotkeys(QDBusConnection bus, QString description,
                             std::function<void(const std::string&)> refused)
    : bus_(std::move(bus)), description_(std::move(description)), refused_(std::move(refused)) {
    // Both the element type and its list must be registered before a QList<PortalShortcut> can be
    // placed in a D-Bus call.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    // A slot taking the message alone: one with typed arguments is not connected while
    // their D-Bus types are not registered yet.
    bus_.connect(kService, kPath, kInterface, QStringLiteral("Activated"), this,
                 SLOT(activated(QDBusMessage)));
}

PortalHotkeys::~PortalHotkeys() {
    // Ends the portal session, so the keys do not stay bound after this object is gone.
    closeSession();
}

QString PortalHotkeys::triggerOf(unsigned modifiers, unsigned virtualKey) {
    QString key;
    // Only letters, digits and the codes 112–135 have names. A–Z become lower case, and 112–135
    // map to F1–F24; for example, 113 gives "F2".
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        key = QChar(virtualKey - 'A' + 'a');
    else if (virtualKey >= '0' && virtualKey <= '9')
        key = QChar(virtualKey);
    else if (virtualKey >= 112 && virtualKey <= 135)
        key = QStringLiteral("F%1").arg(virtualKey - 111);
    else
        return {};
    QString trigger;
    // Modifiers are added in the fixed order CTRL, ALT, SHIFT, LOGO. For example, control and
    // shift with 'C' give "CTRL+SHIFT+c".
    if (modifiers & kModControl)
        trigger += QStringLiteral("CTRL+");
    if (modifiers & kModAlt)
        trigger += QStringLiteral("ALT+");
    if (modifiers & kModShift)
        trigger += QStringLiteral("SHIFT+");
    if (modifiers & kModWin)
        trigger += QStringLiteral("LOGO+");
    return trigger + key;
}

std::string PortalHotkeys::registerHotkey(int id, unsigned modifiers, unsigned virtualKey) {
    const QString trigger = triggerOf(modifiers, virtualKey);
    // A non-empty result means the key was not registered. An empty one only means it was accepted
    // here; the portal's verdict arrives later through refused_.
    if (trigger.isEmpty())
        return "the desktop's shortcut service has no name for key code " +
               std::to_string(virtualKey);
    if (!bus_.isConnected())
        return "no D-Bus session bus for the desktop's shortcut service (" +
               bus_.lastError().message().toStdString() + ")";
    // Once the portal is known to be absent, nothing more is sent.
    if (absent_)
        return kNoPortal;
    // Registering an id again replaces its key. Every change rebinds the whole set in a new
    // session.
    keys_[id] = Key{modifiers, virtualKey, trigger};
    renew();
    return {};
}

void PortalHotkeys::unregisterHotkey(int id) {
    // An unknown id changes nothing and leaves the session alone.
    if (keys_.erase(id))
        renew();
}

void PortalHotkeys::renew() {
    closeSession();
    // With no keys left, the session stays closed, so nothing remains bound.
    if (!keys_.empty() && !absent_)
        createSession();
}

void PortalHotkeys::closeSession() {
    // The pending request is closed, its listener dropped and answer_ cleared, so a late Response
    // for the old session cannot start a bind.
    if (!request_.isEmpty()) {
        bus_.send(QDBusMessage::createMethodCall(kService, request_, kRequest, "Close"));
        stopAwaiting();
    }
    answer_ = nullptr;
    if (session_.isEmpty())
        return;
    // A session still being created has its path already: closing it ends it too.
    bus_.send(QDBusMessage::createMethodCall(kService, session_, kSession, "Close"));
    // Disconnected before session_ is cleared, because the disconnect needs the same path that
    // connect used.
    bus_.disconnect(kService, session_, kSession, QStringLiteral("Closed"), this,
                    SLOT(sessionClosed(QDBusMessage)));
    session_.clear();
}

void PortalHotkeys::createSession() {
    const QString token = nextToken();
    // The session path is derived from the token before the call, so Closed and Activated can be
    // matched from the start.
    session_ = objectPath(QStringLiteral("session"), token);
    bus_.connect(kService, session_, kSession, QStringLiteral("Closed"), this,
                 SLOT(sessionClosed(QDBusMessage)));
    request(QStringLiteral("CreateSession"), {}, {{QStringLiteral("session_handle_token"), token}},
            [this](uint response) {
                // Any non-zero code, whether declined or failed, abandons the session and reports
                // it.
                if (response != 0) {
                    closeSession();
                    refused_("the desktop declined a shortcut session");
                    return;
                }
                bindShortcuts();
            });
}

void PortalHotkeys::bindShortcuts() {
    QList<PortalShortcut> shortcuts;
    // Each key is sent with its trigger both as the shortcut id and as the preferred trigger;
    // activated relies on this to map an Activated id back to its key.
    for (const auto& [id, key] : keys_)
        shortcuts.append({key.trigger,
                          {{QStringLiteral("description"), description_},
                           {QStringLiteral("preferred_trigger"), key.trigger}}});
    request(
        QStringLiteral("BindShortcuts"),
        {QVariant::fromValue(QDBusObjectPath(session_)), QVariant::fromValue(shortcuts), QString()},
        {}, [this](uint response) {
            if (response == 0)
                return;
            // An open session with nothing bound could still deliver presses.
            closeSession();
            // Response 1 means the user declined; every other non-zero code counts as a failure.
            refused_(response == 1 ? "the shortcut was not confirmed in the desktop's dialog"
                                   : "the desktop's shortcut service refused the key");
        });
}

void PortalHotkeys::request(const QString& method, QVariantList arguments, QVariantMap options,
                            Answer answer) {
    // A fresh token for each call gives each request its own Request path.
    const QString token = nextToken();
    options.insert(QStringLiteral("handle_token"), token);
    arguments.append(options);
    // Only one answer waits at a time; a new request replaces the stored callback.
    answer_ = std::move(answer);
    // Listening before the call, at the path the portal derives from the token, so that
    // no early Response is missed.
    awaitResponse(objectPath(QStringLiteral("request"), token));
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    call.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, expected = request_](QDBusPendingCallWatcher* finished) {
                // Deferred deletion, because the watcher is the sender of the signal that is
                // running.
                finished->deleteLater();
                const QDBusMessage reply = finished->reply();
                if (request_ != expected)
                    return; // given up meanwhile
                if (reply.type() == QDBusMessage::ErrorMessage) {
                    // An error reply ends the session through failed, which tells absence apart
                    // from refusal.
                    failed(reply);
                    return;
                }
                // Portals older than the handle_token option choose the path themselves.
                const QString handle = reply.arguments().value(0).value<QDBusObjectPath>().path();
                if (!handle.isEmpty() && handle != request_) {
                    stopAwaiting();
                    awaitResponse(handle);
                }
            });
}

void PortalHotkeys::awaitResponse(const QString& path) {
    // request_ names the one Request path whose Response is accepted.
    request_ = path;
    bus_.connect(kService, path, kRequest, QStringLiteral("Response"), this,
                 SLOT(answered(QDBusMessage)));
}

void PortalHotkeys::stopAwaiting() {
    bus_.disconnect(kService, request_, kRequest, QStringLiteral("Response"), this,
                    SLOT(answered(QDBusMessage)));
    request_.clear();
}

// The results are not needed: the session's path is known from its token. A faulty
// portal's code of another type than uint must still end the wait, as a failure.
void PortalHotkeys::answered(const QDBusMessage& message) {
    // Responses at any other path, from earlier or abandoned requests, are dropped.
    if (message.path() != request_)
        return;
    stopAwaiting();
    const QVariant code = message.arguments().value(0);
    constexpr uint kFailed = 2;
    // A code of any other type is treated as a failure. For example, an int32 1 is read as 2, not
    // as a decline.
    const uint response = code.metaType() == QMetaType::fromType<uint>() ? code.toUInt() : kFailed;
    // The callback is moved out and answer_ cleared before the call, since the callback may start
    // the next request and set answer_ again.
    const Answer answer = std::move(answer_);
    answer_ = nullptr;
    if (answer)
        answer(response);
}

void PortalHotkeys::failed(const QDBusMessage& error) {
    closeSession();
    // Errors other than absence are reported every time, with the bus's message.
    if (!meansAbsent(error.errorName())) {
        refused_("the desktop's shortcut service failed: " + error.errorMessage().toStdString());
        return;
    }
    // Absence is reported only the first time. After that, absent_ keeps renew from opening
    // sessions, and registerHotkey returns kNoPortal directly.
    if (!absent_)
        refused_(kNoPortal);
    absent_ = true;
}

// Activated: the session, the shortcut's name, a time stamp and options.
void PortalHotkeys::activated(const QDBusMessage& message) {
    const QVariantList arguments = message.arguments();
    const QString session = arguments.value(0).value<QDBusObjectPath>().path();
    const QString shortcut = arguments.value(1).toString();
    // Presses are ignored when there is no current session, when they come from another session,
    // or when no pressed handler is set.
    if (session_.isEmpty() || session != session_ || !pressed)
        return;
    // Only the first key with a matching trigger, the lowest id, is delivered. Two ids with the
    // same combination share one trigger.
    for (const auto& [id, key] : keys_)
        if (key.trigger == shortcut) {
            pressed(key.virtualKey, key.modifiers);
            return;
        }
}

void PortalHotkeys::sessionClosed(const QDBusMessage& message) {
    // A Closed signal from an earlier session is ignored.
    if (message.path() != session_)
        return;
    bus_.disconnect(kService, session_, kSession, QStringLiteral("Closed"), this,
                    SLOT(sessionClosed(QDBusMessage)));
    // Close is not sent, because the desktop has already ended the session. keys_ stays, so the
    // next change binds the keys again.
    session_.clear();
    refused_("the desktop ended the shortcut session");
}

// The portal's paths for a request or session: the caller's unique bus name without its
// colon, dots as underscores, then the token.
QString PortalHotkeys::objectPath(const QString& kind, const QString& token) const {
    // For example, the unique name ":1.42" becomes "1_42", giving
    // /org/freedesktop/portal/desktop/request/1_42/korvane3.
    QString sender = bus_.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return kPath + QLatin1Char('/') + kind + QLatin1Char('/') + sender + QLatin1Char('/') + token;
}

QString PortalHotkeys::nextToken() {
    // Counts up from 1 for each object: korvane1, korvane2, and so on. The sender part of the path
    // keeps them apart from other processes' tokens.
    return QStringLiteral("korvane%1").arg(++tokens_);
}

} // namespace korvane
