/*
 * Serves the program's Unix-domain control socket. The constructor binds and listens on a raw
 * socket, and a QSocketNotifier wakes acceptAll, which wraps each accepted descriptor in a
 * QLocalSocket through serve. answer reads one line, replies, and hands a recognised request to
 * the handler. A failed setup leaves fd_ at -1, with the reason in problem_.
 */
#include "platform/qt/InstanceRequestServer.h"

#include "core/Log.h"

#include <QLocalSocket>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace korvane {

namespace {
constexpr qint64 kLongestLine = 256;
constexpr int kBacklog = 16;
} // namespace

InstanceRequestServer::InstanceRequestServer(const QString& path,
                                             std::function<void(InstanceRequest)> handler,
                                             int deadlineMs)
    : path_(path), handler_(std::move(handler)), deadlineMs_(deadlineMs) {
    const QByteArray name = path.toLocal8Bit();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The name must be shorter than sun_path, so the zero-initialised address keeps a terminating
    // zero.
    if (name.isEmpty() || static_cast<std::size_t>(name.size()) >= sizeof address.sun_path) {
        problem_ = QStringLiteral("no usable socket path: ") + path;
        return;
    }
    // A leftover socket file is removed first, since bind fails on an existing path.
    std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    ::unlink(name.constData());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // Any failing step records errno's text and closes the socket. chmod 0600 lets only the owner
    // connect.
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(name.constData(), 0600) != 0 || ::listen(fd, kBacklog) != 0) {
        problem_ = QString::fromLocal8Bit(std::strerror(errno));
        if (fd >= 0)
            ::close(fd);
        return;
    }
    fd_ = fd;
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { acceptAll(); });
}

// Only a listening server removes the socket file. The notifier goes before the descriptor it
// watches is closed.
InstanceRequestServer::~InstanceRequestServer() {
    if (fd_ < 0)
        return;
    notifier_.reset();
    ::close(fd_);
    ::unlink(path_.toLocal8Bit().constData());
}

// Accepts until the queue is empty, which ends the loop on EAGAIN; interrupted or aborted accepts
// are retried at once.
void InstanceRequestServer::acceptAll() {
    for (;;) {
        const int connection = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection >= 0) {
            serve(connection);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        // When descriptors or memory run out, the notifier is paused for kRetryMs, because the
        // still-pending connection would otherwise wake it again at once. The warning is logged
        // once per server.
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
            // The socket stays; accepting waits until descriptors are freed.
            if (!std::exchange(warned_, true))
                logWarning(std::string("the control socket waits to accept: ") +
                           std::strerror(errno));
            notifier_->setEnabled(false);
            QTimer::singleShot(kRetryMs, this, [this] { notifier_->setEnabled(true); });
        }
        return;
    }
}

void InstanceRequestServer::serve(int fd) {
    // Beyond kMostConnections open at once, new connections are closed unanswered.
    if (open_ >= kMostConnections) {
        ::close(fd);
        return;
    }
    auto* connection = new QLocalSocket(this);
    if (!connection->setSocketDescriptor(fd)) {
        ::close(fd);
        delete connection;
        return;
    }
    ++open_;
    // open_ falls when a connection is destroyed, whether by a disconnect or by the deadline.
    connect(connection, &QObject::destroyed, this, [this] { --open_; });
    connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
    connect(connection, &QLocalSocket::readyRead, connection,
            [this, connection] { answer(*connection); });
    // The timer is owned by the connection and dies with it. A client that sends no full line
    // within deadlineMs_ is aborted.
    QTimer::singleShot(deadlineMs_, connection, [connection] {
        connection->abort();
        connection->deleteLater();
    });
}

void InstanceRequestServer::answer(QLocalSocket& connection) {
    // Waits for a whole line; more than kLongestLine bytes without a newline end the connection.
    if (!connection.canReadLine()) {
        if (connection.bytesAvailable() > kLongestLine)
            connection.disconnectFromServer();
        return;
    }
    const QByteArray line = connection.readLine(kLongestLine);
    const auto request = parseRequestLine(line.toStdString());
    // Replies with kRequestDone and a newline, or "unknown request". The handler runs only after
    // the answer is written and the disconnect has begun.
    connection.write(request ? QByteArray(kRequestDone.data(), kRequestDone.size()) + '\n'
                             : QByteArray("unknown request\n"));
    connection.flush();
    connection.disconnectFromServer();
    if (request)
        handler_(*request);
}

} // namespace korvane
