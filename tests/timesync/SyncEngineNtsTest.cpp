/*
 * Tests the engine's Network Time Security path against the rig's fake TLS, resolver, network and
 * scheduler. A run first asks for a TLS key exchange with the chosen host. It then sends an
 * authenticated NTP request to the server the exchange names, or else to the address the exchange
 * itself used. Each test starts the engine, answers or fails the exchange, delivers datagrams and
 * advances the fake clock, then checks the listener's lines and ends, the recorded TLS requests
 * and the clock setter's targets. The fixture keeps one engine across starts so cookies carry
 * over, and `freshEngine` replaces it where a case must begin without them.
 */
#include "timesync/NtsKeRecords.h"
#include "timesync/SyncEngine.h"
#include "timesync/SyncRig.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

using test::Bytes;
using test::keRecord;

class SyncEngineNtsTest : public testing::Test, protected test::SyncRig {
protected:
    SyncEngineNtsTest() {
        directory.SetChosenHost("nts://time.example.org");
        resolver.addHost("time.example.org", {"192.0.2.10"});
        resolver.addHost("ntp.example.org.", {"192.0.2.20"});
    }

    // Resetting the listener keeps each attempt's lines and ends apart, and `runPending` runs what
    // the start queued, so the key exchange request can be checked at once.
    void start() {
        listener = test::RecordingListener();
        engine->start();
        scheduler.runPending();
    }

    // An engine without the keys and cookies of earlier runs.
    std::unique_ptr<SyncEngine> freshEngine() {
        return std::make_unique<SyncEngine>(engineServices(), kSyncRunFlags, listener);
    }

    test::RecordingListener listener;
    // `listener` is declared above, so it is constructed before this engine is built with it.
    std::unique_ptr<SyncEngine> engine = freshEngine();
};

// A key exchange record of type 6 names the NTP server; the engine must resolve this name and send
// its requests there.
const Bytes kServerRecord =
    keRecord(6, {'n', 't', 'p', '.', 'e', 'x', 'a', 'm', 'p', 'l', 'e', '.', 'o', 'r', 'g'});

std::vector<std::string> lastLines(const std::vector<std::string>& lines, std::size_t count) {
    return {lines.end() - static_cast<long>(std::min(count, lines.size())), lines.end()};
}

TEST_F(SyncEngineNtsTest, TheKeyExchangeAuthenticatesAndItsKeysProtectTheExchange) {
    start();
    ASSERT_EQ(tls.requests().size(), 1u);
    const TlsExchangeRequest& asked = tls.requests()[0];
    EXPECT_EQ(asked.host, "time.example.org");
    EXPECT_EQ(asked.addresses, std::vector<std::string>{"192.0.2.10"});
    EXPECT_EQ(asked.port, 4460);
    EXPECT_EQ(asked.alpn, "ntske/1");
    EXPECT_EQ(asked.message, buildKeRequest());
    EXPECT_EQ(asked.exporterLabel, "EXPORTER-network-time-security");
    // The two contexts differ only in their last byte, 0 and 1, one per key direction; 15 goes
    // with the AES-SIV-CMAC-256 the exchange reports.
    EXPECT_EQ(asked.exporterContexts, (std::vector<Bytes>{{0, 0, 0, 15, 0}, {0, 0, 0, 15, 1}}));
    EXPECT_EQ(asked.exportedBytes, 32u);
    EXPECT_GT(asked.stepTimeoutMs, 0);
    // No UDP socket opens before the key exchange ends.
    EXPECT_TRUE(network.connections().empty());

    // The first argument is the number of cookies the exchange hands over.
    keyExchange(8, kServerRecord);
    EXPECT_EQ(listener.lines, (std::vector<std::string>{
                                  "Connecting to:  nts://time.example.org",
                                  "Key exchange with time.example.org done (AES-SIV-CMAC-256)"}));
    // The name the key exchange gives is fully qualified: no search domain is tried.
    EXPECT_EQ(resolver.lookups(),
              (std::vector<std::string>{"time.example.org", "ntp.example.org."}));
    ASSERT_EQ(network.connections().size(), 1u);
    // No port record was given, so the request goes to port 123.
    EXPECT_EQ(network.connections()[0]->peer, (UdpEndpoint{"192.0.2.20", 123}));

    deliver(ntsReply());
    EXPECT_EQ(listener.ends(), std::vector<std::string>{"finished"});
    EXPECT_EQ(listener.lines[2], "Reply authenticated with NTS");
    EXPECT_EQ(lastLines(listener.lines, 2),
              (std::vector<std::string>{
                  "One server was asked, so its time was not checked against others.",
                  "Difference/adjustment to computer's clock: +2.000 secs"}));
    // This fixture runs with sync flags, so the measured offset becomes exactly one clock target.
    EXPECT_EQ(setter.targets().size(), 1u);
}

TEST_F(SyncEngineNtsTest, WithoutAServerRecordTheRequestGoesWhereTheKeyExchangeWent) {
    resolver.addHost("time.example.org", {"192.0.2.66", "192.0.2.10"});
    start();
    EXPECT_EQ(tls.requests()[0].addresses, (std::vector<std::string>{"192.0.2.66", "192.0.2.10"}));
    // The third argument is the address the exchange succeeded on, and the type 7 record sets the
    // port: 0x2B * 256 + 0x73 = 11123.
    keyExchange(8, keRecord(7, {0x2B, 0x73}), "192.0.2.10"); // the first address is dead
    ASSERT_EQ(network.connections().size(), 1u);
    EXPECT_EQ(network.connections()[0]->peer, (UdpEndpoint{"192.0.2.10", 11123}));
    // Without a server record no second lookup is made.
    EXPECT_EQ(resolver.lookups(), std::vector<std::string>{"time.example.org"});
    deliver(ntsReply());
    EXPECT_EQ(listener.ends(), std::vector<std::string>{"finished"});
    start(); // a later attempt with the kept cookies goes there too
    EXPECT_EQ(network.connections()[1]->peer, (UdpEndpoint{"192.0.2.10", 11123}));
}

TEST_F(SyncEngineNtsTest, LaterAttemptsUseTheKeptCookiesUntilNoneIsLeft) {
    start();
    keyExchange(1);
    // The reply hands back one new 40-byte cookie filled with 0xF1.
    deliver(ntsReply(2.0, {Bytes(40, 0xF1)}));
    const Bytes first = network.connections()[0]->sent[0];
    // Bytes 88 to 91 fall inside the sent cookie, so they tell which cookie was used.
    EXPECT_EQ(Bytes(first.begin() + 88, first.begin() + 92), Bytes(4, 1)) << "the KE's cookie";
    start();
    // The kept cookie spared a second key exchange.
    EXPECT_EQ(tls.requests().size(), 1u);
    const Bytes second = network.connections()[1]->sent[0];
    EXPECT_EQ(Bytes(second.begin() + 88, second.begin() + 92), Bytes(4, 0xF1)) << "the reply's";
    // Each request carries its own Unique Identifier, even when it reuses the same exchange's
    // keys.
    EXPECT_NE(test::requestUniqueId(second), test::requestUniqueId(first));
    scheduler.advance(5000); // no reply: its cookie is spent, none is left
    start();
    EXPECT_EQ(tls.requests().size(), 2u);
}

// Each case sends one of four forged datagrams twice, and then the real reply; the attempt must
// stay open, log one line for the forgeries and then finish.
TEST_F(SyncEngineNtsTest, DatagramsThatDoNotAuthenticateAreIgnoredUntilTheAuthenticReply) {
    const auto header = [this] {
        Bytes bytes = ntsReply();
        // Cut to the bare 48-byte header, dropping the NTS extensions.
        bytes.resize(48);
        return bytes;
    };
    const auto tampered = [this] {
        Bytes bytes = ntsReply();
        // Flips one bit inside the 48-byte header, which the authentication covers.
        bytes[41] ^= 1;
        return bytes;
    };
    const auto otherId = [this] {
        Bytes bytes = ntsReply();
        bytes[60] ^= 1; // inside the Unique Identifier
        return bytes;
    };
    const auto foreignNak = [this] {
        // A NAK built for the real request, then given another Unique Identifier.
        Bytes bytes = nak(lastRequest());
        bytes[60] ^= 1;
        return bytes;
    };
    struct Case {
        const char* what;
        std::function<Bytes()> forge;
    };
    const Case cases[] = {
        {"a plain 48-byte reply", header},
        {"a changed byte", tampered},
        {"another Unique Identifier", otherId},
        {"a NAK for another request", foreignNak},
    };
    for (const Case& c : cases) {
        start();
        // Only a pending exchange needs an answer; later passes run on kept cookies.
        if (tls.waiting())
            keyExchange();
        // 20 ms here plus 50 ms below gives the 70 ms response time checked further down.
        scheduler.advance(20);
        deliver(c.forge());
        deliver(c.forge()); // a flood logs one line
        EXPECT_TRUE(listener.ends().empty()) << c.what;
        EXPECT_EQ(listener.lines.back(), "Ignored a reply that does not authenticate") << c.what;
        scheduler.advance(50);
        deliver(ntsReply());
        EXPECT_EQ(listener.ends(), std::vector<std::string>{"finished"}) << c.what;
        // The two forgeries of one attempt gave a single line.
        EXPECT_EQ(std::count(listener.lines.begin(), listener.lines.end(),
                             "Ignored a reply that does not authenticate"),
                  1)
            << c.what;
        EXPECT_EQ(lastLines(listener.lines, 6)[0], "Reply authenticated with NTS") << c.what;
        EXPECT_EQ(lastLines(listener.lines, 5)[0], "Response received in: 70 msecs (0.070 secs)")
            << c.what;
    }
    // All four passes shared the first key exchange.
    EXPECT_EQ(tls.requests().size(), 1u);
}

TEST_F(SyncEngineNtsTest, ANakForTheRequestAsksForOneNewKeyExchange) {
    start();
    keyExchange();
    deliver(nak(lastRequest()));
    EXPECT_EQ(listener.lines.back(), "The server asked for a new NTS key exchange");
    // One NAK leads to exactly one new exchange.
    EXPECT_EQ(tls.requests().size(), 2u);
    keyExchange();
    deliver(nak(lastRequest()));
    EXPECT_EQ(listener.lines.back(),
              "NTS error (authentication): the server asked for a new key exchange again");
    EXPECT_EQ(listener.ends(), std::vector<std::string>{"ended"});
    // A second NAK ends the attempt without a third exchange.
    EXPECT_EQ(tls.requests().size(), 2u);
}

// Each case fails at a different step; the last lines name that step, and the end tells whether a
// retry delay and port are given.
TEST_F(SyncEngineNtsTest, EveryFailingStepIsNamedAndTheClockIsLeftAlone) {
    using Failure = TlsExchangeResult::Failure;
    const std::string done = "Key exchange with time.example.org done (AES-SIV-CMAC-256)";
    struct Case {
        const char* server;
        std::function<void()> act;
        std::vector<std::string> lastLines;
        const char* result;
    };
    const Case cases[] = {
        {"nts://nowhere.example.org",
         [] {},
         {"NTS error (name lookup): no address found for nowhere.example.org"},
         "failed 10 (TCP port 4460)"},
        {"nts://time.example.org",
         [this] { failKeyExchange(Failure::Connection, "192.0.2.10 port 4460 refused it"); },
         {"NTS error (connection): 192.0.2.10 port 4460 refused it"},
         "failed 10 (TCP port 4460)"},
        {"nts://time.example.org",
         [this] { failKeyExchange(Failure::Tls, "it closed"); },
         {"NTS error (TLS): it closed"},
         "ended"},
        {"nts://time.example.org",
         [this] { failKeyExchange(Failure::Certificate, "hostname mismatch"); },
         {"NTS error (certificate): hostname mismatch"},
         "failed 0 (TCP port 4460)"},
        {"nts://time.example.org",
         [this] { failKeyExchange(Failure::Protocol, "the server did not agree to ntske/1"); },
         {"NTS error (key exchange): the server did not agree to ntske/1"},
         "ended"},
        {"nts://time.example.org",
         [this] { keyExchange(0); },
         {"NTS error (key exchange): the server gave no cookies"},
         "ended"},
        {"nts://time.example.org",
         [this] {
             // The server record names a host the resolver does not know.
             keyExchange(8, keRecord(6, {'g', 'o', 'n', 'e'}));
         },
         {done, "NTS error (name lookup): no address found for gone"},
         "failed 10 (UDP port 123)"},
        {"nts://time.example.org",
         [this] {
             // Port record 0xFFFF gives port 65535, and the send then fails with error 111.
             keyExchange(8, keRecord(7, {0xFF, 0xFF}));
             network.deliverError({111, "Connection refused"});
             scheduler.runPending();
         },
         {done, "NTS error (NTP): the request to 192.0.2.10:65535 failed: Connection refused"},
         "ended"},
        {"nts://time.example.org",
         [this] {
             keyExchange();
             // No reply comes within the 5-second reply limit.
             scheduler.advance(5000);
         },
         {done, "NTS error (NTP): no reply from 192.0.2.10:123 within 5 seconds"},
         "failed 10 (UDP port 123)"},
    };
    for (const Case& c : cases) {
        directory.SetChosenHost(c.server);
        // A fresh engine keeps each case free of the previous case's keys and cookies.
        engine = freshEngine();
        start();
        c.act();
        EXPECT_EQ(lastLines(listener.lines, c.lastLines.size()), c.lastLines);
        EXPECT_EQ(listener.ends(), std::vector<std::string>{c.result}) << c.lastLines.back();
    }
    // No failing case reached the clock.
    EXPECT_TRUE(setter.targets().empty());
}

TEST_F(SyncEngineNtsTest, TheWholeRunEndsFifteenSecondsAfterItsStartNamingTheStepThatRanOut) {
    struct Case {
        const char* what;
        int lookupMs;              // how long the name server takes
        std::function<void()> act; // within the run's first 15 s
        std::string line;
        const char* port;
    };
    const Case cases[] = {
        {"a key exchange without an answer", 0, [] {},
         "NTS error (key exchange): time ran out (15 seconds) while exchanging keys with "
         "time.example.org",
         "TCP port 4460"},
        {"a NAK, and the second exchange's request unanswered", 0,
         [this] {
             // 4 + 4 + 4 s brings the second exchange to 12 s, so its request's 5-second reply
             // limit would fall after the 15-second run limit, and the run limit fires first.
             scheduler.advance(4000);
             keyExchange();
             scheduler.advance(4000);
             deliver(nak(lastRequest()));
             scheduler.advance(4000);
             keyExchange();
         },
         "NTS error (NTP): time ran out (15 seconds) while waiting for the reply from "
         "192.0.2.10:123",
         "UDP port 123"},
        {"a name lookup that takes 20 s", 20'000, [] {},
         "NTS error (name lookup): time ran out (15 seconds) while looking up time.example.org",
         "TCP port 4460"},
    };
    for (const Case& c : cases) {
        if (c.lookupMs)
            resolver.delay("time.example.org", c.lookupMs);
        engine = freshEngine();
        const auto began = scheduler.now();
        start();
        c.act();
        // Advances to 1 ms before 15 s after the start; with `began` at 0 and 12 000 ms already
        // spent in `act`, this advances 2 999 ms.
        scheduler.advance(began + 15'000 - scheduler.now() - 1);
        EXPECT_TRUE(listener.ends().empty()) << c.what;
        // The last millisecond ends the run at exactly 15 s.
        scheduler.advance(1);
        const std::vector<std::string> failed{"failed 10 (" + std::string(c.port) + ")"};
        EXPECT_EQ(listener.ends(), failed) << c.what;
        EXPECT_EQ(listener.lines.back(), c.line);
        // What was still on its way is dropped when it comes.
        while (tls.waiting())
            keyExchange();
        scheduler.advance(20'000);
        EXPECT_EQ(listener.ends(), failed) << c.what;
        EXPECT_EQ(listener.lines.back(), c.line) << c.what;
    }
    // The TLS step's own total limit lies just above the run's 15 seconds.
    EXPECT_GT(tls.requests()[0].totalTimeoutMs, 15'000);
    EXPECT_LE(tls.requests()[0].totalTimeoutMs, 16'000);
    EXPECT_TRUE(setter.targets().empty());
}

TEST_F(SyncEngineNtsTest, WithoutTlsOrCipherAnNtsServerIsRefused) {
    test::RecordingListener alone;
    // Built with `false`, so the engine's services have no TLS to offer.
    SyncEngine plain(engineServices(false), kSyncRunFlags, alone);
    plain.start();
    scheduler.runPending();
    EXPECT_EQ(alone.lines.back(), "NTS error (TLS): not available in this program");
    EXPECT_EQ(alone.ends(), std::vector<std::string>{"ended"});
    EXPECT_TRUE(network.connections().empty());
}

} // namespace
} // namespace korvane
