#include "timesync/SyncEngine.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeClockSetter.h"
#include "platform/fake/FakeNameResolver.h"
#include "platform/fake/FakeUdpNetwork.h"
#include "platform/fake/MemorySettingsStore.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// What a window-less user of the engine (the console command) sees.
class RecordingListener : public SyncListener {
public:
    void syncLogLine(const std::string& line) override { events.push_back(line); }
    void syncFailed(int retryDelaySeconds) override {
        events.push_back("failed " + std::to_string(retryDelaySeconds));
    }
    void syncEndedWithoutResult() override { events.push_back("ended"); }
    void syncFinished() override { events.push_back("finished"); }

    std::vector<std::string> events;
};

class SyncEngineTest : public testing::Test {
protected:
    SyncEngineTest() {
        directory.LoadServers("1;-1;United States;(All States);;time.nist.gov;1;NIST\n");
        directory.SetChosenHost("time.nist.gov");
        resolver.addHost("time.nist.gov", {"192.0.2.10"});
    }

    // The server's reply to the latest request, its clock one second ahead.
    void answer() {
        std::vector<std::uint8_t> packet(48, 0);
        packet[0] = 0x24;
        packet[1] = 1;
        const auto& sent = network.connections().back()->sent.back();
        std::copy(sent.begin() + 40, sent.end(), packet.begin() + 24);
        const std::uint64_t seconds = 3'974'605'201; // 2025-12-13 09:00:01 UTC
        for (const int field : {32, 40})             // receive and transmit
            for (int i = 0; i < 4; ++i)
                packet[field + i] = static_cast<std::uint8_t>(seconds >> (24 - 8 * i));
        network.deliver(packet);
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
    std::uint64_t nonce = 7;
    RecordingListener listener;
    SyncEngine engine{{scheduler,
                       clock,
                       settings,
                       directory,
                       resolver,
                       network,
                       setter,
                       [this] { return ++nonce; },
                       {}},
                      kQueryRunFlags,
                      listener};
};

TEST_F(SyncEngineTest, AnAnsweredQueryLogsTheDifferenceAndFinishes) {
    engine.Start();
    scheduler.runPending();
    answer();
    ASSERT_EQ(listener.events.size(), 6u);
    EXPECT_EQ(listener.events[0], "Connecting to:  time.nist.gov");
    EXPECT_EQ(listener.events[4], "Difference/adjustment to computer's clock: +1.000 secs");
    EXPECT_EQ(listener.events[5], "finished");
    EXPECT_TRUE(setter.targets().empty());
    // Kept for the fleet metrics, though the clock stays as it is.
    EXPECT_EQ(settings.text(keys::LastSyncOffset), "1");
    EXPECT_EQ(settings.text(keys::LastSyncTime),
              std::to_string(clock.utcMicroseconds() / 1'000'000));
    EXPECT_EQ(settings.text(keys::LastSyncServer), "time.nist.gov");
}

TEST_F(SyncEngineTest, EachTimeOutTellsALongerRetryDelayWithoutRetryingByItself) {
    for (const char* expected : {"failed 10", "failed 20", "failed 40"}) {
        listener.events.clear();
        engine.Start();
        scheduler.advance(5000);
        EXPECT_EQ(listener.events.back(), expected);
        EXPECT_EQ(listener.events.size(), 8u) << "connecting, six lines of advice, failed";
    }
    scheduler.advance(700'000);
    EXPECT_EQ(network.connections().size(), 3u);
}

TEST_F(SyncEngineTest, AStoppedAttemptTellsNothingMore) {
    engine.Start();
    scheduler.runPending();
    engine.Stop();
    answer();
    scheduler.advance(60'000);
    EXPECT_EQ(listener.events, std::vector<std::string>{"Connecting to:  time.nist.gov"});
    EXPECT_TRUE(engine.SocketTags().empty());
}

TEST_F(SyncEngineTest, ADatagramOfAnotherSizeIsLoggedAndTheWaitForTheReplyGoesOn) {
    for (const std::size_t size : {std::size_t{47}, std::size_t{232}, std::size_t{0}}) {
        listener.events.clear();
        engine.Start();
        scheduler.runPending();
        network.deliver(std::vector<std::uint8_t>(size, 0x24));
        network.deliver(std::vector<std::uint8_t>(size, 0x24)); // a flood logs one line
        scheduler.runPending();
        EXPECT_EQ(listener.events,
                  (std::vector<std::string>{"Connecting to:  time.nist.gov",
                                            "Invalid reply - expected 48 bytes, Received " +
                                                std::to_string(size) + " bytes"}));
        answer();
        EXPECT_EQ(listener.events.back(), "finished") << size;
    }
    // Alone, it leaves the time-out to end the attempt.
    engine.Start();
    scheduler.runPending();
    network.deliver(std::vector<std::uint8_t>(47, 0));
    scheduler.advance(4999);
    EXPECT_EQ(listener.events.back(), "Invalid reply - expected 48 bytes, Received 47 bytes");
    scheduler.advance(1);
    EXPECT_EQ(listener.events.back(), "failed 10");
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
        listener.events.clear();
        const auto sent = network.connections().size();
        engine.Start();
        scheduler.advance(14'999);
        EXPECT_EQ(listener.events.size(), 1u) << c.line;
        scheduler.advance(1);
        ASSERT_EQ(listener.events.size(), 9u) << c.line;
        EXPECT_EQ(listener.events[1], c.line);
        EXPECT_EQ(listener.events[7], "   the program can access UDP port 123.");
        EXPECT_EQ(listener.events[8], "failed 10");
        engine.ResetRetryDelay();
        scheduler.advance(60'000); // a lookup that ends later sends nothing
        EXPECT_EQ(listener.events.size(), 9u) << c.line;
        EXPECT_EQ(network.connections().size(), sent + (c.lookupMs < 15'000 ? 1 : 0));
    }
}

} // namespace
} // namespace korvane
