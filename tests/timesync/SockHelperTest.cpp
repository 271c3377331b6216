/*
 * Checks TimeServer::IpAddr through SockHelper. Brackets and port are stripped from the host text
 * before the lookup. The answer arrives only when the event loop runs. An unknown or empty host
 * answers with the empty string.
 */
#include "timesync/SockHelper.h"
#include "platform/fake/FakeNameResolver.h"
#include "timesync/TimeServer.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(SockHelper, IpAddrLooksTheHostUpOnEveryCallAndGivesItsFirstAddressOrNothing) {
    VirtualScheduler scheduler;
    FakeNameResolver resolver(scheduler);
    resolver.addHost("ntp.metas.ch", {"192.0.2.7", "2001:db8::7"});
    resolver.addHost("::1", {"::1"});
    SockHelper sockets(resolver);
    struct Case {
        const char* hostName;
        const char* address;
    };
    const Case cases[] = {
        {"ntp.metas.ch", "192.0.2.7"}, {"[::1]:11123", "::1"}, {"no.such.host", ""}, {"", ""}};
    for (const auto& c : cases) {
        TimeServer server;
        server.SetHostName(c.hostName);
        std::optional<std::string> answer;
        server.IpAddr(sockets, [&](std::string address) { answer = address; });
        EXPECT_FALSE(answer) << "answered before the event loop ran";
        scheduler.runPending();
        EXPECT_EQ(answer, c.address) << c.hostName;
    }
    // Four cases and four lookups recorded, so every call, even the one with the empty name,
    // reached the resolver.
    EXPECT_EQ(resolver.lookups().size(), std::size(cases));
}

} // namespace
} // namespace korvane
