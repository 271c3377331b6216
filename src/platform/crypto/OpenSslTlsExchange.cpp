#include "platform/crypto/OpenSslTlsExchange.h"

#include "platform/linux/Descriptor.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace korvane {

namespace {

using Failure = TlsExchangeResult::Failure;
using Clock = std::chrono::steady_clock;

TlsExchangeResult failed(Failure failure, std::string detail) {
    TlsExchangeResult result;
    result.failure = failure;
    result.detail = std::move(detail);
    return result;
}

// Waits until `fd` is ready for `events` or the deadline passes.
bool waitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(left));
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

// A non-blocking TCP connection to the first address of `host` that takes it, or -1
// with `detail` set.
int connectTo(const std::string& host, std::uint16_t port, int timeoutMs, std::string& detail) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
        detail = "could not resolve " + host;
        return -1;
    }
    detail = "could not connect to port " + std::to_string(port);
    int connected = -1;
    for (const addrinfo* entry = found; entry && connected < 0; entry = entry->ai_next) {
        const int fd =
            ::socket(entry->ai_family, entry->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            continue;
        if (::connect(fd, entry->ai_addr, entry->ai_addrlen) == 0) {
            connected = fd;
            break;
        }
        int error = errno;
        if (error == EINPROGRESS) {
            if (waitFor(fd, POLLOUT, Clock::now() + std::chrono::milliseconds(timeoutMs))) {
                socklen_t length = sizeof error;
                getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
            } else {
                error = ETIMEDOUT;
            }
        }
        if (error == 0) {
            connected = fd;
            break;
        }
        detail = "port " + std::to_string(port) + ": " + std::strerror(error);
        ::close(fd);
    }
    freeaddrinfo(found);
    return connected;
}

std::string openSslError(const char* fallback) {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0)
        return fallback;
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

// Runs one SSL call until it completes, waiting on the socket as OpenSSL asks; false
// when it fails or the deadline passes (`timedOut` then tells which).
template <typename Call>
bool drive(SSL* ssl, int fd, Clock::time_point deadline, bool& timedOut, Call call) {
    for (;;) {
        const int done = call();
        if (done > 0)
            return true;
        const int reason = SSL_get_error(ssl, done);
        short events = 0;
        if (reason == SSL_ERROR_WANT_READ)
            events = POLLIN;
        else if (reason == SSL_ERROR_WANT_WRITE)
            events = POLLOUT;
        else
            return false;
        if (!waitFor(fd, events, deadline)) {
            timedOut = true;
            return false;
        }
    }
}

struct SslDeleter {
    void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
    void operator()(SSL* ssl) const { SSL_free(ssl); }
};

bool isAddress(const std::string& host) {
    unsigned char buffer[sizeof(in6_addr)];
    return inet_pton(AF_INET, host.c_str(), buffer) == 1 ||
           inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

} // namespace

OpenSslTlsExchange::OpenSslTlsExchange(Scheduler& scheduler)
    : postBack_(PostBack::create(scheduler)) {}

OpenSslTlsExchange::~OpenSslTlsExchange() {
    postBack_->close();
}

void OpenSslTlsExchange::exchange(TlsExchangeRequest request,
                                  std::function<void(TlsExchangeResult)> done) {
    try {
        std::thread([postBack = postBack_, request = std::move(request), done] {
            postBack->post([done, result = run(request)] { done(result); });
        }).detach();
    } catch (const std::system_error&) {
        postBack_->post([done] { done(failed(Failure::Connection, "no thread to spare")); });
    }
}

TlsExchangeResult OpenSslTlsExchange::run(const TlsExchangeRequest& request) {
    const auto step = std::chrono::milliseconds(request.stepTimeoutMs);
    std::string detail;
    const Descriptor socket(connectTo(request.host, request.port, request.stepTimeoutMs, detail));
    if (socket.get() < 0)
        return failed(Failure::Connection, detail);
    // The request follows the handshake's last flight at once; waiting for its
    // acknowledgement (Nagle) would hold it back by the peer's delayed-ACK time.
    const int noDelay = 1;
    setsockopt(socket.get(), IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);

    ERR_clear_error();
    std::unique_ptr<SSL_CTX, SslDeleter> context(SSL_CTX_new(TLS_client_method()));
    if (!context || !SSL_CTX_set_min_proto_version(context.get(), TLS1_3_VERSION) ||
        !SSL_CTX_set_default_verify_paths(context.get()))
        return failed(Failure::Tls, openSslError("no TLS context"));
    SSL_CTX_set_verify(context.get(), SSL_VERIFY_PEER, nullptr);
    std::unique_ptr<SSL, SslDeleter> ssl(SSL_new(context.get()));
    // The protocol list: one length byte, then the name.
    const std::string alpn = static_cast<char>(request.alpn.size()) + request.alpn;
    const bool address = isAddress(request.host);
    if (!ssl || SSL_set_fd(ssl.get(), socket.get()) != 1 ||
        SSL_set_alpn_protos(ssl.get(), reinterpret_cast<const unsigned char*>(alpn.data()),
                            static_cast<unsigned>(alpn.size())) != 0 ||
        (address ? X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl.get()), request.host.c_str())
                 : SSL_set1_host(ssl.get(), request.host.c_str()) &&
                       SSL_set_tlsext_host_name(ssl.get(), request.host.c_str())) != 1)
        return failed(Failure::Tls, openSslError("could not set up the TLS session"));

    bool timedOut = false;
    if (!drive(ssl.get(), socket.get(), Clock::now() + step, timedOut,
               [&] { return SSL_connect(ssl.get()); })) {
        const long verdict = SSL_get_verify_result(ssl.get());
        if (verdict != X509_V_OK)
            return failed(Failure::Certificate, X509_verify_cert_error_string(verdict));
        return failed(Failure::Tls,
                      timedOut ? "the handshake timed out" : openSslError("the handshake failed"));
    }
    const unsigned char* chosen = nullptr;
    unsigned chosenLength = 0;
    SSL_get0_alpn_selected(ssl.get(), &chosen, &chosenLength);
    if (std::string(reinterpret_cast<const char*>(chosen), chosen ? chosenLength : 0) !=
        request.alpn)
        return failed(Failure::Protocol, "the server did not agree to " + request.alpn);

    // Without partial writes, SSL_write reports success only once all is written.
    if (!drive(ssl.get(), socket.get(), Clock::now() + step, timedOut, [&] {
            return SSL_write(ssl.get(), request.message.data(),
                             static_cast<int>(request.message.size()));
        }))
        return failed(Failure::Tls,
                      timedOut ? "sending timed out" : openSslError("sending failed"));

    TlsExchangeResult result;
    const auto readDeadline = Clock::now() + step;
    std::vector<std::uint8_t> buffer(4096);
    while (!request.answerComplete(result.answer)) {
        if (result.answer.size() >= request.maxAnswerBytes)
            break;
        std::size_t count = 0;
        const bool read = drive(ssl.get(), socket.get(), readDeadline, timedOut, [&] {
            return SSL_read_ex(ssl.get(), buffer.data(), buffer.size(), &count);
        });
        if (!read) {
            if (timedOut)
                return failed(Failure::Tls, "the answer timed out");
            break; // closed by the server: the answer is what came
        }
        result.answer.insert(result.answer.end(), buffer.begin(), buffer.begin() + count);
    }
    for (const auto& exporterContext : request.exporterContexts) {
        std::vector<std::uint8_t> key(request.exportedBytes);
        if (SSL_export_keying_material(ssl.get(), key.data(), key.size(),
                                       request.exporterLabel.data(), request.exporterLabel.size(),
                                       exporterContext.data(), exporterContext.size(), 1) != 1)
            return failed(Failure::Tls, openSslError("no keys from the TLS session"));
        result.exportedKeys.push_back(std::move(key));
    }
    SSL_shutdown(ssl.get());
    return result;
}

} // namespace korvane
