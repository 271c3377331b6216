#pragma once
// The outside of a synchronisation in virtual time, for the tests of the engine and the
// window: the clock, the settings, a directory of two servers, the fake name server,
// network, clock setter, key exchange and cipher, and what a server sends back.

#include "NtsServerReply.h"
#include "SntpServerPacket.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeClockSetter.h"
#include "platform/fake/FakeNameResolver.h"
#include "platform/fake/FakeSivCipher.h"
#include "platform/fake/FakeTlsExchange.h"
#include "platform/fake/FakeUdpNetwork.h"
#include "platform/fake/MemorySettingsStore.h"
#include "timesync/KissMemory.h"
#include "timesync/SyncEngine.h"
#include "timesync/SyncLogText.h"
#include "timesync/TimeSyncExec.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace korvane::test {

// A function, not a constant: the date helpers are not ready before main.
inline DateValue startUtc() {
    return makeDate(2026, 12, 13, 9, 0, 0);
}

// A small directory, so the run's tests do not hang on the built-in one's size or order.
inline constexpr std::string_view kDirectory =
    "1;-1;Germany;;;ptbtime1.ptb.de;1;PTB, Braunschweig\n"
    "1;-1;United States;(All States);;time.nist.gov;1;NIST, Boulder\n";
inline constexpr int kChosenPosition = 1;

// A key-exchange record with its critical bit set.
inline Bytes keRecord(std::uint16_t type, const Bytes& body) {
    Bytes out{static_cast<std::uint8_t>(type >> 8 | 0x80), static_cast<std::uint8_t>(type), 0,
              static_cast<std::uint8_t>(body.size())};
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// What an engine reports, in order, and the log lines both callers show for it.
class RecordingListener : public SyncListener {
public:
    void syncProgress(const SyncProgress& progress) override {
        const auto words = syncLogLines(progress);
        lines.insert(lines.end(), words.begin(), words.end());
    }
    void syncEnded(const SyncOutcome& outcome) override {
        const auto words = syncLogLines(outcome);
        lines.insert(lines.end(), words.begin(), words.end());
        outcomes.push_back(outcome);
    }

    // "finished" for an answer; "failed 10 (UDP port 123)" for a server not reached,
    // with the retry delay (0: no retry by itself) and the port to open; else "ended".
    std::vector<std::string> ends() const {
        std::vector<std::string> names;
        for (const SyncOutcome& outcome : outcomes)
            names.push_back(endName(outcome));
        return names;
    }

    std::vector<std::string> lines;
    std::vector<SyncOutcome> outcomes;

private:
    static std::string endName(const SyncOutcome& outcome) {
        if (answered(outcome))
            return "finished";
        const auto advice = retryAdvice(outcome);
        if (!advice)
            return "ended";
        return "failed " + std::to_string(advice->retryDelaySeconds) + " (" + portText(*advice) +
               ")";
    }
};

class SyncRig {
public:
    SyncRig() { directory.LoadServers(kDirectory); }

    SyncEngineServices engineServices(bool withNts = true) {
        return {scheduler,
                clock,
                directory,
                resolver,
                network,
                setter,
                [this] { return ++nonce; },
                withNts ? &tls : nullptr,
                withNts ? &cipher : nullptr,
                &kisses,
                builtAt};
    }

    TimeSyncServices windowServices() {
        return {scheduler,
                clock,
                settings,
                directory,
                resolver,
                network,
                setter,
                [this] { return ++nonce; },
                [this](const std::string& host) { remembered.push_back(host); },
                &tls,
                &cipher,
                &kisses,
                builtAt};
    }

    const Bytes& lastRequest() const { return network.connections().back()->sent.back(); }

    // A sound reply to the latest request, sent when the server's clock read
    // `serverAheadSeconds` ahead of the computer's.
    Bytes sntpReply(double serverAheadSeconds = 3.0) const {
        return sntpReplyFor(lastRequest(), serverAheadSeconds);
    }
    // The same to `sent`.
    Bytes sntpReplyFor(const Bytes& sent, double serverAheadSeconds) const {
        std::uint64_t requestTransmit = 0;
        for (int i = 40; i < 48; ++i)
            requestTransmit = requestTransmit << 8 | sent[i];
        const DateValue serverNow =
            startUtc() + (scheduler.now() / 1000.0 + serverAheadSeconds) / 86400.0;
        const SntpPacket packet = sntpServerPacket(requestTransmit, ntpTimestamp(serverNow));
        return {packet.begin(), packet.end()};
    }

    // The same reply authenticated with NTS, handing over `cookies`.
    Bytes ntsReply(double serverAheadSeconds = 2.0,
                   const std::vector<Bytes>& cookies = {Bytes(40, 0xF0)}) {
        return ntsReplyFor(lastRequest(), serverAheadSeconds, cookies);
    }
    Bytes ntsReplyFor(const Bytes& sent, double serverAheadSeconds,
                      const std::vector<Bytes>& cookies = {Bytes(40, 0xF0)}) {
        return ntsServerReply(sntpReplyFor(sent, serverAheadSeconds), requestUniqueId(sent),
                              serverKey, cookies, cipher);
    }

    // An NTS NAK that echoes the Unique Identifier of `request`.
    static Bytes nak(const Bytes& request) {
        Bytes out(request.begin(), request.begin() + 48 + 36);
        std::fill(out.begin(), out.begin() + 48, 0);
        out[0] = 0x24;
        std::copy_n("NTSN", 4, out.begin() + 12);
        return out;
    }

    // From the server asked. (An optional sender passed on here made GCC 12 under the
    // sanitizers warn of an uninitialised string.)
    void deliver(const Bytes& bytes) {
        network.deliver(bytes);
        scheduler.runPending();
    }
    void deliverTo(std::size_t connection, const Bytes& bytes) {
        network.deliverTo(connection, bytes);
        scheduler.runPending();
    }

    // Answers the latest request after `roundTripMs`, the server replying half-way.
    void answer(int roundTripMs = 200, double serverAheadSeconds = 3.0) {
        scheduler.advance(roundTripMs / 2);
        const Bytes packet = sntpReply(serverAheadSeconds);
        scheduler.advance(roundTripMs - roundTripMs / 2);
        deliver(packet);
    }

    // The oldest waiting key exchange's answer: `cookies` cookies, optionally other
    // records; reached at the first address asked unless `connectedAddress` is given.
    void keyExchange(int cookies = 8, const Bytes& extra = {}, std::string connectedAddress = {}) {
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
        const auto& addresses = tls.requests()[tls.requests().size() - tls.waiting()].addresses;
        result.connectedAddress =
            connectedAddress.empty() && !addresses.empty() ? addresses.front() : connectedAddress;
        tls.answer(result);
        scheduler.runPending();
    }

    void failKeyExchange(TlsExchangeResult::Failure failure, std::string detail) {
        TlsExchangeResult result;
        result.failure = failure;
        result.detail = std::move(detail);
        tls.answer(result);
        scheduler.runPending();
    }

    VirtualScheduler scheduler;
    FakeClock clock{scheduler, startUtc()};
    MemorySettingsStore store;
    Settings settings{store};
    TimeSync directory;
    FakeNameResolver resolver{scheduler};
    FakeUdpNetwork network{scheduler};
    FakeClockSetter setter{scheduler};
    FakeTlsExchange tls{scheduler};
    FakeSivCipher cipher;
    std::uint64_t nonce = 0x5EED000000000000;
    int cookieCount = 0;
    Bytes clientKey = Bytes(32, 0xA1);
    Bytes serverKey = Bytes(32, 0xB2);
    std::vector<std::string> remembered;
    KissMemory kisses;
    std::int64_t builtAt = 0; // the program's build time, UTC microseconds

private:
    // The NTP timestamp of a date-time, to the millisecond.
    static std::uint64_t ntpTimestamp(DateValue utc) {
        const auto ms = std::llround((utc - makeDate(1900, 1, 1)) * 86'400'000.0);
        return static_cast<std::uint64_t>(ms / 1000) << 32 |
               (static_cast<std::uint64_t>(ms % 1000) << 32) / 1000;
    }
};

} // namespace korvane::test
