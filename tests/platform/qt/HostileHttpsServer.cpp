#include "HostileHttpsServer.h"

#include <QSslConfiguration>
#include <QSslKey>
#include <memory>

namespace korvane {

namespace {
constexpr qint64 kQueued = 256 * 1024;
}

HostileHttpsServer::HostileHttpsServer() {
    certificate_.open();
    certificate_.write(kLoopbackCertificate);
    certificate_.flush();
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(QByteArray(kLoopbackCertificate)));
    tls.setPrivateKey(QSslKey(QByteArray(kLoopbackKey), QSsl::Ec));
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    server_.setSslConfiguration(tls);
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QSslServer::pendingConnectionAvailable, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection())
            serve(static_cast<QSslSocket*>(socket));
    });
}

QString HostileHttpsServer::origin() const {
    return QStringLiteral("https://127.0.0.1:%1").arg(server_.serverPort());
}

void HostileHttpsServer::serve(QSslSocket* socket) {
    ++open_;
    QObject::connect(socket, &QSslSocket::disconnected, socket, [this, socket] {
        --open_;
        socket->deleteLater();
    });
    auto received = std::make_shared<QByteArray>();
    QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket, received] {
        const bool waiting = !received->contains("\r\n\r\n");
        received->append(socket->readAll());
        if (waiting && received->contains("\r\n\r\n"))
            answer(socket, received->split(' ').value(1));
    });
}

void HostileHttpsServer::answer(QSslSocket* socket, const QByteArray& path) {
    ++requests_;
    if (path == "/good") {
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 3\r\nConnection: close\r\n\r\n9.0");
        socket->disconnectFromHost();
    } else if (path == "/flood-headers") {
        socket->write("HTTP/1.1 200 OK\r\n");
        flood(socket, "X-Flood: " + QByteArray(1000, 'a') + "\r\n");
    } else if (path == "/endless") {
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n\r\n");
        flood(socket, QByteArray(16 * 1024, 'a'));
    }
}

void HostileHttpsServer::flood(QSslSocket* socket, const QByteArray& chunk) {
    auto sentHere = std::make_shared<qint64>(0);
    const auto more = [this, socket, chunk, sentHere] {
        while (socket->bytesToWrite() < kQueued && *sentHere < kSendLimit) {
            socket->write(chunk);
            *sentHere += chunk.size();
            sent_ += chunk.size();
        }
    };
    QObject::connect(socket, &QSslSocket::encryptedBytesWritten, socket, more);
    more();
}

} // namespace korvane
