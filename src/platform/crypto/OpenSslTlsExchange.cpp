/*
 * Runs one TLS client exchange on a detached thread: it connects to the first address that
 * answers, does the handshake with the requested ALPN and host checks, sends one message, reads
 * until the request's completion test or size limit, exports keying material, and posts the result
 * to the event loop. Every step gets a deadline from Deadlines, capped by the whole exchange's.
 * Sockets are non-blocking, and drive repeats each SSL call over poll until it completes, fails or
 * runs out of time. stepFailed and describeTlsFailure turn failures into words.
 */
#include "platform/crypto/OpenSslTlsExchange.h"

#include "platform/crypto/NoSignalSocketBio.h"
#include "platform/crypto/TlsFailureWords.h"
#include "platform/linux/Descriptor.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace korvane {

namespace {

using Failure = TlsExchangeResult::Failure;
using Clock = std::chrono::steady_clock;

// The result carries only a failure kind and its log text; every other field keeps its default.
TlsExchangeResult failed(Failure failure, std::string detail) {
    TlsExchangeResult result;
    result.failure = failure;
    result.detail = std::move(detail);
    return result;
}

// The step's own time-out, cut short by the whole exchange's.
class Deadlines {
public:
    // A total of zero or less means no overall limit, so the whole deadline is the clock's maximum
    // and only step time-outs apply.
    explicit Deadlines(const TlsExchangeRequest& request)
        : step_(request.stepTimeoutMs),
          whole_(request.totalTimeoutMs > 0
                     ? Clock::now() + std::chrono::milliseconds(request.totalTimeoutMs)
                     : Clock::time_point::max()) {}
    // Each call starts a new step. For example, with a 5000 ms step and 3000 ms of the total left,
    // the step ends in 3000 ms.
    Clock::time_point nextStep() const { return std::min(Clock::now() + step_, whole_); }

private:
    std::chrono::milliseconds step_;
    Clock::time_point whole_;
};

// Waits until `fd` is ready for `events` or the deadline passes.
bool waitFor(int fd, short events, Clock::time_point deadline) {
    // After each EINTR, poll is re-armed with only the time that is left, so interruptions never
    // stretch the wait past the deadline.
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(left));
        if (ready > 0)
            return true;
        // Any returned event, including an error or hang-up, counts as ready, and the caller
        // learns the real state from the socket. A poll failure other than EINTR gives up as a
        // time-out does.
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

// The numeric address with the port; false when the text is no address.
bool toSocketAddress(const std::string& text, std::uint16_t port, sockaddr_storage& address,
                     socklen_t& length) {
    // Only literal IPv4, then IPv6, addresses are accepted, and names are never resolved. Clearing
    // the storage leaves the IPv6 flow info and scope id at zero.
    address = {};
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
    if (inet_pton(AF_INET, text.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        length = sizeof(sockaddr_in);
        return true;
    }
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
    if (inet_pton(AF_INET6, text.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        length = sizeof(sockaddr_in6);
        return true;
    }
    return false;
}

// A non-blocking TCP connection to `address`, or -1 with `detail` set.
int connectTo(const std::string& address, std::uint16_t port, Clock::time_point deadline,
              std::string& detail) {
    const std::string where = address + " port " + std::to_string(port);
    sockaddr_storage socketAddress;
    socklen_t length = 0;
    if (!toSocketAddress(address, port, socketAddress, length)) {
        detail = address + " is no network address";
        return -1;
    }
    const int fd = ::socket(socketAddress.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        detail = "no socket for " + where + ": " + std::strerror(errno);
        return -1;
    }
    int error = 0;
    // A non-blocking connect usually fails with EINPROGRESS. The socket becoming writable signals
    // completion, and SO_ERROR then holds the connect's own result, 0 on success.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&socketAddress), length) != 0) {
        error = errno;
        if (error == EINPROGRESS) {
            if (waitFor(fd, POLLOUT, deadline)) {
                socklen_t size = sizeof error;
                getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
            } else {
                // If the socket is not writable by the deadline, that is reported as a time-out.
                error = ETIMEDOUT;
            }
        }
    }
    if (error == 0)
        return fd;
    if (error == ECONNREFUSED)
        detail = where + " refused the connection";
    else if (error == ETIMEDOUT)
        detail = "no answer from " + where;
    else
        detail = "could not connect to " + where + ": " + std::strerror(error);
    ::close(fd);
    return -1;
}

// How one SSL call ended.
struct Outcome {
    bool done = false;
    bool timedOut = false;
    int sslError = SSL_ERROR_NONE;
    int savedErrno = 0;
};

// Runs one SSL call until it completes, waiting on the socket as OpenSSL asks, until it
// fails or the deadline passes.
template <typename Call> Outcome drive(SSL* ssl, int fd, Clock::time_point deadline, Call call) {
    for (;;) {
        // errno is cleared before the call and saved right after it, so a syscall failure is
        // reported with the errno that this call set and not a stale one.
        errno = 0;
        const int done = call();
        const int savedErrno = errno;
        // The wrapped calls return a positive value on success; zero or less is passed to
        // SSL_get_error.
        if (done > 0)
            return {true, false, SSL_ERROR_NONE, 0};
        const int reason = SSL_get_error(ssl, done);
        short events = 0;
        if (reason == SSL_ERROR_WANT_READ)
            events = POLLIN;
        else if (reason == SSL_ERROR_WANT_WRITE)
            events = POLLOUT;
        else
            return {false, false, reason, savedErrno};
        // A timed-out outcome keeps the want-read or want-write reason but no errno.
        if (!waitFor(fd, events, deadline))
            return {false, true, reason, 0};
    }
}

struct SslDeleter {
    void operator()(SSL* ssl) const { SSL_free(ssl); }
};

bool isAddress(const std::string& host) {
    unsigned char buffer[sizeof(in6_addr)];
    return inet_pton(AF_INET, host.c_str(), buffer) == 1 ||
           inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

// The failure of a step that did not complete.
TlsExchangeResult stepFailed(const Outcome& outcome, const std::string& step,
                             const TlsExchangeRequest& request) {
    // Time-outs are reported without consulting OpenSSL's error queue.
    if (outcome.timedOut)
        return failed(Failure::Tls, step + " timed out");
    TlsFailure failure =
        describeTlsFailure(outcome.sslError, outcome.savedErrno, step, request.alpn);
    return failed(failure.failure, std::move(failure.detail));
}

} // namespace

OpenSslTlsExchange::OpenSslTlsExchange(Scheduler& scheduler)
    : postBack_(PostBack::create(scheduler)) {}

OpenSslTlsExchange::~OpenSslTlsExchange() {
    postBack_->close();
}

void OpenSslTlsExchange::exchange(TlsExchangeRequest request,
                                  std::function<void(TlsExchangeResult)> done) {
    // Made on the event loop's thread, before any exchange's thread needs it.
    std::call_once(contextMade_, [this] { context_ = std::make_shared<TlsClientContext>(); });
    try {
        // The thread takes its own shared copies of the post-back and the context, so it can keep
        // running after this object is destroyed.
        std::thread([postBack = postBack_, context = context_, request = std::move(request), done] {
            // Named, so that it can be told apart in a process's thread list.
            pthread_setname_np(pthread_self(), "korvane-tls");
            // run executes on this thread; only the finished result crosses to the event loop,
            // where done is called.
            postBack->post([done, result = run(*context, request)] { done(result); });
        }).detach();
    } catch (const std::system_error&) {
        // When no thread can be started, the failure still goes through the post-back, so done is
        // never called from inside exchange.
        postBack_->post([done] { done(failed(Failure::Connection, "no thread to spare")); });
    }
}

TlsExchangeResult OpenSslTlsExchange::run(const TlsClientContext& context,
                                          const TlsExchangeRequest& request) {
    const Deadlines deadlines(request);
    std::string detail = "no address to connect to";
    int connected = -1;
    std::string connectedAddress;
    // Addresses are tried in order, each with a fresh step deadline. detail keeps the last
    // failure's text, or the default one when the list is empty.
    for (const std::string& address : request.addresses) {
        connected = connectTo(address, request.port, deadlines.nextStep(), detail);
        if (connected >= 0) {
            connectedAddress = address;
            break;
        }
    }
    // Descriptor owns the socket from here, so every return below closes it; the BIO never does.
    const Descriptor socket(connected);
    if (socket.get() < 0)
        return failed(Failure::Connection, detail);
    // The request follows the handshake's last flight at once; waiting for its
    // acknowledgement (Nagle) would hold it back by the peer's delayed-ACK time.
    const int noDelay = 1;
    setsockopt(socket.get(), IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);

    // Errors left on this thread's queue would otherwise be read as this session's by
    // describeTlsFailure.
    ERR_clear_error();
    if (!context.get())
        return failed(Failure::Tls, "no TLS context could be made");
    std::unique_ptr<SSL, SslDeleter> ssl(SSL_new(context.get()));
    // The BIO is made only when SSL_new succeeded. Once it is handed to SSL_set_bio, the session
    // owns it and frees it.
    BIO* bio = ssl ? newNoSignalSocketBio(socket.get()) : nullptr;
    if (!bio)
        return failed(Failure::Tls, "no TLS session could be made");
    SSL_set_bio(ssl.get(), bio, bio);
    // The protocol list: one length byte, then the name.
    const std::string alpn = static_cast<char>(request.alpn.size()) + request.alpn;
    const bool address = isAddress(request.host);
    if (request.ignoreCertificateDates)
        X509_VERIFY_PARAM_set_flags(SSL_get0_param(ssl.get()), X509_V_FLAG_NO_CHECK_TIME);
    // SSL_set_alpn_protos returns 0 on success, while the host calls return 1. A literal address
    // sets the IP to verify, with no SNI; a name sets both the verified host and the SNI name.
    if (SSL_set_alpn_protos(ssl.get(), reinterpret_cast<const unsigned char*>(alpn.data()),
                            static_cast<unsigned>(alpn.size())) != 0 ||
        (address ? X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl.get()), request.host.c_str())
                 : SSL_set1_host(ssl.get(), request.host.c_str()) &&
                       SSL_set_tlsext_host_name(ssl.get(), request.host.c_str())) != 1) {
        ERR_clear_error();
        return failed(Failure::Tls, "the TLS session could not be set up for " + request.host);
    }

    const Outcome handshake = drive(ssl.get(), socket.get(), deadlines.nextStep(),
                                    [&] { return SSL_connect(ssl.get()); });
    if (!handshake.done) {
        // A failed handshake is first checked for a rejected certificate, which takes precedence
        // over the generic handshake wording. certificateDates marks the not-yet-valid and expired
        // cases.
        const long verdict = SSL_get_verify_result(ssl.get());
        if (verdict != X509_V_OK) {
            ERR_clear_error();
            TlsExchangeResult result =
                failed(Failure::Certificate, X509_verify_cert_error_string(verdict));
            result.certificateDates =
                verdict == X509_V_ERR_CERT_NOT_YET_VALID || verdict == X509_V_ERR_CERT_HAS_EXPIRED;
            return result;
        }
        return stepFailed(handshake, "the handshake", request);
    }
    const unsigned char* chosen = nullptr;
    unsigned chosenLength = 0;
    SSL_get0_alpn_selected(ssl.get(), &chosen, &chosenLength);
    // When no protocol was chosen, the pointer is null and is read as an empty string.
    if (std::string(reinterpret_cast<const char*>(chosen), chosen ? chosenLength : 0) !=
        request.alpn)
        return failed(Failure::Protocol, "the server did not agree to " + request.alpn);

    // Without partial writes, SSL_write reports success only once all is written.
    const Outcome sent = drive(ssl.get(), socket.get(), deadlines.nextStep(), [&] {
        return SSL_write(ssl.get(), request.message.data(),
                         static_cast<int>(request.message.size()));
    });
    if (!sent.done)
        return stepFailed(sent, "the request", request);

    TlsExchangeResult result;
    // One deadline covers the whole read loop, not each read.
    const auto readDeadline = deadlines.nextStep();
    std::vector<std::uint8_t> buffer(4096);
    // One byte past the limit tells an answer that is too long from one that fits.
    while (!request.answerComplete(result.answer) &&
           result.answer.size() <= request.maxAnswerBytes) {
        // The loop never asks for more than one byte past the limit. For example, with a limit of
        // 1000 and 998 bytes held, at most 3 are read, so the loop stops by 1001 bytes at most.
        const std::size_t wanted =
            std::min(buffer.size(), request.maxAnswerBytes + 1 - result.answer.size());
        std::size_t count = 0;
        const Outcome read = drive(ssl.get(), socket.get(), readDeadline, [&] {
            return SSL_read_ex(ssl.get(), buffer.data(), wanted, &count);
        });
        if (!read.done)
            return stepFailed(read, "the answer", request);
        result.answer.insert(result.answer.end(), buffer.begin(), buffer.begin() + count);
    }
    // One key of exportedBytes bytes is exported per context, in order, all under the same label.
    // The final 1 tells OpenSSL that a context is given.
    for (const auto& exporterContext : request.exporterContexts) {
        std::vector<std::uint8_t> key(request.exportedBytes);
        if (SSL_export_keying_material(ssl.get(), key.data(), key.size(),
                                       request.exporterLabel.data(), request.exporterLabel.size(),
                                       exporterContext.data(), exporterContext.size(), 1) != 1) {
            ERR_clear_error();
            return failed(Failure::Tls, "the TLS session gave no keys");
        }
        result.exportedKeys.push_back(std::move(key));
    }
    // A single SSL_shutdown sends close_notify without waiting for the server's. Its errors are
    // cleared and leave the result unchanged.
    SSL_shutdown(ssl.get());
    ERR_clear_error();
    result.connectedAddress = connectedAddress;
    return result;
}

} // namespace korvane
