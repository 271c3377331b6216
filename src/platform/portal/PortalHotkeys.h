#pragma once
// System-wide hotkeys through the desktop's shortcut service: the XDG desktop portal's
// GlobalShortcuts interface, for Wayland sessions, where no program may grab a key.
// The keys are bound in a portal session; any change closes it and binds the keys still
// wanted in a fresh one, so that a switched-off hotkey leaves nothing bound. The portal
// answers each call later, through the Response signal of a Request object; a refusal
// that arrives then goes to `refused`.

#include "platform/GlobalHotkeys.h"

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>
#include <functional>
#include <map>

class QDBusMessage;

namespace korvane {

class PortalHotkeys : public QObject, public GlobalHotkeys {
    Q_OBJECT
public:
    // `description` tells the desktop's shortcut settings what the keys do.
    PortalHotkeys(QDBusConnection bus, QString description,
                  std::function<void(const std::string&)> refused);
    ~PortalHotkeys() override;

    std::uint32_t window() const override { return 0; }
    std::string registerHotkey(int id, unsigned modifiers, unsigned virtualKey) override;
    void unregisterHotkey(int id) override;

    // The portal's name of a key combination ("CTRL+SHIFT+c"); empty for a key it has
    // no name for.
    static QString triggerOf(unsigned modifiers, unsigned virtualKey);

private slots:
    // Any Response signal at the awaited path, whatever its arguments' types.
    void answered(const QDBusMessage& message);
    void activated(const QDBusMessage& message);
    void sessionClosed(const QDBusMessage& message);

private:
    struct Key {
        unsigned modifiers = 0;
        unsigned virtualKey = 0;
        QString trigger;
    };
    // The response code: 0 granted, 1 declined, anything else (a code of another type
    // included) failed.
    using Answer = std::function<void(uint)>;

    void renew();
    void closeSession();
    void createSession();
    void bindShortcuts();
    // Calls a GlobalShortcuts method whose last argument is its options, and hands the
    // Response of the request it starts to `answer`.
    void request(const QString& method, QVariantList arguments, QVariantMap options, Answer answer);
    void awaitResponse(const QString& path);
    void stopAwaiting();
    void failed(const QDBusMessage& error);
    QString objectPath(const QString& kind, const QString& token) const;
    QString nextToken();

    QDBusConnection bus_;
    QString description_;
    std::function<void(const std::string&)> refused_;
    std::map<int, Key> keys_;
    QString session_; // known from the moment it is asked for
    QString request_; // the request whose Response is awaited
    Answer answer_;
    bool absent_ = false;
    unsigned tokens_ = 0;
};

} // namespace korvane
