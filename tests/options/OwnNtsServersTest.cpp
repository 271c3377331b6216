#include "options/OwnNtsServers.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(OwnNtsServers, TheEntryIsReadAsItIsTypedWithTheDefaultPortShown) {
    const struct {
        const char* typed;
        std::optional<std::string> server;
        const char* hint;
    } cases[] = {
        {"", std::nullopt, "Type HOST or HOST:PORT (port 4460 when none is given)."},
        {"time.example.org", "nts://time.example.org",
         "Keys are exchanged with time.example.org on TCP port 4460."},
        {" NTS://time.example.org:4461 ", "nts://time.example.org:4461",
         "Keys are exchanged with time.example.org on TCP port 4461."},
        {"[2001:db8::1]:4461", "nts://[2001:db8::1]:4461",
         "Keys are exchanged with 2001:db8::1 on TCP port 4461."},
        {"time.example.org:", std::nullopt, "Not a server: no port after the colon."},
        {"time.example.org:99999", std::nullopt, "Not a server: port 99999 is outside 1 to 65535."},
        {"[::1", std::nullopt, "Not a server: the \"[\" before the IPv6 address is never closed."},
        {"a.example,b.example", std::nullopt, "A server's name holds no blank or comma."},
    };
    for (const auto& c : cases) {
        const NtsServerEntry entry = readNtsServerEntry(c.typed);
        EXPECT_EQ(entry.server, c.server) << c.typed;
        EXPECT_EQ(entry.hint, c.hint) << c.typed;
    }
}

TEST(OwnNtsServers, TheListKeepsFiveTheLatestFirstEachOnce) {
    // Reading drops "x:0" (port out of range) and the upper-case repeat of the first server. It
    // adds the scheme, keeps the order given, and stops after five, so f is lost.
    EXPECT_EQ(readOwnNtsServers("nts://a.example,x:0,NTS://A.EXAMPLE,b.example:4461,c,d,e,f"),
              (std::vector<std::string>{"nts://a.example", "nts://b.example:4461", "nts://c",
                                        "nts://d", "nts://e"}));
    EXPECT_TRUE(readOwnNtsServers("").empty());
    std::vector<std::string> servers;
    for (const char* server : {"nts://a", "nts://b", "nts://c", "nts://d", "nts://e", "nts://f"})
        servers = withOwnNtsServer(std::move(servers), server);
    EXPECT_EQ(ownNtsServersText(servers), "nts://f,nts://e,nts://d,nts://c,nts://b");
    servers = withOwnNtsServer(std::move(servers), "nts://C");
    EXPECT_EQ(ownNtsServersText(servers), "nts://C,nts://f,nts://e,nts://d,nts://b");
    EXPECT_EQ(readOwnNtsServers(ownNtsServersText(servers)), servers);
}

} // namespace
} // namespace korvane
