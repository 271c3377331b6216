#include "platform/qt/QtHttpClient.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSslCertificate>
#include <QTimer>

namespace korvane {

namespace {

constexpr int kHttpOk = 200;

// Marks a reply given up for its headers, so its failure says so.
constexpr const char* kHeadersLateProperty = "korvaneHeadersLate";

class QtTransfer : public HttpTransfer {
public:
    QtTransfer(QNetworkReply* reply, HttpHandlers handlers, int headerLimitMs) : reply_(reply) {
        // Qt keeps every header line it reads, and no progress is told before the last:
        // an answer whose headers do not end in time is given up. The timer goes with the
        // reply, so a transfer destroyed by the answer it gives leaves it running safely.
        auto* headerTimer = new QTimer(reply);
        headerTimer->setSingleShot(true);
        QObject::connect(headerTimer, &QTimer::timeout, reply, [reply] {
            reply->setProperty(kHeadersLateProperty, true);
            reply->abort();
        });
        QObject::connect(reply, &QNetworkReply::metaDataChanged, headerTimer, &QTimer::stop);
        headerTimer->start(headerLimitMs);
        QObject::connect(reply, &QNetworkReply::downloadProgress, &handlers_,
                         [progress = handlers.progress](qint64 received, qint64) {
                             progress(static_cast<std::uint64_t>(received));
                         });
        QObject::connect(reply, &QNetworkReply::finished, &handlers_,
                         [reply, done = handlers.done] { done(responseOf(*reply)); });
    }
    ~QtTransfer() override {
        if (!reply_)
            return;
        // Only our own handlers are cut: Qt's links from the reply to its network thread
        // must stay, or abort() leaves the connection open and reading.
        QObject::disconnect(reply_, nullptr, &handlers_, nullptr);
        reply_->abort();
        // The reply may be the one calling: it goes once its signal has returned.
        reply_->deleteLater();
    }

private:
    static HttpResponse responseOf(QNetworkReply& reply) {
        if (reply.property(kHeadersLateProperty).toBool())
            return {false, {}, "the answer's headers did not end in time"};
        if (reply.error() != QNetworkReply::NoError)
            return {false, {}, reply.errorString().toStdString()};
        const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status != kHttpOk)
            return {false, {}, "HTTP status " + std::to_string(status)};
        return {true, reply.readAll().toStdString(), {}};
    }

    QPointer<QNetworkReply> reply_;
    // The receiver of the handlers' connections.
    QObject handlers_;
};

// Refused without asking the network, answered from the event loop all the same.
class RefusedTransfer : public HttpTransfer {
public:
    explicit RefusedTransfer(HttpHandlers handlers) {
        QMetaObject::invokeMethod(
            &context_,
            [done = handlers.done] {
                done({false, {}, "only https addresses are fetched"});
            },
            Qt::QueuedConnection);
    }

private:
    QObject context_;
};

// Qt reads the system's certificate folders itself and, unlike OpenSSL, ignores
// SSL_CERT_FILE; its certificates are trusted beside the system's, as OpenSSL would.
QSslConfiguration trustedConfiguration() {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    const QString file = qEnvironmentVariable("SSL_CERT_FILE");
    const QList<QSslCertificate> extra =
        file.isEmpty() ? QList<QSslCertificate>() : QSslCertificate::fromPath(file);
    if (!extra.isEmpty())
        configuration.setCaCertificates(QSslConfiguration::systemCaCertificates() + extra);
    return configuration;
}

} // namespace

QtHttpClient::QtHttpClient(int headerLimitMs) : headerLimitMs_(headerLimitMs) {}

QtHttpClient::~QtHttpClient() = default;

std::unique_ptr<HttpTransfer> QtHttpClient::get(const std::string& url, HttpHandlers handlers) {
    const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    if (!address.isValid() || address.scheme() != QStringLiteral("https"))
        return std::make_unique<RefusedTransfer>(std::move(handlers));
    // The network stack and its TLS backend (OpenSSL) load with the first fetch, not
    // with the program: most runs fetch nothing.
    if (!manager_) {
        manager_ = std::make_unique<QNetworkAccessManager>();
        tls_ = trustedConfiguration();
    }
    QNetworkRequest request(address);
    request.setSslConfiguration(*tls_);
    // Bodies as sent: the size limits then hold for what is kept, not for what a
    // compressed body would inflate to.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    return std::make_unique<QtTransfer>(manager_->get(request), std::move(handlers),
                                        headerLimitMs_);
}

} // namespace korvane
