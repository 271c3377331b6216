/*
 * Tests a fetcher that downloads one address under a byte limit and hands its done callback either
 * the whole body or nullopt. The fixture gives FakeHttpClient and LimitedFetch the same
 * VirtualScheduler, so each test moves time by hand and decides exactly when headers, bytes or
 * stalls happen. Every test checks when the single answer arrives, whether it is a body or
 * nullopt, and that openTransfers() is back to zero afterwards.
 */
#include "update/LimitedFetch.h"

#include "platform/fake/FakeHttpClient.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// The members are built in declaration order, so scheduler exists before http and fetch are
// constructed with it.
struct LimitedFetchTest : ::testing::Test {
    VirtualScheduler scheduler;
    FakeHttpClient http{scheduler};
    LimitedFetch fetch{http, scheduler};
    std::vector<std::optional<std::string>> results;

    // Each answer is appended to results, so a test can count the answers as well as read them,
    // and a nullopt entry marks a fetch that was given up.
    void start(const std::string& url, std::uint64_t limit) {
        fetch.start(url, limit, [this](std::optional<std::string> body) {
            results.push_back(std::move(body));
        });
    }
};

TEST_F(LimitedFetchTest, HandsOnOnlyCompleteBodiesWithinTheLimit) {
    struct Case {
        const char* url;
        std::uint64_t limit;
        std::optional<std::string> expected;
    };
    http.serve("https://h/small", "3.4");
    http.serve("https://h/big", std::string(65, 'x'));
    http.serve("http://h/plain", "3.4");
    // "3.4" is three bytes, so a limit of 3 still passes and 2 fails, and the 65-byte body fails
    // under 64. An address that was never served and any plain http address also end in nullopt.
    const Case cases[] = {
        {"https://h/small", 64, "3.4"},          {"https://h/small", 3, "3.4"},
        {"https://h/small", 2, std::nullopt},    {"https://h/big", 64, std::nullopt},
        {"https://h/missing", 64, std::nullopt}, {"http://h/plain", 64, std::nullopt},
    };
    for (const Case& c : cases) {
        results.clear();
        start(c.url, c.limit);
        // The done callback must not run inside start(); it waits for the scheduler.
        EXPECT_TRUE(results.empty()) << "answered before the event loop ran";
        scheduler.runPending();
        ASSERT_EQ(results.size(), 1u) << c.url;
        EXPECT_EQ(results[0], c.expected) << c.url << " limit " << c.limit;
        EXPECT_EQ(http.openTransfers(), 0);
    }
    // Rejecting the plain http address means no request for it ever reaches the client.
    EXPECT_EQ(std::count(http.requests().begin(), http.requests().end(), "http://h/plain"), 0)
        << "a plain http address is never asked for";
}

// No answer comes one millisecond before kStallLimitMs, and the answer comes exactly at it.
TEST_F(LimitedFetchTest, GivesUpAfterThirtySecondsWithoutProgress) {
    http.stall("https://h/stalls", 10);
    start("https://h/stalls", 64);
    scheduler.runPending();
    scheduler.advance(kStallLimitMs - 1);
    EXPECT_TRUE(results.empty());
    scheduler.advance(1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], std::nullopt);
    EXPECT_EQ(http.openTransfers(), 0) << "the stalled transfer is cancelled";
    // Advancing far beyond the limit checks that the given-up fetch never calls back a second
    // time.
    scheduler.advance(10 * kStallLimitMs);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(LimitedFetchTest, GivesUpAnswersWhoseHeadersHaveNotEndedAfterTenSeconds) {
    struct Case {
        const char* url;
        int givenUpAfterMs;
    };
    http.withholdHeaders("https://h/no-headers");
    http.stall("https://h/stalled-body");
    // A body slow to come after prompt headers is the stall limit's to judge.
    for (const Case c : {Case{"https://h/no-headers", kHeaderLimitMs},
                         Case{"https://h/stalled-body", kStallLimitMs}}) {
        results.clear();
        start(c.url, 64);
        scheduler.advance(c.givenUpAfterMs - 1);
        EXPECT_TRUE(results.empty()) << c.url;
        scheduler.advance(1);
        ASSERT_EQ(results.size(), 1u) << c.url;
        EXPECT_EQ(results[0], std::nullopt);
        EXPECT_EQ(http.openTransfers(), 0) << c.url << ": the transfer is cancelled";
    }
}

// Each trickle of new bytes lands within the stall limit, so the limit restarts each time.
// Reaching exactly 64 bytes is allowed; 65 fails at once, without any advance of time.
TEST_F(LimitedFetchTest, ProgressRestartsTheStallCountUntilTheLimitIsPassed) {
    http.stall("https://h/stalls");
    start("https://h/stalls", 64);
    scheduler.advance(kStallLimitMs - 1);
    http.trickle("https://h/stalls", 30);
    scheduler.advance(kStallLimitMs - 1);
    http.trickle("https://h/stalls", 64);
    scheduler.advance(kStallLimitMs - 1);
    EXPECT_TRUE(results.empty()) << "progress keeps the fetch alive";
    http.trickle("https://h/stalls", 65);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], std::nullopt) << "an oversized body is given up at once";
    EXPECT_EQ(http.openTransfers(), 0);
}

// Each step adds one byte every 20000 ms, well inside the stall limit, so only the overall
// deadline can end the fetch. The loop stops at the last multiple of 20000 below kFetchDeadlineMs,
// and the following advance reaches the deadline exactly.
TEST_F(LimitedFetchTest, GivesUpAfterAnHourHoweverItProgresses) {
    http.stall("https://h/slow");
    start("https://h/slow", 1000);
    for (std::uint64_t received = 1; received * 20000 < kFetchDeadlineMs; ++received) {
        scheduler.advance(20000);
        http.trickle("https://h/slow", received);
    }
    EXPECT_TRUE(results.empty());
    scheduler.advance(20000); // an hour since the start
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], std::nullopt);
    EXPECT_EQ(http.openTransfers(), 0);
}

// The last argument, 10, is tested against the bytes gained in each window. 300 bytes in a
// thirty-second window passes, 299 fails. The progress callback reports totals as they arrive.
TEST_F(LimitedFetchTest, ALeastRateIsHeldOverEveryThirtySeconds) {
    http.stall("https://h/rate");
    std::vector<std::uint64_t> progress;
    fetch.start(
        "https://h/rate", 1'000'000,
        [this](std::optional<std::string> body) { results.push_back(std::move(body)); },
        [&](std::uint64_t received) { progress.push_back(received); }, 10);
    // 300 bytes in each of the first two windows, then 299 in the third, in two parts
    // each (10 and 25 seconds into the window), well within the stall limit.
    for (const auto& [first, second] : {std::pair{150, 300}, {450, 600}, {750, 899}}) {
        scheduler.advance(10000);
        http.trickle("https://h/rate", first);
        scheduler.advance(15000);
        http.trickle("https://h/rate", second);
        // 10000 + 15000 + (kStallLimitMs - 25000 - 1) brings time to one millisecond before the
        // window ends; the following advance of 1 closes it.
        scheduler.advance(kStallLimitMs - 25000 - 1);
        EXPECT_TRUE(results.empty()) << second;
        scheduler.advance(1);
    }
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], std::nullopt);
    // Progress receives the running total from each trickle, not the size of each increment.
    EXPECT_EQ(progress, (std::vector<std::uint64_t>{150, 300, 450, 600, 750, 899}));
    EXPECT_EQ(http.openTransfers(), 0);
}

// The done handler starts a second fetch on the same LimitedFetch object. The first runPending
// delivers "a" and starts "b", and the second runPending delivers "b".
TEST_F(LimitedFetchTest, ADoneHandlerMayStartTheNextFetch) {
    http.serve("https://h/a", "a");
    http.serve("https://h/b", "b");
    fetch.start("https://h/a", 64, [this](std::optional<std::string> body) {
        results.push_back(body);
        start("https://h/b", 64);
    });
    scheduler.runPending();
    scheduler.runPending();
    EXPECT_EQ(results, (std::vector<std::optional<std::string>>{"a", "b"}));
}

} // namespace
} // namespace korvane
