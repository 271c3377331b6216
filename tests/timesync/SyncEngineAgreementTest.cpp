/*
 * Drives SyncEngine over the fake resolver, network, TLS and virtual scheduler of test::SyncRig
 * when several servers are given. Every server is asked at once, each answer gets a log line, and
 * the clock is set to the median offset only when enough servers agree. Time moves only when a
 * test advances the scheduler, so replies, timeouts and kiss-o'-death waits fall at exact
 * milliseconds. Further tests cover duplicate names, NTS key exchanges mixed with plain servers, a
 * retry that ignores certificate dates, and servers that refused earlier.
 */
#include "timesync/NtsKeRecords.h"
#include "timesync/SyncEngine.h"
#include "timesync/SyncRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace korvane {
namespace {

using test::Bytes;

const std::vector<std::string> kServers = {"a.example", "b.example", "c.example", "d.example"};

// Several servers asked at once, and the clock set only by those that agree.
class SyncEngineAgreementTest : public testing::Test, protected test::SyncRig {
protected:
    SyncEngineAgreementTest() {
        for (int i = 0; i < 4; ++i) {
            const std::string n = std::to_string(i + 1);
            resolver.addHost(kServers[i], {"192.0.2." + n});
            resolver.addHost("nts" + n + ".example", {"192.0.2.2" + n});
        }
    }

    void start(const std::vector<std::string>& servers) {
        // A fresh listener for each run, so lines and outcomes belong to this run alone.
        listener = test::RecordingListener();
        engine.start(servers);
        // Runs what start queued, so lookups finish and first requests go out before the test
        // answers.
        scheduler.runPending();
    }

    // Answers the latest request of each connection whose server is `ahead` seconds
    // ahead (none: no answer), all within one round trip of `roundTripMs`.
    void answerEach(const std::vector<std::optional<double>>& ahead, int roundTripMs = 20) {
        // Takes the last ahead.size() connections opened, matched to `ahead` in order.
        const std::size_t first = network.connections().size() - ahead.size();
        // Replies are built at the midpoint of the round trip. A server `ahead` seconds ahead at
        // that moment is therefore measured as exactly `ahead`, and every delay reads 20 ms.
        scheduler.advance(roundTripMs / 2);
        std::vector<Bytes> replies;
        for (std::size_t i = 0; i < ahead.size(); ++i) {
            const Bytes& sent = network.connections()[first + i]->sent.back();
            // An NTS request is longer than a plain SNTP packet, and that decides which kind of
            // reply is built.
            const bool nts = sent.size() > kSntpPacketSize;
            replies.push_back(!ahead[i] ? Bytes{}
                              : nts     ? ntsReplyFor(sent, *ahead[i])
                                        : sntpReplyFor(sent, *ahead[i]));
        }
        // The second half uses the remainder, so an odd round trip keeps its full length.
        scheduler.advance(roundTripMs - roundTripMs / 2);
        for (std::size_t i = 0; i < ahead.size(); ++i)
            if (ahead[i])
                deliverTo(first + i, replies[i]);
    }

    // The computer's UTC at the moment of setting is its current UTC less the monotonic time
    // passed since then. The target's UTC minus that value is the offset applied.
    std::int64_t setOffsetMicroseconds(std::size_t target = 0) const {
        return setter.targets().at(target).utcMicroseconds -
               (clock.utcMicroseconds() -
                (clock.monotonicNanoseconds() - setter.targets().at(target).monotonicNanoseconds) /
                    1000);
    }

    std::vector<std::string> linesAfterConnecting() const {
        std::vector<std::string> after;
        for (const std::string& line : listener.lines)
            if (!line.starts_with("Connecting to:  "))
                after.push_back(line);
        return after;
    }

    std::vector<std::string> lastLines(std::size_t count) const {
        const auto& lines = listener.lines;
        // Clamped, so asking for more lines than exist returns them all.
        return {lines.end() - static_cast<long>(std::min(count, lines.size())), lines.end()};
    }

    test::RecordingListener listener;
    SyncEngine engine{engineServices(), kSyncRunFlags, listener};
};

TEST_F(SyncEngineAgreementTest, AllAreAskedAtOnceAndOnlyAMajorityThatAgreesSetsTheClock) {
    using Offsets = std::vector<std::optional<double>>;
    struct Case {
        const char* what;
        Offsets ahead;
        std::vector<std::string> lines;
        std::optional<std::int64_t> setMicroseconds;
    };
    // Worked examples. Three agree at 2.998, 3.001 and 3.004, giving median 3.001 and a 6 ms
    // spread, and the server an hour off is named. With four agreeing, the clock gets the mean of
    // the middle two: (−0.250 − 0.248) / 2 = −0.249. Servers that answered are logged before those
    // that timed out.
    const Case cases[] = {
        {"three agree, one an hour off",
         {3.001, 3600.0, 3.004, 2.998},
         {"  a.example: +3.0010 s, delay 20 ms", "  b.example: +3600.0000 s, delay 20 ms",
          "  c.example: +3.0040 s, delay 20 ms", "  d.example: +2.9980 s, delay 20 ms",
          "3 of 4 servers agree within 6 ms; b.example (+3600.00 s) is left out.",
          "Difference/adjustment to computer's clock: +3.001 secs"},
         3'001'000},
        {"four agree: the mean of the middle two",
         {-0.25, -0.248, -0.251, -0.246},
         {"  a.example: -0.2500 s, delay 20 ms", "  b.example: -0.2480 s, delay 20 ms",
          "  c.example: -0.2510 s, delay 20 ms", "  d.example: -0.2460 s, delay 20 ms",
          "4 of 4 servers agree within 5 ms.",
          "Difference/adjustment to computer's clock: -.249 secs"},
         -249'000},
        {"two against two",
         {3.0, 3600.0, 3.001, 3600.002},
         {"  a.example: +3.0000 s, delay 20 ms",
          "  b.example: +3600.0000 s, delay 20 ms",
          "  c.example: +3.0010 s, delay 20 ms",
          "  d.example: +3600.0020 s, delay 20 ms",
          {"The servers do not agree; the clock was not changed."}},
         std::nullopt},
        {"two of four answer and agree",
         {1.0, std::nullopt, 1.002, std::nullopt},
         {"  a.example: +1.0000 s, delay 20 ms", "  c.example: +1.0020 s, delay 20 ms",
          "  b.example: no reply within 5 seconds", "  d.example: no reply within 5 seconds",
          "2 of 2 servers agree within 2 ms.",
          "Difference/adjustment to computer's clock: +1.001 secs"},
         1'001'000},
        {"one of four answers",
         {1.0, std::nullopt, std::nullopt, std::nullopt},
         {"  a.example: +1.0000 s, delay 20 ms",
          "  b.example: no reply within 5 seconds",
          "  c.example: no reply within 5 seconds",
          "  d.example: no reply within 5 seconds",
          "Only 1 of 4 servers answered; at least 2 must agree.",
          {"The servers do not agree; the clock was not changed."}},
         std::nullopt},
    };
    for (const Case& c : cases) {
        // The engine and setter serve every case, so settings pile up and each case compares
        // against the count before it.
        const std::size_t setBefore = setter.targets().size();
        start(kServers);
        ASSERT_EQ(network.openCount(), 4) << c.what << ": all are asked before any answers";
        EXPECT_EQ(listener.lines, (std::vector<std::string>{
                                      "Connecting to:  a.example", "Connecting to:  b.example",
                                      "Connecting to:  c.example", "Connecting to:  d.example"}))
            << c.what;
        answerEach(c.ahead);
        // Lets the 5-second reply wait expire for the servers left unanswered.
        scheduler.advance(5000);
        EXPECT_EQ(linesAfterConnecting(), c.lines) << c.what;
        ASSERT_EQ(listener.outcomes.size(), 1u) << c.what;
        EXPECT_EQ(listener.ends(),
                  std::vector<std::string>{c.setMicroseconds ? "finished" : "ended"})
            << c.what;
        // Exactly one new setting when the case expects the clock set, otherwise none.
        ASSERT_EQ(setter.targets().size(), setBefore + (c.setMicroseconds ? 1 : 0)) << c.what;
        if (c.setMicroseconds) {
            EXPECT_EQ(setOffsetMicroseconds(setBefore), *c.setMicroseconds) << c.what;
        }
    }
}

TEST_F(SyncEngineAgreementTest, AServerNamedTwiceIsAskedOnceAndCountedOnce) {
    // Names that differ only in letter case count as one server, hence two connections.
    start({"a.example", "b.example", "A.EXAMPLE"});
    EXPECT_EQ(network.connections().size(), 2u);
    // The mean of 1.0 and 1.002 is 1.001.
    answerEach({1.0, 1.002});
    EXPECT_EQ(listener.lines.back(), "Difference/adjustment to computer's clock: +1.001 secs");
    // A name given twice is one server. One server alone runs as the single-server run does, so
    // only its connecting line is logged so far.
    start({"a.example", "a.example"});
    EXPECT_EQ(listener.lines, std::vector<std::string>{"Connecting to:  a.example"})
        << "one server alone is asked as the one-server run asks it";
}

TEST_F(SyncEngineAgreementTest, OnlyTheAgreeingServersAreRecordedWithTheirMedian) {
    // A query measures only; the record is the caller's (SyncRecord).
    SyncEngine query{engineServices(), kQueryRunFlags, listener};
    query.start(kServers);
    scheduler.runPending();
    answerEach({0.5, 0.502, -7200.0, 0.501});
    ASSERT_EQ(listener.outcomes.size(), 1u);
    const auto& agreed = std::get<Agreed>(listener.outcomes[0]);
    // Agreed without a clock setting, and the setter has no target.
    EXPECT_FALSE(agreed.clock);
    EXPECT_TRUE(setter.targets().empty());
    SyncRecord record(settings, directory, clock);
    record.ended(listener.outcomes[0]);
    // Agreeing servers are recorded in offset order, a at 0.500, d at 0.501 and b at 0.502, with
    // their median 0.501. Sources counts all four, agreeing counts three, and the server 7200 s
    // off is left out.
    EXPECT_EQ(settings.text(keys::LastSyncServer), "a.example, d.example, b.example");
    EXPECT_EQ(settings.text(keys::LastSyncOffset), "0.501");
    EXPECT_EQ(settings.text(keys::LastSyncSources), "4");
    EXPECT_EQ(settings.text(keys::LastSyncAgreeing), "3");
    EXPECT_EQ(settings.text(keys::PreviousAutoSync), "") << "nothing was set";

    settings.writeText(keys::LastSyncServer, "before");
    // A NotAgreed outcome leaves the earlier record in place.
    record.ended(NotAgreed{agreed.agreement, false});
    EXPECT_EQ(settings.text(keys::LastSyncServer), "before") << "disagreement records nothing";
}

TEST_F(SyncEngineAgreementTest, AServerStillBusyAfterFifteenSecondsIsLeftOutOfTheCount) {
    // d's lookup takes 20 s, past the 15-second limit.
    resolver.delay("d.example", 20'000);
    start(kServers);
    EXPECT_EQ(network.connections().size(), 3u);
    // Replies to a, b and c. d is still being looked up, so no outcome yet.
    answerEach({2.0, 2.001, 2.002});
    EXPECT_TRUE(listener.outcomes.empty()) << "d.example may still answer";
    // answerEach already moved 20 ms, so this reaches 15 s after the start, when d is given up.
    scheduler.advance(15'000 - 20);
    EXPECT_EQ(linesAfterConnecting(),
              (std::vector<std::string>{
                  "  a.example: +2.0000 s, delay 20 ms", "  b.example: +2.0010 s, delay 20 ms",
                  "  c.example: +2.0020 s, delay 20 ms",
                  "  d.example: time ran out (15 seconds) while looking up d.example",
                  "3 of 3 servers agree within 2 ms.",
                  "Difference/adjustment to computer's clock: +2.001 secs"}));
    // Runs past the lookup's late answer at 20 s.
    scheduler.advance(60'000);
    EXPECT_EQ(network.connections().size(), 3u) << "the late lookup sends nothing";
}

TEST_F(SyncEngineAgreementTest, NtsServersExchangeKeysAtOnceAndMixWithPlainOnes) {
    start({"nts://nts1.example", "a.example", "nts://nts2.example", "nts://nts3.example:4461"});
    // All three key exchanges start together, while the plain server's request goes out at once,
    // so there is one UDP connection so far.
    ASSERT_EQ(tls.requests().size(), 3u) << "every key exchange is under way at once";
    EXPECT_EQ(tls.requests()[2].port, 4461);
    EXPECT_EQ(network.connections().size(), 1u);
    // Each keyExchange completes one pending exchange, after which that server's NTP request opens
    // a connection.
    for (int i = 0; i < 3; ++i)
        keyExchange();
    ASSERT_EQ(network.connections().size(), 4u);
    // Connection 1 belongs to nts1, aimed at its resolved address on port 123.
    EXPECT_EQ(network.connections()[1]->peer, (UdpEndpoint{"192.0.2.21", 123}));
    // Connections run a, nts1, nts2, nts3. Logged names keep the scheme and any port given.
    answerEach({-1.0, -1.001, -1.002, 5.0});
    EXPECT_EQ(
        linesAfterConnecting(),
        (std::vector<std::string>{
            "  a.example: -1.0000 s, delay 20 ms", "  nts://nts1.example: -1.0010 s, delay 20 ms",
            "  nts://nts2.example: -1.0020 s, delay 20 ms",
            "  nts://nts3.example:4461: +5.0000 s, delay 20 ms",
            "3 of 4 servers agree within 2 ms; nts://nts3.example:4461 (+5.00 s) is left out.",
            "Difference/adjustment to computer's clock: -1.001 secs"}));
}

TEST_F(SyncEngineAgreementTest,
       CertificatesFailingOnTheirDatesOnAClockBehindTheBuildAreAskedAgain) {
    const std::vector<std::string> group = {"nts://nts1.example", "nts://nts2.example",
                                            "nts://nts3.example", "nts://nts4.example"};
    // Fails every waiting key exchange on its certificate dates alone, then lets the engine react.
    const auto failDates = [this] {
        while (tls.waiting()) {
            TlsExchangeResult result;
            result.failure = TlsExchangeResult::Failure::Certificate;
            result.detail = "certificate is not yet valid";
            result.certificateDates = true;
            tls.answer(result);
        }
        scheduler.runPending();
    };
    struct Case {
        const char* what;
        double buildDaysAhead; // of the computer's clock
        std::vector<std::optional<double>> ahead;
        std::vector<std::string> last;
    };
    const Case cases[] = {
        {"three agree",
         3,
         {86'400.0, 86'400.001, 86'400.002, std::nullopt},
         {"Difference/adjustment to computer's clock: +86,400.001 secs",
          "The clock was not changed (measuring only)."}},
        {"two agree: not enough",
         3,
         {86'400.0, 86'400.001, std::nullopt, 5.0},
         {"The servers do not agree; the clock was not changed."}},
        {"a clock not behind the build is not doubted",
         -1,
         {},
         {"No server answered; the clock was not changed."}},
    };
    for (const Case& c : cases) {
        // builtAt is relative to the fake clock. Positive days put the build after the computer's
        // clock.
        builtAt = clock.utcMicroseconds() + std::llround(c.buildDaysAhead * 86'400e6);
        // Query flags, so a passing run ends with "measuring only" instead of setting the clock.
        SyncEngine run{engineServices(), kQueryRunFlags, listener};
        listener = test::RecordingListener();
        const auto asked = tls.requests().size();
        run.start(group);
        scheduler.runPending();
        failDates();
        // Entries 0 to 3 of the log are the connecting lines, so the first error is entry 4.
        EXPECT_EQ(listener.lines[4],
                  "  nts://nts1.example: NTS error (certificate): certificate is not yet valid")
            << c.what;
        // A clock not behind the build gets no retry: only the four first requests, and with no
        // answers the run ends.
        if (c.ahead.empty()) {
            EXPECT_EQ(tls.requests().size(), asked + 4) << c.what;
            EXPECT_EQ(lastLines(c.last.size()), c.last) << c.what;
            continue;
        }
        // After four connecting lines and four error lines comes the explanation, entry 8.
        EXPECT_EQ(listener.lines[8], "The computer's clock reads earlier than this program was "
                                     "made, and every NTS server's certificate failed only on its "
                                     "dates.")
            << c.what;
        // Eight requests: the four first tries, then a second round of four with
        // ignoreCertificateDates set.
        ASSERT_EQ(tls.requests().size(), asked + 8) << c.what;
        EXPECT_FALSE(tls.requests()[asked].ignoreCertificateDates) << c.what;
        EXPECT_TRUE(tls.requests()[asked + 4].ignoreCertificateDates) << c.what;
        for (int i = 0; i < 4; ++i)
            keyExchange();
        // In this second round, two agreeing out of three answers do not carry the run, unlike two
        // of two in a plain run. Three agreeing do.
        answerEach(c.ahead);
        scheduler.advance(5000);
        ASSERT_EQ(listener.outcomes.size(), 1u) << c.what;
        EXPECT_EQ(lastLines(c.last.size()), c.last) << c.what;
        // Agreed comes out exactly when the case's last lines begin with the adjustment.
        EXPECT_EQ(std::get_if<Agreed>(&listener.outcomes[0]) != nullptr,
                  c.last.front().starts_with("Difference"))
            << c.what;
    }
}

// A kiss-o'-death reply to the latest request of connection `index`.
Bytes kiss(const Bytes& reply, const char* code) {
    // Leap indicator 3, stratum 0 and the four-letter code as the reference identifier at bytes 12
    // to 15 make the codec read the reply as a kiss-o'-death.
    Bytes bytes = reply;
    bytes[0] = 0xE4;
    bytes[1] = 0;
    std::copy_n(code, 4, bytes.begin() + 12);
    return bytes;
}

TEST_F(SyncEngineAgreementTest, DenyKeepsAServerUnaskedUntilChosenAgainAndRateDoublesItsWait) {
    start(kServers);
    const Bytes deny = kiss(sntpReplyFor(network.connections()[1]->sent[0], 0), "DENY");
    const Bytes rate = kiss(sntpReplyFor(network.connections()[2]->sent[0], 0), "RATE");
    // b refuses outright and c asks to be asked less often, both before answerEach, which then
    // skips them.
    deliverTo(1, deny);
    deliverTo(2, rate);
    answerEach({0.1, std::nullopt, std::nullopt, 0.1});
    EXPECT_EQ(linesAfterConnecting()[0],
              "  b.example: Server refused the request - kiss code DENY");
    // a and d at the same offset are two of two and still set the clock.
    EXPECT_EQ(listener.ends(), std::vector<std::string>{"finished"});

    // c's first RATE wait is 20 s, so 10 s later it has about 10 s to go.
    scheduler.advance(10'000);
    start(kServers);
    // 4 + 2, for a and d.
    EXPECT_EQ(network.connections().size(), 6u) << "only a and d are asked";
    EXPECT_EQ(linesAfterConnecting(),
              (std::vector<std::string>{
                  "  b.example: not asked: it refused earlier (kiss code DENY); choose it again "
                  "to ask it",
                  "  c.example: not asked: it asked to be asked less often (kiss code RATE); it "
                  "is asked again in 10 seconds"}));
    answerEach({0.1, 0.1});

    // 20 s after the first RATE, c is asked again, as connection 7 between a and d.
    scheduler.advance(10'000);
    start(kServers);
    EXPECT_EQ(network.connections().size(), 9u) << "c's wait of 20 seconds is over";
    deliverTo(7, kiss(sntpReplyFor(network.connections()[7]->sent[0], 0), "RATE"));
    answerEach({0.1, std::nullopt, 0.1});
    // The second RATE doubles the wait to 40 s. 39 s later, c has about 1 s left.
    scheduler.advance(39'000);
    start(kServers);
    EXPECT_EQ(linesAfterConnecting()[1],
              "  c.example: not asked: it asked to be asked less often (kiss code RATE); it is "
              "asked again in 1 seconds")
        << "the second RATE doubled the wait to 40 seconds";
    answerEach({0.1, 0.1});

    // Choosing b again, even in other letter case, clears its refusal. c is still inside its 40 s,
    // so a, b and d are asked.
    kisses.chosenAnew("B.example");
    start(kServers);
    EXPECT_EQ(network.openCount(), 3);
}

TEST_F(SyncEngineAgreementTest, AServerThatRefusedIsNotAskedAloneEither) {
    directory.SetChosenHost("time.nist.gov");
    resolver.addHost("time.nist.gov", {"192.0.2.10"});
    start({"time.nist.gov"});
    // An RSTR kiss answers the one-server run.
    deliver(kiss(sntpReply(), "RSTR"));
    start({"time.nist.gov"});
    // The second run reports the standing refusal instead of asking, and opens no new connection.
    EXPECT_EQ(listener.lines,
              (std::vector<std::string>{
                  "Connecting to:  time.nist.gov",
                  "time.nist.gov is not asked: it refused earlier (kiss code RSTR); choose it "
                  "again to ask it"}));
    EXPECT_EQ(listener.ends(), std::vector<std::string>{"ended"});
    EXPECT_EQ(network.connections().size(), 1u);
}

} // namespace
} // namespace korvane
