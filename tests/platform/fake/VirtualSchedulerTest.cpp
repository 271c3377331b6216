/*
 * Tests VirtualScheduler, whose clock moves only when advance is called. Each enabled timer fires
 * at every multiple of its interval that the clock reaches, in time order. The tests cover
 * ordering across two timers, how re-enabling affects the time counted toward the next tick,
 * doEvents called from inside a handler, and a handler that destroys its own timer.
 */
#include "platform/fake/VirtualScheduler.h"

#include <gtest/gtest.h>

#include <string>

namespace korvane {
namespace {

TEST(VirtualScheduler, FiresDueTicksInOrder) {
    VirtualScheduler scheduler;
    std::string log;
    auto fast = scheduler.createTimer();
    auto slow = scheduler.createTimer();
    fast->setInterval(300);
    slow->setInterval(500);
    fast->onTick([&] { log += "f" + std::to_string(scheduler.now()) + " "; });
    slow->onTick([&] { log += "s" + std::to_string(scheduler.now()) + " "; });
    fast->setEnabled(true);
    slow->setEnabled(true);
    scheduler.advance(1000);
    // Ticks fall at 300, 500, 600, 900 and 1000, interleaved by time. The next ones (1200 and
    // 1500) lie past the advance, so fast fires three times and slow twice.
    EXPECT_EQ(log, "f300 s500 f600 f900 s1000 ");
    EXPECT_EQ(scheduler.now(), 1000);
}

TEST(VirtualScheduler, EnablingARunningTimerKeepsItsCountButReEnablingRestarts) {
    VirtualScheduler scheduler;
    int ticks = 0;
    auto timer = scheduler.createTimer();
    timer->setInterval(1000);
    timer->onTick([&] { ++ticks; });
    timer->setEnabled(true);
    scheduler.advance(600);
    // Enabling a timer that is already enabled keeps the 600 ms already counted, so the tick still
    // comes at 1000.
    timer->setEnabled(true);
    scheduler.advance(400);
    EXPECT_EQ(ticks, 1);
    scheduler.advance(600);
    // Disabling then enabling at 1600 restarts the count, so there is no tick at 2500 and one at
    // 2600.
    timer->setEnabled(false);
    timer->setEnabled(true);
    scheduler.advance(900);
    EXPECT_EQ(ticks, 1);
    scheduler.advance(100);
    EXPECT_EQ(ticks, 2);
}

TEST(VirtualScheduler, DoEventsRunsOtherDueWorkButNeverReentersTheCaller) {
    VirtualScheduler scheduler;
    int outerTicks = 0, innerTicks = 0, posted = 0;
    auto outer = scheduler.createTimer();
    auto inner = scheduler.createTimer();
    outer->setInterval(100);
    inner->setInterval(100);
    inner->onTick([&] { ++innerTicks; });
    outer->onTick([&] {
        ++outerTicks;
        scheduler.post([&] { ++posted; });
        // doEvents runs the posted work and the inner timer due at this instant, but never runs
        // outer again from inside its own handler.
        scheduler.doEvents(); // the inner timer is due at the same instant
        EXPECT_EQ(innerTicks, outerTicks);
        EXPECT_EQ(posted, outerTicks);
    });
    outer->setEnabled(true);
    inner->setEnabled(true);
    scheduler.advance(300);
    EXPECT_EQ(outerTicks, 3);
    EXPECT_EQ(innerTicks, 3);
}

TEST(VirtualScheduler, ATimerMayDestroyItselfInItsHandler) {
    VirtualScheduler scheduler;
    auto timer = scheduler.createTimer();
    int ticks = 0;
    timer->setInterval(10);
    timer->onTick([&] {
        ++ticks;
        // Resetting the only owner destroys the timer mid-handler. The scheduler must neither tick
        // it again nor touch it, so 100 ms gives one tick rather than ten.
        timer.reset();
    });
    timer->setEnabled(true);
    scheduler.advance(100);
    EXPECT_EQ(ticks, 1);
}

} // namespace
} // namespace korvane
