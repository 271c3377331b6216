#include "platform/qt/InstanceRequestServer.h"

#include <QLocalSocket>

namespace korvane {

namespace {
constexpr qint64 kLongestLine = 256;
}

InstanceRequestServer::InstanceRequestServer(const QString& path,
                                             std::function<void(InstanceRequest)> handler)
    : handler_(std::move(handler)) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(path);
    server_.listen(path);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* connection = server_.nextPendingConnection()) {
            connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
            connect(connection, &QLocalSocket::readyRead, connection,
                    [this, connection] { answer(*connection); });
        }
    });
}

void InstanceRequestServer::answer(QLocalSocket& connection) {
    if (!connection.canReadLine()) {
        if (connection.bytesAvailable() > kLongestLine)
            connection.disconnectFromServer();
        return;
    }
    const QByteArray line = connection.readLine(kLongestLine);
    const auto request = parseRequestLine(line.toStdString());
    connection.write(request ? QByteArray(kRequestDone.data(), kRequestDone.size()) + '\n'
                             : QByteArray("unknown request\n"));
    connection.flush();
    connection.disconnectFromServer();
    if (request)
        handler_(*request);
}

} // namespace korvane
