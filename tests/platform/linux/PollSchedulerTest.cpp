#include "platform/linux/PollScheduler.h"

#include <gtest/gtest.h>

#include <thread>
#include <unistd.h>

namespace korvane {
namespace {

// The console loop runs on real time; the intervals are a few milliseconds, so each test
// ends in well under a second.
TEST(PollScheduler, TimersTickUntilTheLoopIsToldToQuit) {
    PollScheduler loop;
    auto timer = loop.createTimer();
    int ticks = 0;
    timer->setInterval(2);
    timer->onTick([&] {
        if (++ticks == 3)
            loop.quit(7);
    });
    timer->setEnabled(true);
    EXPECT_EQ(loop.run(), 7);
    EXPECT_EQ(ticks, 3);
}

TEST(PollScheduler, WorkPostedFromAnotherThreadWakesTheLoop) {
    PollScheduler loop;
    std::thread poster([&] { loop.post([&] { loop.quit(0); }); });
    EXPECT_EQ(loop.run(), 0);
    poster.join();
}

TEST(PollScheduler, AHandlerThatLetsEventsRunIsNotReenteredAndMayStopItsTimer) {
    PollScheduler loop;
    auto timer = loop.createTimer();
    auto stopper = loop.createTimer();
    int depth = 0, deepest = 0, ticks = 0;
    timer->setInterval(1);
    timer->onTick([&] {
        ++ticks;
        deepest = std::max(deepest, ++depth);
        std::this_thread::sleep_for(std::chrono::milliseconds(3)); // due again meanwhile
        loop.doEvents();
        --depth;
        timer->setEnabled(false);
    });
    stopper->setInterval(20);
    stopper->onTick([&] { loop.quit(0); });
    timer->setEnabled(true);
    stopper->setEnabled(true);
    loop.run();
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(ticks, 1);
}

TEST(PollScheduler, ATimerDestroyedByAnotherHandlerNeverTicks) {
    PollScheduler loop;
    auto first = loop.createTimer();
    auto second = loop.createTimer();
    bool secondTicked = false;
    first->setInterval(1);
    second->setInterval(1);
    first->onTick([&] {
        second.reset();
        loop.quit(0);
    });
    second->onTick([&] { secondTicked = true; });
    first->setEnabled(true);
    second->setEnabled(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(3)); // both due in the same pass
    loop.run();
    EXPECT_FALSE(secondTicked);
}

// A pipe whose reading end is closed reports an error condition on its writing end, as
// /proc/self/mountinfo does on a mount change.
TEST(PollScheduler, AWatchedDescriptorsConditionRunsItsHandlerWhileTheWatchLives) {
    PollScheduler loop;
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    int signalled = 0;
    auto watch = loop.watchExceptional(ends[1], [&] {
        if (++signalled == 2)
            loop.quit(3);
    });
    EXPECT_EQ(loop.run(), 3);
    watch.reset();
    auto timer = loop.createTimer();
    timer->setInterval(5);
    timer->onTick([&] { loop.quit(4); });
    timer->setEnabled(true);
    EXPECT_EQ(loop.run(), 4);
    EXPECT_EQ(signalled, 2) << "an ended watch runs nothing";
    ::close(ends[1]);
}

} // namespace
} // namespace korvane
