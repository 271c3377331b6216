#pragma once
// News that a tray may have come or gone, from both tray protocols: an XEmbed tray on
// the X11 connection (X11TrayWatch), a StatusNotifierItem panel through its watcher's
// name on the session bus. Whoever listens asks Qt again, so the answer follows
// whichever protocol Qt chose, and an idle program is never woken to look.

#include <QObject>

namespace korvane {

class TrayPresence : public QObject {
    Q_OBJECT
public:
    explicit TrayPresence(QObject* parent);

Q_SIGNALS:
    void mayHaveChanged();
};

} // namespace korvane
