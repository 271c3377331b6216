#include "metrics/DiskRate.h"
#include "platform/fake/FakeSystemReadings.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// Rates summed over the disks, each as a share of its highest so far; a disk that
// appears counts from its second reading.
TEST(DiskRate, RatesOverTheDisksAsSharesOfTheHighestSeen) {
    FakeDiskCounters counters;
    counters.sample->disks = {{"sda", 1000, 5000}};
    DiskRate rate(counters);
    EXPECT_FALSE(rate.sample()) << "a rate needs two readings";

    counters.sample->disks = {{"sda", 1000 + 4'000'000, 5000 + 1'000'000}};
    auto rates = rate.sample();
    ASSERT_TRUE(rates);
    EXPECT_DOUBLE_EQ(rates->readPerSecond, 4'000'000);
    EXPECT_DOUBLE_EQ(rates->writtenPerSecond, 1'000'000);
    EXPECT_EQ(rates->readPercent, 100);
    EXPECT_EQ(rates->writtenPercent, 100);

    counters.sample->disks = {{"sda", 1000 + 5'000'000, 5000 + 1'000'000}, {"sdb", 7'000'000, 0}};
    rates = rate.sample();
    ASSERT_TRUE(rates);
    EXPECT_DOUBLE_EQ(rates->readPerSecond, 1'000'000);
    EXPECT_DOUBLE_EQ(rates->writtenPerSecond, 0);
    EXPECT_EQ(rates->writtenPercent, 0);
    EXPECT_EQ(rates->readPercent, 25);
    EXPECT_EQ(rates->disks.size(), 2u);

    counters.sample.reset();
    EXPECT_FALSE(rate.sample());
}

} // namespace
} // namespace korvane
