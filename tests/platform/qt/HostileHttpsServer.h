#pragma once
// A misbehaving HTTPS server on 127.0.0.1 for the update client's tests, chosen by the
// path asked for: /flood-headers sends header lines without end, /endless a body
// without end, /stall never answers, /good answers "9.0". What it sends is bounded
// (kSendLimit per connection), so a client that never lets go cannot run it away.

#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryFile>
#include <cstdint>

namespace korvane {

class HostileHttpsServer {
public:
    static constexpr std::int64_t kSendLimit = 64 * 1024 * 1024;

    HostileHttpsServer();
    // https://127.0.0.1:<port>
    QString origin() const;
    // The file of the certificate to trust (SSL_CERT_FILE).
    QString certificateFile() const { return certificate_.fileName(); }
    // Connections the client has not closed yet.
    int openConnections() const { return open_; }
    // Requests read so far.
    int requests() const { return requests_; }
    std::int64_t bytesSent() const { return sent_; }

private:
    void serve(QSslSocket* socket);
    void answer(QSslSocket* socket, const QByteArray& path);
    // Sends `chunk` again and again while the client takes it, up to kSendLimit.
    void flood(QSslSocket* socket, const QByteArray& chunk);

    int open_ = 0;
    int requests_ = 0;
    std::int64_t sent_ = 0;
    QTemporaryFile certificate_;
    // Last, so its connections go before the counts they update.
    QSslServer server_;
};

// The loopback certificate (CN and address 127.0.0.1) and its key.
inline constexpr char kLoopbackCertificate[] = R"(-----BEGIN CERTIFICATE-----
MIIBkTCCATagAwIBAgIUYA2RNoT50WW0Wn+PIR36GKdSfT0wCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxMzE5MTAzMloYDzIxMjYxMTE5
MTkxMDMyWjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAARptldVdKj1hFjwx1fOmhAb2SyyheGSkGNRWbcBfGoyi45ScDq/6m/q
hfZz63Mlry8GelvZ+LyQD9EQRYiMOnZQo2QwYjAdBgNVHQ4EFgQUuD+ZdImz8Smh
pL+bApbKukEHJqUwHwYDVR0jBBgwFoAUuD+ZdImz8SmhpL+bApbKukEHJqUwDwYD
VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0kAMEYC
IQDPyjN01ueABp1mfKl1EY64I1HU6UyxnX8BzZpUcuP9vgIhALftRySVmkdh2yb+
QPLXrJNz2IajUVjn1/RWjZrVipxa
-----END CERTIFICATE-----
)";
inline constexpr char kLoopbackKey[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgd9Rq2NFw5goJPKJQ
dr5An2AOFffRHuL5g3dSMa3wyT+hRANCAARptldVdKj1hFjwx1fOmhAb2SyyheGS
kGNRWbcBfGoyi45ScDq/6m/qhfZz63Mlry8GelvZ+LyQD9EQRYiMOnZQ
-----END PRIVATE KEY-----
)";

} // namespace korvane
