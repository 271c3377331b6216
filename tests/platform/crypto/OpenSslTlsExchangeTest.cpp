#include "platform/crypto/OpenSslTlsExchange.h"
#include "platform/ThreadedPostQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace korvane {
namespace {

using namespace std::chrono_literals;
using Failure = TlsExchangeResult::Failure;

// A loopback TCP port that accepts connections (the kernel completes them) but never
// says a word; closed again when `listening` is false.
class SilentPort {
public:
    explicit SilentPort(bool listening) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        if (listening) {
            listen(fd_, 4);
        } else {
            close(fd_);
            fd_ = -1;
        }
    }
    ~SilentPort() {
        if (fd_ >= 0)
            close(fd_);
    }
    std::uint16_t port() const { return port_; }

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

TlsExchangeRequest requestTo(std::uint16_t port) {
    TlsExchangeRequest request;
    request.host = "localhost";
    request.port = port;
    request.alpn = "ntske/1";
    request.message = {0x80, 0, 0, 0};
    request.answerComplete = [](std::span<const std::uint8_t>) { return true; };
    request.maxAnswerBytes = 1024;
    request.stepTimeoutMs = 300;
    return request;
}

TEST(OpenSslTlsExchange, AClosedPortFailsToConnectAndASilentServerTimesOut) {
    const SilentPort closed(false);
    const TlsExchangeResult refused = OpenSslTlsExchange::run(requestTo(closed.port()));
    EXPECT_EQ(refused.failure, Failure::Connection);
    EXPECT_NE(refused.detail.find("Connection refused"), std::string::npos) << refused.detail;

    const SilentPort silent(true);
    const auto started = std::chrono::steady_clock::now();
    const TlsExchangeResult timedOut = OpenSslTlsExchange::run(requestTo(silent.port()));
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(timedOut.failure, Failure::Tls);
    EXPECT_EQ(timedOut.detail, "the handshake timed out");
    EXPECT_GE(took, 250ms);
    EXPECT_LT(took, 3s);
}

TEST(OpenSslTlsExchange, TheResultComesThroughTheEventLoop) {
    const SilentPort closed(false);
    ThreadedPostQueue loop;
    OpenSslTlsExchange tls(loop);
    std::optional<TlsExchangeResult> result;
    tls.exchange(requestTo(closed.port()), [&](TlsExchangeResult answer) { result = answer; });
    EXPECT_FALSE(result);
    ASSERT_TRUE(loop.runNext(10s));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->failure, Failure::Connection);
}

} // namespace
} // namespace korvane
