#include "platform/linux/LinuxNameResolver.h"
#include "platform/ThreadedPostQueue.h"

#include "platform/Ipv6Loopback.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace korvane {
namespace {

using namespace std::chrono_literals;

// Only names that never leave the machine: numeric addresses, localhost (hosts file)
// and the empty name.
TEST(LinuxNameResolver, AnswersThroughTheEventLoopForIpv4Ipv6AndUnresolvableNames) {
    ThreadedPostQueue loop;
    LinuxNameResolver resolver(loop);
    struct Case {
        std::string host;
        std::string expected; // among the addresses; empty: no address at all
    };
    // "localhost.", fully qualified, is still found in the hosts file.
    const Case cases[] = {{"127.0.0.1", "127.0.0.1"},
                          {"::1", "::1"},
                          {"localhost", "127.0.0.1"},
                          {"localhost.", "127.0.0.1"},
                          {"", ""}};
    for (const auto& c : cases) {
        if (c.host == "::1" && !test::ipv6LoopbackAvailable())
            continue;
        std::optional<std::vector<std::string>> answer;
        resolver.resolve(c.host, [&](std::vector<std::string> addresses) { answer = addresses; });
        EXPECT_FALSE(answer) << "answered before the event loop ran: " << c.host;
        ASSERT_TRUE(loop.runNext(10s)) << c.host;
        ASSERT_TRUE(answer);
        if (c.expected.empty())
            EXPECT_TRUE(answer->empty()) << c.host;
        else
            EXPECT_NE(std::find(answer->begin(), answer->end(), c.expected), answer->end())
                << c.host;
    }
}

TEST(LinuxNameResolver, DropsAnswersThatComeAfterItIsGone) {
    ThreadedPostQueue loop;
    bool answered = false;
    {
        LinuxNameResolver resolver(loop);
        resolver.resolve("127.0.0.1", [&](std::vector<std::string>) { answered = true; });
    }
    loop.runNext(200ms);
    EXPECT_FALSE(answered);
}

} // namespace
} // namespace korvane
