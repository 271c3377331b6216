#include "platform/linux/LinuxDiskCounters.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/VirtualScheduler.h"
#include "platform/linux/MetricsFixtures.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// The table holds whole disks (sda, nvme0n1, cciss/c0d0, whose /sys/block entry is
// "cciss!c0d0") beside partitions, a loop, a device-mapper, an md, a zram and a RAM
// device, which have no device link and would count their members' bytes again, and a
// row whose counter is no number.
TEST(LinuxDiskCounters, CountsWholePhysicalDisksOnly) {
    VirtualScheduler scheduler;
    FakeClock clock(scheduler, 45000);
    LinuxDiskCounters counters(test::metricsFixture("disks"), clock);
    scheduler.advance(1500);
    const auto sample = counters.read();
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->monotonicNanoseconds, 1'500'000'000);
    EXPECT_EQ(sample->disks, (std::vector<DiskTotals>{{"sda", 204800 * 512, 102400 * 512},
                                                      {"nvme0n1", 40960 * 512, 8192 * 512},
                                                      {"cciss/c0d0", 16 * 512, 32 * 512}}));
    EXPECT_EQ(counters.read()->disks.size(), 3u) << "the same again";
}

TEST(LinuxDiskCounters, WithoutTheTableThereIsNoSample) {
    VirtualScheduler scheduler;
    FakeClock clock(scheduler, 45000);
    LinuxDiskCounters counters(test::metricsFixture("processes"), clock);
    EXPECT_FALSE(counters.read());
}

} // namespace
} // namespace korvane
