/*
 * Tests OpenSslTlsExchange, which connects to one of a request's addresses, does a TLS handshake
 * offering an ALPN protocol, sends a message, reads an answer and exports keying material. Any
 * failure is reported as a category plus a sentence. SilentPort gives loopback ports that either
 * refuse connections or accept them and never speak, covering the connect and timeout paths, and
 * requestTo builds the shared request. The OpenSslTlsPeers fixture makes a self-signed localhost
 * certificate once per suite, points SSL_CERT_FILE at it for each test, and runs a scripted peer
 * process that goes wrong at a chosen step. Results come either from the static run or, through
 * exchange, as a callback run by an event loop.
 */
#include "platform/crypto/OpenSslTlsExchange.h"
#include "platform/ScriptedPeer.h"
#include "platform/ThreadedPostQueue.h"
#include "platform/crypto/TestCertificate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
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
    // Binding to port zero lets the kernel choose a free port, which getsockname reads back. When
    // not listening, the socket is closed at once so that a later connect to that port is refused.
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

// answerComplete always returns true, so the answer counts as whole after any bytes. The answer is
// capped at 1024 bytes and each step gets 300 ms. The peer fixture widens the timeout and
// completion rule.
TlsExchangeRequest requestTo(std::uint16_t port) {
    TlsExchangeRequest request;
    request.host = "localhost";
    request.addresses = {"127.0.0.1"};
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
    const TlsClientContext context;
    // A refused connection names the address and port tried in its detail.
    const TlsExchangeResult refused = OpenSslTlsExchange::run(context, requestTo(closed.port()));
    EXPECT_EQ(refused.failure, Failure::Connection);
    EXPECT_EQ(refused.detail,
              "127.0.0.1 port " + std::to_string(closed.port()) + " refused the connection");

    const SilentPort silent(true);
    const auto started = std::chrono::steady_clock::now();
    const TlsExchangeResult timedOut = OpenSslTlsExchange::run(context, requestTo(silent.port()));
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(timedOut.failure, Failure::Tls);
    EXPECT_EQ(timedOut.detail, "the handshake timed out");
    // The handshake gives up after about the 300 ms step timeout. The 250 ms floor leaves room for
    // timer slack, and the 3 s ceiling shows the wait is bounded by that timeout.
    EXPECT_GE(took, 250ms);
    EXPECT_LT(took, 3s);
}

TEST(OpenSslTlsExchange, TheResultComesThroughTheEventLoop) {
    const SilentPort closed(false);
    ThreadedPostQueue loop;
    OpenSslTlsExchange tls(loop);
    std::optional<TlsExchangeResult> result;
    // exchange returns before any result exists. The callback runs only when the loop runs the
    // posted work, which must happen within 10 s.
    tls.exchange(requestTo(closed.port()), [&](TlsExchangeResult answer) { result = answer; });
    EXPECT_FALSE(result);
    ASSERT_TRUE(loop.runNext(10s));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->failure, Failure::Connection);
}

// Peers of their own process that go wrong at each step, with a certificate for
// "localhost" that the exchange trusts (SSL_CERT_FILE).
class OpenSslTlsPeers : public testing::Test {
protected:
    // The certificate is made once for the whole suite. If the openssl command fails or is absent,
    // folder_ is dropped and each test of the fixture skips in SetUp.
    static void SetUpTestSuite() {
        folder_ = std::make_unique<test::TempFolder>();
        const std::string made =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes "
            "-keyout " +
            key() + " -out " + certificate() +
            " -days 2 -subj /CN=localhost -addext subjectAltName=DNS:localhost 2>/dev/null";
        if (std::system(made.c_str()) != 0)
            folder_.reset();
    }
    static void TearDownTestSuite() { folder_.reset(); }
    void SetUp() override {
        if (!folder_)
            GTEST_SKIP() << "needs the openssl command";
        // The value is overwritten so the exchange trusts this certificate. TearDown unsets it so
        // that later tests start without it.
        setenv("SSL_CERT_FILE", certificate().c_str(), 1);
    }
    void TearDown() override { unsetenv("SSL_CERT_FILE"); }

    static std::string certificate() { return (folder_->path() / "cert.pem").string(); }
    static std::string key() { return (folder_->path() / "key.pem").string(); }

    // The exchange with a peer in `mode`; the answer is whole at 10 bytes.
    static TlsExchangeResult exchangeWith(const std::string& mode,
                                          const std::vector<std::string>& arguments,
                                          std::vector<std::string> addresses = {"127.0.0.1"},
                                          bool ignoreCertificateDates = false) {
        // A zero port fails the check, labelled with the mode, and the exchange then runs against
        // that port anyway.
        const test::ScriptedPeer peer(KORVANE_E2E_DIR "/nts_peer.py", mode, arguments);
        EXPECT_NE(peer.port(), 0) << mode;
        TlsExchangeRequest request = requestTo(peer.port());
        request.addresses = std::move(addresses);
        request.ignoreCertificateDates = ignoreCertificateDates;
        request.stepTimeoutMs = 5000;
        request.answerComplete = [](std::span<const std::uint8_t> bytes) {
            return bytes.size() >= 10;
        };
        request.exporterLabel = "EXPORTER-test";
        // Two contexts under one label ask for two 32-byte keys. The address test below checks
        // that the two keys differ.
        request.exporterContexts = {{0}, {1}};
        request.exportedBytes = 32;
        // Made after the test chose its trust store.
        const TlsClientContext context;
        return OpenSslTlsExchange::run(context, request);
    }

private:
    static std::unique_ptr<test::TempFolder> folder_;
};

std::unique_ptr<test::TempFolder> OpenSslTlsPeers::folder_;

TEST_F(OpenSslTlsPeers, EveryWayAServerFailsIsToldInWordsAndNeverEndsTheProcess) {
    struct Case {
        std::string mode;
        std::vector<std::string> arguments;
        Failure failure;
        std::string detail;
    };
    // Each mode makes the peer fail at a different stage of the exchange. For "alert", the third
    // argument is the alert code the peer sends, and its meaning appears in the expected detail.
    // Note that code 120 is reported as a protocol failure and code 40 as a TLS failure.
    const Case cases[] = {
        // OpenSSL's alert then meets a reset connection: SIGPIPE, unless sends suppress it.
        {"close", {}, Failure::Tls, "the server closed the connection during the handshake"},
        {"plain", {}, Failure::Tls, "the server does not answer in TLS"},
        {"tls12", {certificate(), key()}, Failure::Tls, "the server does not offer TLS 1.3"},
        {"alert",
         {certificate(), key(), "120"},
         Failure::Protocol,
         "the server did not agree to ntske/1"},
        {"alert",
         {certificate(), key(), "40"},
         Failure::Tls,
         "the server ended the handshake with the alert \"handshake failure\""},
        {"tls",
         {certificate(), key(), "-"},
         Failure::Protocol,
         "the server did not agree to ntske/1"},
        {"answer",
         {certificate(), key(), "close"},
         Failure::Tls,
         "the server closed the connection during the answer"},
        {"answer",
         {certificate(), key(), "forge"},
         Failure::Tls,
         "a record failed its integrity check during the answer"},
    };
    // Every case runs in this one process. Reaching the end of the loop shows that no failing
    // server ended the process.
    for (const Case& c : cases) {
        const TlsExchangeResult result = exchangeWith(c.mode, c.arguments);
        EXPECT_EQ(result.failure, c.failure) << c.detail;
        EXPECT_EQ(result.detail, c.detail);
    }
}

TEST_F(OpenSslTlsPeers, TheAnswerStopsOneBytePastItsLimit) {
    // The peer floods more bytes than maxAnswerBytes allows. Reading stops at 1024 + 1 = 1025
    // bytes, and this is still reported as no failure.
    const TlsExchangeResult result = exchangeWith("answer", {certificate(), key(), "flood"});
    EXPECT_EQ(result.failure, Failure::None) << result.detail;
    EXPECT_EQ(result.answer.size(), 1025u);
}

TEST_F(OpenSslTlsPeers, TheExchangeTellsWhichAddressTookTheConnection) {
    const TlsExchangeResult result =
        exchangeWith("answer", {certificate(), key(), "whole"}, {"127.0.0.2", "127.0.0.1"});
    EXPECT_EQ(result.failure, Failure::None) << result.detail;
    EXPECT_EQ(result.connectedAddress, "127.0.0.1");
    EXPECT_EQ(result.answer, (std::vector<std::uint8_t>{0x80, 1, 0, 2, 0, 0, 0x80, 0, 0, 0}));
    ASSERT_EQ(result.exportedKeys.size(), 2u);
    EXPECT_NE(result.exportedKeys[0], result.exportedKeys[1]);
}

// The certificates' dates, and only they, may be set aside; each is looked up in a
// hashed folder (SSL_CERT_DIR), as the system's trust store is, without SSL_CERT_FILE.
TEST_F(OpenSslTlsPeers, ACertificatesDatesAloneCanBeSetAside) {
    // The validity windows are offsets from now in seconds. "valid" runs from yesterday to
    // tomorrow, "not-yet-valid" starts tomorrow and "expired" ended yesterday. "elsewhere" names
    // another host, so setting its dates aside must still leave the name check failing.
    constexpr long kDay = 86'400;
    struct Case {
        const char* name;
        const char* host;
        long from;
        long to;
        bool ignoreDates;
        Failure failure;
        const char* detail;
        // Expected to be true only where the failure comes from the dates themselves, not from the
        // name.
        bool certificateDates;
    };
    const Case cases[] = {
        {"valid", "localhost", -kDay, kDay, false, Failure::None, "", false},
        {"not-yet-valid", "localhost", kDay, 2 * kDay, false, Failure::Certificate,
         "certificate is not yet valid", true},
        {"not-yet-valid", "localhost", kDay, 2 * kDay, true, Failure::None, "", false},
        {"expired", "localhost", -2 * kDay, -kDay, false, Failure::Certificate,
         "certificate has expired", true},
        {"expired", "localhost", -2 * kDay, -kDay, true, Failure::None, "", false},
        {"elsewhere", "time.example.org", kDay, 2 * kDay, true, Failure::Certificate,
         "hostname mismatch", false},
    };
    const test::TempFolder trusted;
    for (const Case& c : cases) {
        // Cases that share a name write over the same files with the same dates, so the later
        // certificate is the one both runs use.
        const std::string certificate = (trusted.path() / c.name).string() + ".pem";
        const std::string key = (trusted.path() / c.name).string() + ".key";
        ASSERT_TRUE(test::writeCertificate(certificate, key, c.name, c.host, c.from, c.to));
    }
    // openssl rehash creates the hash-named links that lookups in a certificate folder go through.
    // Without them, SSL_CERT_DIR would find nothing.
    const std::string rehash = "openssl rehash " + trusted.path().string() + " 2>/dev/null";
    ASSERT_EQ(std::system(rehash.c_str()), 0);
    // The certificate file set by SetUp is removed so that trust comes only from this folder.
    unsetenv("SSL_CERT_FILE");
    setenv("SSL_CERT_DIR", trusted.path().c_str(), 1);
    for (const Case& c : cases) {
        const std::string stem = (trusted.path() / c.name).string();
        const TlsExchangeResult result = exchangeWith(
            "answer", {stem + ".pem", stem + ".key", "whole"}, {"127.0.0.1"}, c.ignoreDates);
        EXPECT_EQ(result.failure, c.failure) << c.name << " " << result.detail;
        EXPECT_EQ(result.detail, c.detail) << c.name;
        EXPECT_EQ(result.certificateDates, c.certificateDates) << c.name;
    }
    // TearDown clears only SSL_CERT_FILE, so this test clears its own variable.
    unsetenv("SSL_CERT_DIR");
}

} // namespace
} // namespace korvane
