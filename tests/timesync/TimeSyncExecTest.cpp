/*
 * Drives the time-sync window's controller, TimeSyncExec, in virtual time through SyncRig. A
 * recording view and host capture what it shows and what it asks of the main window, while the
 * fake resolver, network, key exchange and clock setter stand in for the outside.
 * scheduler.advance moves the clock. The tests cover an answered run, time-outs with a doubling
 * auto-retry, ignored and rejected replies, socket errors, measuring-only runs, clock-setter
 * outcomes, NTS key-exchange failures, a group of servers that disagree, closing the window and
 * its placement. open builds a fresh controller each time, but the rig's fakes and settings carry
 * over between loop cases unless a test replaces them.
 */
#include "timesync/TimeSyncExec.h"
#include "timesync/SyncRig.h"
#include "timesync/TimeSyncPlacement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace korvane {
namespace {

using test::kChosenPosition;
using test::startUtc;

// The first address the resolver gives for the chosen host; the request goes there on port 123.
const UdpEndpoint kServer{"192.0.2.10", 123};

// Keeps the last value of each setting, every log line, how often the window closed and each
// attempt's result, in order.
class RecordingView : public TimeSyncExecView {
public:
    void moveTo(double left, double top) override { position = {left, top}; }
    void clearLog() override { log.clear(); }
    void appendLogLine(const std::string& line) override { log.push_back(line); }
    void setStatusText(const std::string& text) override { status = text; }
    void showRetryAndSettings(bool shown) override { retryShown = shown; }
    void setCancelCaption(const std::string& caption) override { cancelCaption = caption; }
    void setBusyPointer(bool isBusy) override { busy = isBusy; }
    void closeWindow() override { ++closed; }
    void attemptEnded(SyncAttemptResult result) override { results.push_back(result); }

    WindowPosition position;
    std::vector<std::string> log;
    std::string status;
    bool retryShown = false;
    std::string cancelCaption;
    bool busy = false;
    int closed = 0;
    std::vector<SyncAttemptResult> results;
};

// The work area is 15360 by 11520; an empty dialog means the Options dialog is not open.
class RecordingHost : public TimeSyncHost {
public:
    void setSyncMenuEnabled(bool enabled) override { syncMenuEnabled = enabled; }
    std::optional<OptionsDialogLayout> optionsDialog() const override { return dialog; }
    void setSyncNowButtonEnabled(bool enabled) override { syncNowEnabled = enabled; }
    void showTimeServerSettings() override { ++settingsShown; }
    WorkArea workArea() const override { return {15360, 11520}; }

    bool syncMenuEnabled = true;
    std::optional<OptionsDialogLayout> dialog;
    bool syncNowEnabled = true;
    int settingsShown = 0;
};

// The chosen host resolves to one IPv4 and one IPv6 address, and the run sends to the first.
class TimeSyncRun : public testing::Test, protected test::SyncRig {
protected:
    TimeSyncRun() {
        directory.SetChosenHost("time.nist.gov");
        resolver.addHost("time.nist.gov", {kServer.address, "2001:db8::10"});
    }

    // The directory record of the chosen host, at its position in the rig's two-server list.
    TimeServer* chosen() { return directory.Servers()[kChosenPosition].get(); }

    // Replacing exec destroys the previous controller first. runPending then lets the work that
    // activate started go ahead, such as the name lookup and the first send.
    void open(RequestFlags flags = kSyncRunFlags) {
        exec = std::make_unique<TimeSyncExec>(view, host, windowServices(), flags);
        exec->activate();
        scheduler.runPending();
    }

    // The last count log lines, or the whole log when it is shorter.
    std::vector<std::string> lastLines(std::size_t count) const {
        const auto& log = view.log;
        return {log.end() - static_cast<long>(std::min(count, log.size())), log.end()};
    }

    RecordingView view;
    RecordingHost host;
    std::unique_ptr<TimeSyncExec> exec;
};

// The six lines logged after a time-out; the last names the UDP port of the server asked.
const std::vector<std::string> kAdvice = {
    "ERROR:  The connection has timed out.",
    "First, make sure you're connected to the Internet.",
    "If you are, click on the \"Retry\" button to make another attempt, or",
    "   click on the \"Settings\" button to switch to a different time server.",
    "If you're using a firewall or other type of Internet filter, make sure",
    "   the program can access UDP port 123.",
};

TEST_F(TimeSyncRun, AnsweredRunSetsTheClockRecordsTheServerAndClosesTenSecondsLater) {
    chosen()->SetStratum(2);
    open();
    EXPECT_EQ(view.log, std::vector<std::string>{"Connecting to:  time.nist.gov"});
    ASSERT_EQ(network.connections().size(), 1u);
    EXPECT_EQ(network.connections()[0]->peer, kServer);
    EXPECT_EQ(network.connections()[0]->sent[0].size(), 48u);
    EXPECT_EQ(exec->socketTags(), std::vector<std::string>{"5\t66049\t1"});
    EXPECT_TRUE(view.busy);

    // The rig stamps the reply 09:00:03.100 at 100 ms. With the request sent at 0 and the reply
    // arriving at 200 ms, the offset is ((3.1 - 0) + (3.1 - 0.2)) / 2 = 3.0 s.
    answer(200);
    EXPECT_EQ(view.log, (std::vector<std::string>{
                            "Connecting to:  time.nist.gov",
                            "Response received in: 200 msecs (0.200 secs)",
                            "Computer's current date/time: 2026-12-13 09:00:00.200",
                            "Server's current date/time: 2026-12-13 09:00:03.200",
                            "Difference/adjustment to computer's clock: +3.000 secs",
                        }));
    ASSERT_EQ(setter.targets().size(), 1u);
    // The target is the start plus 3200 ms in UTC microseconds, tied to the monotonic moment of
    // 200 ms when the reading was taken.
    EXPECT_EQ(setter.targets()[0].utcMicroseconds,
              std::llround((startUtc() - makeDate(1970, 1, 1)) * 86'400'000.0 + 3200) * 1000);
    EXPECT_EQ(setter.targets()[0].monotonicNanoseconds, 200'000'000);
    EXPECT_EQ(remembered, std::vector<std::string>{"time.nist.gov"});
    // The reply's stratum replaces the stored 2. The round trip is stored because none was known;
    // the next test keeps a known one.
    EXPECT_EQ(chosen()->Stratum(), 1);
    EXPECT_EQ(chosen()->RoundTrip(), 200);
    // The time of the sync is stored to the second.
    EXPECT_EQ(settings.text(keys::PreviousAutoSync), "2026-12-13T09:00:00");
    EXPECT_EQ(view.cancelCaption, "Close");
    EXPECT_FALSE(view.busy);
    EXPECT_EQ(view.results, std::vector<SyncAttemptResult>{SyncAttemptResult::Finished});
    // The window counts down from ten seconds and closes when the count reaches zero.
    EXPECT_EQ(view.status, "Closing in 10 seconds");

    scheduler.advance(9000);
    EXPECT_EQ(view.status, "Closing in 1 seconds");
    EXPECT_EQ(view.closed, 0);
    scheduler.advance(1000);
    EXPECT_EQ(view.status, "Closing now");
    EXPECT_EQ(view.closed, 1);
    EXPECT_EQ(lastLines(1)[0], "Difference/adjustment to computer's clock: +3.000 secs");
}

TEST_F(TimeSyncRun, AKnownRoundTripStaysAndAServerBehindShowsANegativeDifference) {
    chosen()->SetRoundTrip(35);
    open();
    answer(40, -1.5);
    EXPECT_EQ(chosen()->RoundTrip(), 35);
    EXPECT_EQ(lastLines(1)[0], "Difference/adjustment to computer's clock: -1.500 secs");
}

// With no reply the attempt times out at 5000 ms: one "Connecting" line plus six advice lines make
// seven, and the socket is closed.
TEST_F(TimeSyncRun, NoReplyGivesTheAdviceAfterFiveSecondsAndRetriesTenSecondsLater) {
    open();
    scheduler.advance(2000);
    EXPECT_EQ(exec->socketTags(), std::vector<std::string>{"3\t66049\t1"});
    scheduler.advance(2999);
    EXPECT_EQ(view.log.size(), 1u);
    scheduler.advance(1);
    EXPECT_EQ(lastLines(6), kAdvice);
    EXPECT_EQ(view.log.size(), 7u);
    EXPECT_TRUE(view.retryShown);
    EXPECT_FALSE(view.busy);
    EXPECT_EQ(network.openCount(), 0);
    EXPECT_EQ(view.status, "Synchronization auto-retry in 10 seconds");
    EXPECT_EQ(view.results, std::vector<SyncAttemptResult>{SyncAttemptResult::Failed});

    scheduler.advance(9000);
    EXPECT_EQ(view.status, "Synchronization auto-retry in 1 seconds");
    EXPECT_EQ(network.connections().size(), 1u);
    // The retry clears the log and sends a request whose bytes differ from the first, so an old
    // reply cannot answer it.
    scheduler.advance(1000);
    EXPECT_EQ(view.log, std::vector<std::string>{"Connecting to:  time.nist.gov"});
    EXPECT_EQ(view.status, "");
    EXPECT_FALSE(view.retryShown);
    EXPECT_EQ(network.connections().size(), 2u);
    EXPECT_NE(network.connections()[1]->sent[0], network.connections()[0]->sent[0]);
    EXPECT_TRUE(setter.targets().empty());
    EXPECT_FALSE(store.read("Korvane", "Settings", "PreviousAutoSync"));
}

// Each cycle is a 5-second time-out and then a wait that doubles, 10, 20, 40, 80, 160 and 320,
// capped at 600. An answer resets the next wait to 10.
TEST_F(TimeSyncRun, EachFurtherFailureDoublesTheWaitUpToTenMinutesAndAnAnswerResetsIt) {
    open();
    for (const int seconds : {10, 20, 40, 80, 160, 320, 600, 600}) {
        scheduler.advance(5000);
        EXPECT_EQ(view.status,
                  "Synchronization auto-retry in " + std::to_string(seconds) + " seconds");
        scheduler.advance(seconds * 1000 - 1);
        EXPECT_EQ(view.log.size(), 7u) << seconds;
        scheduler.advance(1);
        EXPECT_EQ(view.log.size(), 1u) << seconds;
    }
    answer();
    EXPECT_EQ(view.results.back(), SyncAttemptResult::Finished);
    exec->retryClicked();
    scheduler.runPending();
    scheduler.advance(5000);
    EXPECT_EQ(view.status, "Synchronization auto-retry in 10 seconds");
}

TEST_F(TimeSyncRun, RetryByHandStartsAtOnceAndStopsTheCountdown) {
    open();
    // Three seconds into the 10-second countdown.
    scheduler.advance(5000 + 3000);
    exec->retryClicked();
    scheduler.runPending();
    EXPECT_EQ(view.log, std::vector<std::string>{"Connecting to:  time.nist.gov"});
    EXPECT_EQ(view.status, "");
    EXPECT_EQ(network.connections().size(), 2u);
    // No old countdown fires, and the new attempt has not yet timed out.
    scheduler.advance(4999);
    EXPECT_EQ(network.connections().size(), 2u);
    EXPECT_EQ(view.log.size(), 1u);
}

TEST_F(TimeSyncRun, RetryByHandStartsTheGrowingWaitsAgainFromTenSeconds) {
    open();
    // Two failed cycles (5 + 10 and 5 + 20) and a third time-out put the wait at 40.
    scheduler.advance(5000 + 10'000 + 5000 + 20'000 + 5000);
    EXPECT_EQ(view.status, "Synchronization auto-retry in 40 seconds");
    exec->retryClicked();
    scheduler.advance(5000);
    EXPECT_EQ(view.status, "Synchronization auto-retry in 10 seconds");
    scheduler.advance(10'000 + 5000);
    EXPECT_EQ(view.status, "Synchronization auto-retry in 20 seconds");
}

TEST_F(TimeSyncRun, OnlyTheFirstActivationStartsARun) {
    open();
    exec->activate();
    scheduler.runPending();
    // A second activate starts no new lookup.
    EXPECT_EQ(resolver.lookups().size(), 1u);
}

TEST_F(TimeSyncRun, RepliesFromElsewhereOrToAnotherRequestAreIgnoredAndTheWaitGoesOn) {
    open();
    scheduler.advance(100);
    network.deliver(sntpReply(), UdpEndpoint{"192.0.2.99", 123});
    auto stale = sntpReply();
    // Byte 31 ends the originate timestamp, which must echo the request's transmit time, so
    // flipping it makes the reply answer no request sent.
    stale[31] ^= 1;
    network.deliver(stale);
    network.deliver(stale); // a flood logs one line of each kind
    network.deliver(sntpReply(), UdpEndpoint{"192.0.2.99", 123});
    scheduler.runPending();
    // Each kind of ignored reply is logged once although each came twice.
    EXPECT_EQ(view.log, (std::vector<std::string>{
                            "Connecting to:  time.nist.gov",
                            "Ignored a reply from 192.0.2.99:123, which is not the server",
                            "Ignored a reply that does not answer the request sent",
                        }));
    answer(100);
    EXPECT_EQ(view.results, std::vector<SyncAttemptResult>{SyncAttemptResult::Finished});
    EXPECT_EQ(setter.targets().size(), 1u);
}

TEST_F(TimeSyncRun, RejectedRepliesEndTheAttemptWithoutTouchingTheClockOrRetrying) {
    struct Case {
        const char* what;
        void (*spoil)(std::vector<std::uint8_t>&);
        const char* lastLine;
    };
    // 0xE4 sets leap indicator 3 with version 4 in server mode. The zero-time case clears the
    // transmit timestamp, bytes 40 to 47. Stratum 0 with a four-letter code at bytes 12 to 15 is a
    // kiss-o'-death.
    const Case cases[] = {
        {"leap indicator 3", [](auto& p) { p[0] = 0xE4; },
         "Server's clock is not synchronized (leap indicator 3)"},
        {"stratum 16", [](auto& p) { p[1] = 16; }, "Invalid reply - stratum 16"},
        {"zero time", [](auto& p) { std::fill(p.begin() + 40, p.end(), 0); },
         "Server returned invalid time (0)"},
        // Last: the server is not asked again while the program runs.
        {"kiss-o'-death",
         [](auto& p) {
             p[0] = 0xE4;
             p[1] = 0;
             std::copy_n("DENY", 4, p.begin() + 12);
         },
         "Server refused the request - kiss code DENY"},
    };
    for (const auto& c : cases) {
        // Only the view is reset; scheduler, network, setter and kiss memory carry over between
        // cases.
        view = RecordingView();
        open();
        scheduler.advance(100);
        auto packet = sntpReply();
        c.spoil(packet);
        network.deliver(packet);
        // Sixty seconds pass with no retry, since a rejection ends the attempt without a
        // countdown.
        scheduler.advance(60'000);
        EXPECT_EQ(lastLines(1)[0], c.lastLine) << c.what;
        EXPECT_EQ(view.results,
                  std::vector<SyncAttemptResult>{SyncAttemptResult::EndedWithoutResult})
            << c.what;
        EXPECT_FALSE(view.busy);
        EXPECT_EQ(view.closed, 0);
    }
    EXPECT_TRUE(setter.targets().empty());
    // One connection per case, so none of the rejections led to a second send.
    EXPECT_EQ(network.connections().size(), std::size(cases));
    EXPECT_FALSE(store.read("Korvane", "Settings", "PreviousAutoSync"));
}

// An error while receiving ends the attempt without advice or retry, unlike the send error below.
TEST_F(TimeSyncRun, AReceiveErrorIsLoggedWithItsNumberAndEndsTheAttempt) {
    open();
    network.deliverError({111, "Connection refused"});
    scheduler.advance(60'000);
    EXPECT_EQ(lastLines(1)[0], "Error: Connection refused (111)");
    EXPECT_EQ(view.results, std::vector<SyncAttemptResult>{SyncAttemptResult::EndedWithoutResult});
}

// A failed send gives the time-out advice at once and starts the retry countdown.
TEST_F(TimeSyncRun, ASendErrorGivesTheAdviceAndTheRetryCountdown) {
    network.failSends({101, "Network is unreachable"});
    open();
    EXPECT_EQ(view.log[1], "Error: Network is unreachable (101)");
    EXPECT_EQ(lastLines(6), kAdvice);
    EXPECT_EQ(view.status, "Synchronization auto-retry in 10 seconds");
    EXPECT_EQ(network.openCount(), 0);
}

// The query flags measure only: the clock, the remembered host and PreviousAutoSync stay
// untouched, yet the attempt counts as finished.
TEST_F(TimeSyncRun, AQueryMeasuresWithoutSettingTheClockOrCountingAsASynchronisation) {
    open(kQueryRunFlags);
    answer();
    EXPECT_EQ(lastLines(2), (std::vector<std::string>{
                                "Difference/adjustment to computer's clock: +3.000 secs",
                                "The clock was not changed (measuring only).",
                            }));
    EXPECT_TRUE(setter.targets().empty());
    EXPECT_TRUE(remembered.empty());
    EXPECT_FALSE(store.read("Korvane", "Settings", "PreviousAutoSync"));
    EXPECT_EQ(view.results, std::vector<SyncAttemptResult>{SyncAttemptResult::Finished});
    // Kept for the fleet metrics, though the clock stays as it is.
    EXPECT_EQ(settings.text(keys::LastSyncOffset), "3");
    EXPECT_EQ(settings.text(keys::LastSyncTime),
              std::to_string(clock.utcMicroseconds() / 1'000'000));
    EXPECT_EQ(settings.text(keys::LastSyncServer), "time.nist.gov");
}

TEST_F(TimeSyncRun, AClockKeptBySystemOrNotSetIsNeverReportedAsAnAdjustment) {
    struct Case {
        ClockSetResult answer;
        std::vector<std::string> lines;
        SyncAttemptResult result;
        bool recorded;
    };
    // When the system keeps the clock the run still finishes and is recorded. A failed set ends
    // without a result and is not recorded. Both log "Difference" rather than
    // "Difference/adjustment".
    const Case cases[] = {
        {{ClockSetResult::Outcome::KeptBySystem, "Automatic time synchronization is enabled"},
         {"The computer's own time service keeps the clock, so it was left unchanged.",
          "Difference to computer's clock: +3.000 secs"},
         SyncAttemptResult::Finished,
         true},
        {{ClockSetResult::Outcome::Failed, "Access denied"},
         {"ERROR:  The computer's clock could not be set: Access denied",
          "Difference to computer's clock: +3.000 secs"},
         SyncAttemptResult::EndedWithoutResult,
         false},
    };
    for (const auto& c : cases) {
        // A fresh store for each case, so one case's recorded sync does not carry into the next.
        store = MemorySettingsStore();
        view = RecordingView();
        setter.answerWith(c.answer);
        open();
        answer();
        EXPECT_EQ(lastLines(2), c.lines);
        EXPECT_EQ(view.results, std::vector<SyncAttemptResult>{c.result});
        EXPECT_EQ(store.read("Korvane", "Settings", "PreviousAutoSync").has_value(), c.recorded);
    }
}

// A failed lookup ends the attempt at once, with no socket opened and no retry.
TEST_F(TimeSyncRun, AnUnresolvableNameIsReportedAndNothingIsSent) {
    directory.SetChosenHost("no.such.host");
    open();
    EXPECT_EQ(view.log, (std::vector<std::string>{"Connecting to:  no.such.host",
                                                  "Could not resolve host name: no.such.host"}));
    EXPECT_TRUE(network.connections().empty());
    EXPECT_EQ(view.results, std::vector<SyncAttemptResult>{SyncAttemptResult::EndedWithoutResult});
    EXPECT_FALSE(view.busy);
}

// An empty host name leaves no blank after the colons.
TEST_F(TimeSyncRun, WithNoServerAtAllTheEmptyNameIsReportedWithoutTrailingBlanks) {
    directory.SetChosenHost("");
    open();
    EXPECT_EQ(view.log,
              (std::vector<std::string>{"Connecting to:", "Could not resolve host name:"}));
}

// A bracketed IPv6 address with a port is asked at that port, and the advice names it.
TEST_F(TimeSyncRun, AServerOutsideTheDirectoryOnAnotherPortIsAskedThereAndNamedInTheAdvice) {
    directory.SetChosenHost("[::1]:11123");
    resolver.addHost("::1", {"::1"});
    open();
    EXPECT_EQ(network.connections()[0]->peer, (UdpEndpoint{"::1", 11123}));
    EXPECT_EQ(exec->socketTags(), std::vector<std::string>{"5\t66049\t-1"});
    scheduler.advance(5000);
    EXPECT_EQ(lastLines(1)[0], "   the program can access UDP port 11123.");
}

TEST_F(TimeSyncRun, AKeyExchangeThatRunsOutOfTimeNamesItsStepAndItsTcpPort) {
    directory.SetChosenHost("nts://time.example.org");
    resolver.addHost("time.example.org", {"192.0.2.10"});
    open();
    // The key exchange times out after 15 seconds. The error comes seven lines from the end, ahead
    // of the advice, whose last line names TCP port 4460.
    scheduler.advance(15'000);
    EXPECT_EQ(lastLines(7)[0], "NTS error (key exchange): time ran out (15 seconds) while "
                               "exchanging keys with time.example.org");
    EXPECT_EQ(lastLines(1)[0], "   the program can access TCP port 4460.");
    EXPECT_EQ(view.results, std::vector<SyncAttemptResult>{SyncAttemptResult::Failed});
}

// Refused connections and failed lookups may heal, so they get the 10-second countdown. A refused
// certificate waits for Retry, and its status stays empty.
TEST_F(TimeSyncRun, AKeyExchangeThatMayHealRetriesByItselfAndACertificateWaitsForRetry) {
    using Failure = TlsExchangeResult::Failure;
    resolver.addHost("time.example.org", {"192.0.2.10"});
    struct Case {
        const char* what;
        const char* server;
        std::function<void()> act;
        std::vector<std::string> advice;
        std::string status; // empty: no retry by itself
    };
    // The unresolvable host needs no action because the lookup fails as soon as the run starts;
    // port 4461 is taken from the name.
    const Case cases[] = {
        {"connection refused",
         "nts://time.example.org",
         [this] { failKeyExchange(Failure::Connection, "192.0.2.10 port 4460 refused it"); },
         {"ERROR:  time.example.org (TCP port 4460) did not take the connection.",
          "First, make sure you're connected to the Internet, and that the",
          "   server's name and port are right.",
          "If you're using a firewall, make sure it lets the program reach", "   TCP port 4460."},
         "Synchronization auto-retry in 10 seconds"},
        {"name lookup failed",
         "nts://nowhere.example.org:4461",
         [] {},
         {"ERROR:  No address was found for nowhere.example.org (TCP port 4461).",
          "First, make sure you're connected to the Internet, and that the",
          "   server's name is spelt right."},
         "Synchronization auto-retry in 10 seconds"},
        {"certificate refused",
         "nts://time.example.org",
         [this] { failKeyExchange(Failure::Certificate, "certificate has expired"); },
         {"ERROR:  The certificate of time.example.org (TCP port 4460) was not accepted.",
          "Make sure the computer's date is right (it reads 2026-12-13), and that",
          "   the certificate is signed by an authority in the system's trust",
          "   store (/etc/ssl/certs, or the file SSL_CERT_FILE names)."},
         ""},
    };
    for (const Case& c : cases) {
        directory.SetChosenHost(c.server);
        view = RecordingView();
        open();
        c.act();
        std::vector<std::string> advice = c.advice;
        advice.push_back("Then click on the \"Retry\" button to make another attempt, or");
        advice.push_back(
            "   click on the \"Settings\" button to switch to a different time server.");
        EXPECT_EQ(lastLines(advice.size()), advice) << c.what;
        EXPECT_TRUE(view.retryShown) << c.what;
        EXPECT_EQ(view.cancelCaption, "Cancel") << c.what;
        EXPECT_EQ(view.status, c.status) << c.what;
        EXPECT_EQ(view.results, std::vector<SyncAttemptResult>{SyncAttemptResult::Failed})
            << c.what;
        const auto lookups = resolver.lookups().size();
        scheduler.advance(10'000);
        // Only the cases with a countdown look up the host again within ten seconds.
        EXPECT_EQ(resolver.lookups().size() > lookups, !c.status.empty()) << c.what;
        // Closing the controller leaves the retry's exchange pending, so it is failed here to keep
        // the next case's count of waiting exchanges clean.
        exec.reset();
        while (tls.waiting()) // the retry's exchange, which no window waits for now
            failKeyExchange(Failure::Tls, "gone");
    }
}

TEST_F(TimeSyncRun, APublicNtsServerBringsTheOthersWhileTheSettingIsOn) {
    const std::vector<std::string> group = {"time.cloudflare.com", "nts.netnod.se",
                                            "ptbtime1.ptb.de", "a.st1.ntp.br"};
    for (std::size_t i = 0; i < group.size(); ++i)
        resolver.addHost(group[i], {"192.0.2.3" + std::to_string(i)});
    struct Case {
        const char* chosen;
        const char* setting; // NtsAgreement; empty: never written
        std::vector<std::string> asked;
    };
    // The setting is written once and kept for later cases. Left unset, choosing a group member
    // asks all four, the chosen one first. "False" asks only the chosen server, and a server
    // outside the group is asked alone even with "True".
    const Case cases[] = {
        {"nts://nts.netnod.se",
         "",
         {"nts.netnod.se", "time.cloudflare.com", "ptbtime1.ptb.de", "a.st1.ntp.br"}},
        {"nts://ptbtime1.ptb.de", "False", {"ptbtime1.ptb.de"}},
        {"nts://ntp.example.org", "True", {"ntp.example.org"}},
    };
    resolver.addHost("ntp.example.org", {"192.0.2.40"});
    for (const Case& c : cases) {
        if (*c.setting)
            settings.writeText(keys::NtsAgreement, c.setting);
        directory.SetChosenHost(c.chosen);
        const std::size_t before = tls.requests().size();
        open();
        std::vector<std::string> asked;
        for (std::size_t i = before; i < tls.requests().size(); ++i)
            asked.push_back(tls.requests()[i].host);
        EXPECT_EQ(asked, c.asked) << c.chosen;
        // Cancelling and failing the open exchanges leaves nothing waiting for the next case.
        exec->cancelClicked();
        while (tls.waiting())
            failKeyExchange(TlsExchangeResult::Failure::Connection, "refused");
    }
}

TEST_F(TimeSyncRun, ServersThatDoNotAgreeEndTheRunLikeATimeOutWithoutRetryingByThemselves) {
    directory.SetChosenHost("nts://time.cloudflare.com");
    const std::vector<std::string> group = {"time.cloudflare.com", "nts.netnod.se",
                                            "ptbtime1.ptb.de", "a.st1.ntp.br"};
    for (std::size_t i = 0; i < group.size(); ++i)
        resolver.addHost(group[i], {"192.0.2.3" + std::to_string(i)});
    open();
    for (int i = 0; i < 4; ++i)
        keyExchange();
    ASSERT_EQ(network.connections().size(), 4u);
    scheduler.advance(10);
    std::vector<test::Bytes> replies;
    // The second and fourth servers read an hour ahead while the others read 3 s.
    for (int i = 0; i < 4; ++i)
        replies.push_back(ntsReplyFor(network.connections()[i]->sent[0], i % 2 ? 3600.0 : 3.0));
    // Ten ms before the requests' replies are built and ten after make the 20 ms delay logged.
    scheduler.advance(10);
    for (std::size_t i = 0; i < 4; ++i)
        deliverTo(i, replies[i]);
    // The fourth server's line ends the per-server list, and the run ends without setting the
    // clock or storing a sync.
    EXPECT_EQ(lastLines(2),
              (std::vector<std::string>{"  nts://a.st1.ntp.br: +3600.0000 s, delay 20 ms",
                                        "The servers do not agree; the clock was not changed."}));
    EXPECT_TRUE(view.retryShown);
    EXPECT_FALSE(view.busy);
    EXPECT_EQ(view.status, "");
    EXPECT_EQ(view.results, std::vector<SyncAttemptResult>{SyncAttemptResult::Failed});
    EXPECT_TRUE(setter.targets().empty());
    EXPECT_EQ(settings.text(keys::LastSyncServer), "");
    EXPECT_EQ(settings.text(keys::PreviousAutoSync), "");
    // 700 seconds pass, longer than the longest automatic wait, and no new key exchange begins.
    scheduler.advance(700'000);
    EXPECT_EQ(tls.requests().size(), 4u) << "no automatic retry";
    exec->retryClicked();
    EXPECT_EQ(view.log.size(), 4u) << "Retry asks all four again";
}

TEST_F(TimeSyncRun, EscapeCancelAndSettingsCloseTheWindowAndNothingRunsAfterwards) {
    struct Case {
        const char* what;
        void (*act)(TimeSyncExec&);
        int settingsShown;
    };
    // Each way of closing is tried while working, after a time-out and while counting down to
    // close; Return closes none of them.
    const Case cases[] = {
        {"escape", [](TimeSyncExec& e) { e.KeyUp(KeyCode::Escape); }, 0},
        {"cancel", [](TimeSyncExec& e) { e.cancelClicked(); }, 0},
        {"settings", [](TimeSyncExec& e) { e.settingsClicked(); }, 1},
    };
    for (const auto& c : cases) {
        // Working, failed, finishing.
        for (const int state : {0, 1, 2}) {
            host = RecordingHost();
            view = RecordingView();
            open();
            if (state == 1)
                scheduler.advance(5000);
            if (state == 2)
                answer();
            exec->KeyUp(KeyCode::Return);
            EXPECT_EQ(view.closed, 0);
            c.act(*exec);
            EXPECT_EQ(view.closed, 1) << c.what << state;
            EXPECT_EQ(host.settingsShown, c.settingsShown);
            const auto lines = view.log.size();
            // Nothing is logged and the window does not close again after it has closed, even past
            // the longest wait.
            scheduler.advance(700'000);
            EXPECT_EQ(view.log.size(), lines) << c.what << state;
            EXPECT_EQ(view.closed, 1);
        }
    }
}

TEST_F(TimeSyncRun, OpensCentredOrWhereItWasAndSavesItsPlaceOnlyWithoutTheOptionsDialog) {
    open();
    // With no Options dialog the 5535 by 3180 window is centred in the work area.
    EXPECT_EQ(view.position, (WindowPosition{(15360 - 5535) / 2.0, (11520 - 3180) / 2.0}));
    EXPECT_FALSE(host.syncMenuEnabled);
    // Unloading saves the position and enables the sync menu again.
    exec->unload(1200, 900);
    EXPECT_TRUE(host.syncMenuEnabled);
    EXPECT_EQ(settings.text(keys::SyncLeft), "1200");

    // With the Options dialog open, the window reopens at the saved place and disables Synchronize
    // Now; closing it does not save its position.
    host.dialog = OptionsDialogLayout{};
    open();
    EXPECT_EQ(view.position, (WindowPosition{1200, 900}));
    EXPECT_FALSE(host.syncNowEnabled);
    exec->unload(50, 60);
    EXPECT_TRUE(host.syncNowEnabled);
    EXPECT_EQ(settings.text(keys::SyncLeft), "1200");
}

TEST(TimeSyncPlacement, BelowTheSynchronizeNowButtonAndKeptAboveTheWorkAreaBottom) {
    // The left edge centres the 5535-wide window under the 7000-wide dialog: 2000 + 732.5 =
    // 2732.5.
    OptionsDialogLayout dialog{2000, 1000, 7000, 6000, 5500, 100, 300, 1200, 2400, 375};
    // caption 400: top = 300 + 1000 + 1200 + 2400 + 375 + 400
    EXPECT_EQ(defaultTimeSyncPosition({15360, 11520}, dialog),
              (WindowPosition{2000 - (5535 - 7000) / 2.0, 5675}));
    // A work area 8000 high clamps the top to 8000 - 3180 - 30 = 4790.
    EXPECT_EQ(defaultTimeSyncPosition({15360, 8000}, dialog).top, 8000 - 3180 - 30);
    EXPECT_EQ(defaultTimeSyncPosition({15360, 8000}, std::nullopt),
              (WindowPosition{(15360 - 5535) / 2.0, (8000 - 3180) / 2.0}));
}

} // namespace
} // namespace korvane
