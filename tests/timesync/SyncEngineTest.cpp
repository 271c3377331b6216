/*
 * Tests the engine as a query run with a plain SNTP server, using the rig's fake resolver, network
 * and scheduler. A run resolves the chosen host, sends one request to port 123 and reports its
 * lines and one outcome to the recording listener. The fixture keeps one engine across starts, so
 * the retry delay grows from attempt to attempt until `resetRetryDelay` is called. The tests check
 * that a query leaves the clock, the settings and the server list alone, that a time-out advises a
 * retry without retrying, that `stop` silences the engine, that wrong-sized datagrams are reported
 * once, and that the 15-second run limit includes the name lookup.
 */
#include "timesync/SyncEngine.h"
#include "timesync/SyncRig.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// What a window-less user of the engine (the console command) is told.
class SyncEngineTest : public testing::Test, protected test::SyncRig {
protected:
    SyncEngineTest() {
        directory.SetChosenHost("time.nist.gov");
        resolver.addHost("time.nist.gov", {"192.0.2.10"});
    }

    test::RecordingListener listener;
    // `listener` is declared above, so it exists before the engine is built with it.
    SyncEngine engine{engineServices(), kQueryRunFlags, listener};
};

TEST_F(SyncEngineTest, AnAnsweredQueryReportsTheMeasurementAndKeepsNothing) {
    // Kept so the test can show the server list's round trip is not updated.
    const int roundTrip = directory.Servers()[test::kChosenPosition]->RoundTrip();
    engine.start();
    scheduler.runPending();
    deliver(sntpReply(1.0));
    ASSERT_EQ(listener.lines.size(), 6u);
    EXPECT_EQ(listener.lines[0], "Connecting to:  time.nist.gov");
    EXPECT_EQ(listener.lines[4], "Difference/adjustment to computer's clock: +1.000 secs");
    EXPECT_EQ(listener.lines[5], "The clock was not changed (measuring only).");
    EXPECT_EQ(listener.ends(), std::vector<std::string>{"finished"});
    const auto& answer = std::get<Answered>(listener.outcomes[0]);
    EXPECT_FALSE(answer.clock) << "a query leaves the clock alone";
    EXPECT_TRUE(setter.targets().empty());
    const SyncSource& source = answer.measurement.source;
    EXPECT_EQ(source.server, "time.nist.gov");
    EXPECT_EQ(source.position, test::kChosenPosition);
    EXPECT_EQ(source.address, (UdpEndpoint{"192.0.2.10", 123}));
    EXPECT_FALSE(source.nts);
    EXPECT_EQ(answer.measurement.reply.stratum, 1);
    EXPECT_DOUBLE_EQ(answer.measurement.reply.offsetSeconds, 1.0);
    // Keeping the measurement is the caller's step.
    EXPECT_FALSE(store.read("Korvane", "Settings", "LastSyncOffset"));
    EXPECT_EQ(directory.Servers()[test::kChosenPosition]->RoundTrip(), roundTrip);
}

TEST_F(SyncEngineTest, EachTimeOutTellsALongerRetryDelayWithoutRetryingByItself) {
    // The advised delay doubles with each time-out on this engine: 10, 20, then 40.
    for (const char* expected :
         {"failed 10 (UDP port 123)", "failed 20 (UDP port 123)", "failed 40 (UDP port 123)"}) {
        listener = test::RecordingListener();
        engine.start();
        scheduler.advance(5000);
        EXPECT_EQ(listener.ends(), std::vector<std::string>{expected});
        EXPECT_EQ(listener.lines, std::vector<std::string>{"Connecting to:  time.nist.gov"})
            << "the advice is the caller's to word";
        const auto& timedOut = std::get<TimedOut>(listener.outcomes[0]);
        EXPECT_EQ(timedOut.limit, TimeLimit::Reply);
        EXPECT_EQ(timedOut.seconds, 5);
        EXPECT_EQ(timedOut.wait.server, (UdpEndpoint{"192.0.2.10", 123}));
    }
    // Waiting long past every delay opens no new connection: only the three starts sent anything.
    scheduler.advance(700'000);
    EXPECT_EQ(network.connections().size(), 3u);
}

TEST_F(SyncEngineTest, AStoppedAttemptTellsNothingMore) {
    engine.start();
    scheduler.runPending();
    // Stopped after the request went out, so the later reply and timers must produce nothing.
    engine.stop();
    deliver(sntpReply());
    scheduler.advance(60'000);
    EXPECT_EQ(listener.lines, std::vector<std::string>{"Connecting to:  time.nist.gov"});
    EXPECT_TRUE(listener.outcomes.empty());
    EXPECT_TRUE(engine.socketTags().empty());
}

TEST_F(SyncEngineTest, ADatagramOfAnotherSizeIsReportedAndTheWaitForTheReplyGoesOn) {
    // Each size differs from 48, including an empty datagram.
    for (const std::size_t size : {std::size_t{47}, std::size_t{232}, std::size_t{0}}) {
        listener = test::RecordingListener();
        engine.start();
        scheduler.runPending();
        network.deliver(std::vector<std::uint8_t>(size, 0x24));
        network.deliver(std::vector<std::uint8_t>(size, 0x24)); // a flood reports one
        scheduler.runPending();
        EXPECT_EQ(listener.lines,
                  (std::vector<std::string>{"Connecting to:  time.nist.gov",
                                            "Invalid reply - expected 48 bytes, Received " +
                                                std::to_string(size) + " bytes"}));
        // The real reply still finishes the attempt after the bad datagrams.
        deliver(sntpReply());
        EXPECT_EQ(listener.ends(), std::vector<std::string>{"finished"}) << size;
    }
    // Alone, it leaves the time-out to end the attempt.
    engine.start();
    scheduler.runPending();
    network.deliver(std::vector<std::uint8_t>(47, 0));
    // 4999 ms stays 1 ms inside the 5-second reply limit.
    scheduler.advance(4999);
    EXPECT_EQ(listener.lines.back(), "Invalid reply - expected 48 bytes, Received 47 bytes");
    scheduler.advance(1);
    EXPECT_EQ(listener.ends().back(), "failed 10 (UDP port 123)");
}

TEST_F(SyncEngineTest, TheWholeRunEndsFifteenSecondsAfterItsStartNameLookupIncluded) {
    struct Case {
        int lookupMs;
        const char* line;
    };
    const Case cases[] = {
        {20'000, "Time ran out (15 seconds) while looking up time.nist.gov"},
        {12'000, "Time ran out (15 seconds) while waiting for the reply from 192.0.2.10:123"},
    };
    for (const Case& c : cases) {
        resolver.delay("time.nist.gov", c.lookupMs);
        listener = test::RecordingListener();
        const auto sent = network.connections().size();
        engine.start();
        scheduler.advance(14'999);
        EXPECT_EQ(listener.lines.size(), 1u) << c.line;
        scheduler.advance(1);
        ASSERT_EQ(listener.lines.size(), 2u) << c.line;
        EXPECT_EQ(listener.lines[1], c.line);
        EXPECT_EQ(std::get<TimedOut>(listener.outcomes[0]).limit, TimeLimit::Run);
        EXPECT_EQ(listener.ends(), std::vector<std::string>{"failed 10 (UDP port 123)"});
        // Resets the doubling so the next case again expects a delay of 10.
        engine.resetRetryDelay();
        scheduler.advance(60'000); // a lookup that ends later sends nothing
        EXPECT_EQ(listener.lines.size(), 2u) << c.line;
        // The 12 s lookup ended in time and sent one request; the 20 s lookup ended after the run
        // and sent nothing.
        EXPECT_EQ(network.connections().size(), sent + (c.lookupMs < 15'000 ? 1 : 0));
    }
}

} // namespace
} // namespace korvane
