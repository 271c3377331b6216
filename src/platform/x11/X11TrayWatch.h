#pragma once
// News of an XEmbed tray coming or going, read from Qt's own X connection: a tray
// announces itself to the root window with a "MANAGER" client message, and a tray that
// goes away destroys its window. Qt's tray tracker reacts to the same events; the news
// arrives after it has, so asking Qt then gets the new answer. Without X11 it is silent.

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <cstdint>

namespace korvane {

class X11TrayWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit X11TrayWatch(QObject* parent);
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

Q_SIGNALS:
    void trayMayHaveChanged();

private:
    std::uint32_t managerAtom_ = 0;
};

} // namespace korvane
