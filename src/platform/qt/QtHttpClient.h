#pragma once
// HTTPS fetches through Qt Network, answered from the event loop. Certificates are
// checked against the system's trusted ones, and those of OpenSSL's SSL_CERT_FILE when
// it is set; a redirect to a less safe scheme fails. An answer whose headers have not
// ended `headerLimitMs` after the request is given up.

#include "platform/HttpClient.h"

#include <QSslConfiguration>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace korvane {

class QtHttpClient : public HttpClient {
public:
    static constexpr int kHeaderLimitMs = 10000;

    explicit QtHttpClient(int headerLimitMs = kHeaderLimitMs);
    ~QtHttpClient() override;
    std::unique_ptr<HttpTransfer> get(const std::string& url, HttpHandlers handlers) override;

private:
    std::unique_ptr<QNetworkAccessManager> manager_;
    std::optional<QSslConfiguration> tls_;
    int headerLimitMs_;
};

} // namespace korvane
