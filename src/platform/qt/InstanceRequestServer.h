#pragma once
// The running program's local socket: each connection brings one request line, which
// is carried out and answered. A connection has a short deadline and only a few are
// served at once; the listening socket stays while descriptors run out, and accepting
// resumes once there are some again.

#include "tray/InstanceRequest.h"

#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <functional>
#include <memory>

class QLocalSocket;

namespace korvane {

class InstanceRequestServer : public QObject {
public:
    static constexpr int kMostConnections = 8;
    static constexpr int kDeadlineMs = 1000;
    static constexpr int kRetryMs = 1000;

    // Listens on `path`, replacing a socket left by an earlier run (the caller holds the
    // instance lock, so no running program owns it).
    InstanceRequestServer(const QString& path, std::function<void(InstanceRequest)> handler,
                          int deadlineMs = kDeadlineMs);
    ~InstanceRequestServer() override;
    bool listening() const { return fd_ >= 0; }
    QString problem() const { return problem_; }

private:
    void acceptAll();
    void serve(int fd);
    void answer(QLocalSocket& connection);

    QString path_;
    std::function<void(InstanceRequest)> handler_;
    int deadlineMs_;
    int fd_ = -1;
    QString problem_;
    std::unique_ptr<QSocketNotifier> notifier_;
    int open_ = 0;
    bool warned_ = false;
};

} // namespace korvane
