#include "NtsServerReply.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeClockSetter.h"
#include "platform/fake/FakeNameResolver.h"
#include "platform/fake/FakeSivCipher.h"
#include "platform/fake/FakeTlsExchange.h"
#include "platform/fake/FakeUdpNetwork.h"
#include "platform/fake/MemorySettingsStore.h"
#include "timesync/NtsKeRecords.h"
#include "timesync/SyncEngine.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

using test::Bytes;

class Listener : public SyncListener {
public:
    void syncLogLine(const std::string& line) override { lines.push_back(line); }
    void syncFailed(int) override { results.push_back("failed"); }
    void syncEndedWithoutResult() override { results.push_back("ended"); }
    void syncFinished() override { results.push_back("finished"); }

    std::vector<std::string> lines;
    std::vector<std::string> results;
};

Bytes keRecord(std::uint16_t type, const Bytes& body) {
    Bytes out(4 + body.size());
    out[0] = static_cast<std::uint8_t>(type >> 8 | 0x80);
    out[1] = static_cast<std::uint8_t>(type);
    out[3] = static_cast<std::uint8_t>(body.size());
    std::copy(body.begin(), body.end(), out.begin() + 4);
    return out;
}

class SyncEngineNtsTest : public testing::Test {
protected:
    SyncEngineNtsTest() {
        directory.SetChosenHost("nts://time.example.org");
        resolver.addHost("time.example.org", {"192.0.2.10"});
        resolver.addHost("ntp.example.org", {"192.0.2.20"});
    }

    void start() {
        listener = Listener();
        engine.Start();
        scheduler.runPending();
    }

    // The key exchange's answer: `cookies` cookies, optionally another NTP server.
    void keyExchange(int cookies = 8, const Bytes& extra = {}) {
        TlsExchangeResult result;
        Bytes& answer = result.answer;
        for (const Bytes& part : {keRecord(1, {0, 0}), keRecord(4, {0, 15})})
            answer.insert(answer.end(), part.begin(), part.end());
        for (int i = 0; i < cookies; ++i) {
            const Bytes cookie = keRecord(5, Bytes(40, static_cast<std::uint8_t>(++cookieCount)));
            answer.insert(answer.end(), cookie.begin(), cookie.end());
        }
        answer.insert(answer.end(), extra.begin(), extra.end());
        const Bytes end = keRecord(0, {});
        answer.insert(answer.end(), end.begin(), end.end());
        result.exportedKeys = {clientKey, serverKey};
        tls.answer(result);
        scheduler.runPending();
    }

    // The server's authenticated reply to the latest request, its clock 2 s ahead.
    Bytes reply(std::vector<Bytes> cookies = {Bytes(40, 0xF0)}) {
        const Bytes& request = network.connections().back()->sent.back();
        Bytes header(48, 0);
        header[0] = 0x24;
        header[1] = 1;
        std::copy(request.begin() + 40, request.begin() + 48, header.begin() + 24);
        const std::uint64_t seconds = 3'974'605'202; // 2025-12-13 09:00:02 UTC
        for (const int field : {32, 40})
            for (int i = 0; i < 4; ++i)
                header[field + i] = static_cast<std::uint8_t>(seconds >> (24 - 8 * i));
        return test::ntsServerReply(header, test::requestUniqueId(request), serverKey, cookies,
                                    cipher);
    }

    void deliver(const Bytes& bytes) {
        network.deliver(bytes);
        scheduler.runPending();
    }

    VirtualScheduler scheduler;
    FakeClock clock{scheduler, makeDate(2025, 12, 13, 9, 0, 0)};
    MemorySettingsStore store;
    Settings settings{store};
    TimeSync directory;
    FakeNameResolver resolver{scheduler};
    FakeUdpNetwork network{scheduler};
    FakeClockSetter setter{scheduler};
    FakeTlsExchange tls{scheduler};
    FakeSivCipher cipher;
    std::uint64_t nonce = 100;
    int cookieCount = 0;
    Bytes clientKey = Bytes(32, 0xA1);
    Bytes serverKey = Bytes(32, 0xB2);
    Listener listener;
    SyncEngine engine{{scheduler,
                       clock,
                       settings,
                       directory,
                       resolver,
                       network,
                       setter,
                       [this] { return ++nonce; },
                       {},
                       &tls,
                       &cipher},
                      kSyncRunFlags,
                      listener};
};

TEST_F(SyncEngineNtsTest, TheKeyExchangeAuthenticatesAndItsKeysProtectTheExchange) {
    start();
    ASSERT_EQ(tls.requests().size(), 1u);
    const TlsExchangeRequest& asked = tls.requests()[0];
    EXPECT_EQ(asked.host, "time.example.org");
    EXPECT_EQ(asked.port, 4460);
    EXPECT_EQ(asked.alpn, "ntske/1");
    EXPECT_EQ(asked.message, BuildKeRequest());
    EXPECT_EQ(asked.exporterLabel, "EXPORTER-network-time-security");
    EXPECT_EQ(asked.exporterContexts, (std::vector<Bytes>{{0, 0, 0, 15, 0}, {0, 0, 0, 15, 1}}));
    EXPECT_EQ(asked.exportedBytes, 32u);
    EXPECT_GT(asked.stepTimeoutMs, 0);
    EXPECT_TRUE(network.connections().empty());

    keyExchange(8, keRecord(6, {'n', 't', 'p', '.', 'e', 'x', 'a', 'm', 'p', 'l', 'e', '.', 'o',
                                'r', 'g'}));
    EXPECT_EQ(listener.lines,
              (std::vector<std::string>{
                  "Connecting to:  nts://time.example.org",
                  "Authenticated with NTS (AES-SIV-CMAC-256), certificate for time.example.org"}));
    ASSERT_EQ(network.connections().size(), 1u);
    EXPECT_EQ(network.connections()[0]->peer, (UdpEndpoint{"192.0.2.20", 123}));

    deliver(reply());
    EXPECT_EQ(listener.results, std::vector<std::string>{"finished"});
    EXPECT_EQ(listener.lines.back(), "Difference/adjustment to computer's clock: +2.000 secs");
    EXPECT_EQ(setter.targets().size(), 1u);
}

TEST_F(SyncEngineNtsTest, LaterAttemptsUseTheKeptCookiesUntilNoneIsLeft) {
    start();
    keyExchange(1);
    deliver(reply({Bytes(40, 0xF1)}));
    const Bytes first = network.connections()[0]->sent[0];
    EXPECT_EQ(Bytes(first.begin() + 88, first.begin() + 92), Bytes(4, 1)) << "the KE's cookie";
    start();
    EXPECT_EQ(tls.requests().size(), 1u);
    const Bytes second = network.connections()[1]->sent[0];
    EXPECT_EQ(Bytes(second.begin() + 88, second.begin() + 92), Bytes(4, 0xF1)) << "the reply's";
    EXPECT_NE(test::requestUniqueId(second), test::requestUniqueId(first));
    scheduler.advance(5000); // no reply: its cookie is spent, none is left
    start();
    EXPECT_EQ(tls.requests().size(), 2u);
}

TEST_F(SyncEngineNtsTest, ANakAsksForOneNewKeyExchange) {
    start();
    keyExchange();
    Bytes nak(network.connections()[0]->sent[0].begin(),
              network.connections()[0]->sent[0].begin() + 48 + 36);
    nak[0] = 0x24;
    nak[1] = 0;
    std::copy_n("NTSN", 4, nak.begin() + 12);
    deliver(nak);
    EXPECT_EQ(listener.lines.back(), "The server asked for a new NTS key exchange");
    EXPECT_EQ(tls.requests().size(), 2u);
    keyExchange();
    Bytes again(network.connections()[1]->sent[0].begin(),
                network.connections()[1]->sent[0].begin() + 48 + 36);
    std::copy(nak.begin(), nak.begin() + 48, again.begin());
    deliver(again);
    EXPECT_EQ(listener.lines.back(), "NTS error (authentication): rejected the reply: the server "
                                     "asked for a new key exchange");
    EXPECT_EQ(listener.results, std::vector<std::string>{"ended"});
    EXPECT_EQ(tls.requests().size(), 2u);
}

TEST_F(SyncEngineNtsTest, EveryFailingStepIsNamedAndTheClockIsLeftAlone) {
    const auto tampered = [this] {
        Bytes bytes = reply();
        bytes[41] ^= 1;
        return bytes;
    };
    const auto replayed = [this] {
        const Bytes old = reply();
        start();
        return old;
    };
    struct Case {
        TlsExchangeResult::Failure failure;
        std::function<Bytes()> reply; // once the key exchange succeeded
        const char* line;
    };
    const Case cases[] = {
        {TlsExchangeResult::Failure::Connection, {}, "NTS error (TLS): refused"},
        {TlsExchangeResult::Failure::Tls, {}, "NTS error (TLS): refused"},
        {TlsExchangeResult::Failure::Certificate, {}, "NTS error (certificate): refused"},
        {TlsExchangeResult::Failure::Protocol, {}, "NTS error (key exchange): refused"},
        {TlsExchangeResult::Failure::None, tampered,
         "NTS error (authentication): rejected the reply: its NTS Authenticator does not verify"},
        {TlsExchangeResult::Failure::None, replayed,
         "NTS error (authentication): rejected the reply: its Unique Identifier does not match "
         "the request"},
    };
    for (const Case& c : cases) {
        start();
        if (c.failure != TlsExchangeResult::Failure::None) {
            TlsExchangeResult result;
            result.failure = c.failure;
            result.detail = "refused";
            tls.answer(result);
            scheduler.runPending();
        } else {
            if (tls.waiting())
                keyExchange();
            deliver(c.reply());
        }
        EXPECT_EQ(listener.lines.back(), c.line);
        EXPECT_EQ(listener.results, std::vector<std::string>{"ended"}) << c.line;
    }
    directory.SetChosenHost("nts://other.example.org");
    start();
    keyExchange(0);
    EXPECT_EQ(listener.lines.back(), "NTS error (key exchange): the server gave no cookies");
    EXPECT_TRUE(setter.targets().empty());
}

TEST_F(SyncEngineNtsTest, WithoutTlsOrCipherAnNtsServerIsRefused) {
    Listener alone;
    SyncEngine plain({scheduler,
                      clock,
                      settings,
                      directory,
                      resolver,
                      network,
                      setter,
                      [this] { return ++nonce; },
                      {}},
                     kSyncRunFlags, alone);
    plain.Start();
    scheduler.runPending();
    EXPECT_EQ(alone.lines.back(), "NTS error (TLS): not available in this program");
    EXPECT_TRUE(network.connections().empty());
}

} // namespace
} // namespace korvane
