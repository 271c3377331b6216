#pragma once
// The running program's local socket: each connection brings one request line, which
// is carried out and answered.

#include "tray/InstanceRequest.h"

#include <QLocalServer>
#include <functional>

namespace korvane {

class InstanceRequestServer : public QObject {
public:
    // Listens on `path`, replacing a socket left by an earlier run (the caller holds the
    // instance lock, so no running program owns it).
    InstanceRequestServer(const QString& path, std::function<void(InstanceRequest)> handler);
    bool listening() const { return server_.isListening(); }
    QString problem() const { return server_.errorString(); }

private:
    void answer(QLocalSocket& connection);

    QLocalServer server_;
    std::function<void(InstanceRequest)> handler_;
};

} // namespace korvane
