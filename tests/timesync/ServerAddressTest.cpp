/*
 * Checks how typed server text becomes a host, a port and an NTS flag. parseServerAddress gives
 * the address or nothing, and readServerAddress also names what is wrong. fullyQualified appends
 * the root dot to names, and PackSocketTag/UnpackSocketTag carry three numbers through a
 * tab-separated string.
 */
#include "timesync/ServerAddress.h"
#include "timesync/SocketTag.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(ServerAddress, ReadsHostsPortsAndBracketedIpv6) {
    struct Case {
        const char* text;
        std::optional<ServerAddress> expected;
    };
    // Surrounding spaces are trimmed. Text with several colons is taken whole as an IPv6 address
    // on port 123, so a port after IPv6 needs brackets. A port must be all digits and lie in 1 to
    // 65535.
    const Case cases[] = {
        {"time.nist.gov", ServerAddress{"time.nist.gov", 123}},
        {" 127.0.0.1:11123 ", ServerAddress{"127.0.0.1", 11123}},
        {"[::1]:11123", ServerAddress{"::1", 11123}},
        {"[2001:db8::1]", ServerAddress{"2001:db8::1", 123}},
        {"2001:db8::1", ServerAddress{"2001:db8::1", 123}},
        {"host:65535", ServerAddress{"host", 65535}},
        {"", std::nullopt},
        {":123", std::nullopt},
        {"host:", std::nullopt},
        {"host:0", std::nullopt},
        {"host:65536", std::nullopt},
        {"host:12a", std::nullopt},
        {"[::1", std::nullopt},
        {"[::1]x", std::nullopt},
        {"[]:123", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseServerAddress(c.text), c.expected) << c.text;
}

TEST(ServerAddress, NtsServersAskTheirKeyExchangeOnPort4460UnlessTold) {
    // The scheme matches regardless of letter case, defaults the port to 4460 and sets the third
    // field. Any other scheme is refused.
    const std::pair<const char*, std::optional<ServerAddress>> cases[] = {
        {"nts://time.cloudflare.com", ServerAddress{"time.cloudflare.com", 4460, true}},
        {" NTS://localhost:14460", ServerAddress{"localhost", 14460, true}},
        {"nts://[::1]", ServerAddress{"::1", 4460, true}},
        {"nts://[::1]:4461", ServerAddress{"::1", 4461, true}},
        {"nts://", std::nullopt},
        {"nts://host:0", std::nullopt},
        {"ntp://host", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(parseServerAddress(text), expected) << text;
    EXPECT_EQ(readServerAddress("nts://").problem, "no host name");
}

TEST(ServerAddress, NamesWhatIsWrongWithAnAddress) {
    // Leading zeros are accepted, so 00123 has no problem, but an out-of-range port is echoed as
    // typed. A control byte is shown escaped.
    const std::pair<const char*, const char*> cases[] = {
        {"host:99999", "port 99999 is outside 1 to 65535"},
        {"host:0", "port 0 is outside 1 to 65535"},
        {"host:000000123456", "port 000000123456 is outside 1 to 65535"},
        {"[::1", "the \"[\" before the IPv6 address is never closed"},
        {"[::1]x", "\"x\" follows the \"]\" instead of \":port\""},
        {"host:1\x1b", "port \"1\\x1b\" is not a number"},
        {"host:", "no port after the colon"},
        {":123", "no host name"},
        {"host:00123", ""},
    };
    for (const auto& [text, problem] : cases) {
        const auto reading = readServerAddress(text);
        EXPECT_EQ(reading.problem, problem) << text;
        // An empty problem goes together with a present address, and only then.
        EXPECT_EQ(reading.address.has_value(), *problem == '\0') << text;
    }
}

TEST(ServerAddress, NamesBecomeFullyQualifiedAndAddressesStayAsTheyAre) {
    // IPv4 and IPv6 literals and the empty string stay as they are. A name gains a trailing dot
    // once, never twice.
    const std::pair<const char*, const char*> cases[] = {
        {"ntp.example.org", "ntp.example.org."},  {"ntp", "ntp."},
        {"ntp.example.org.", "ntp.example.org."}, {"192.0.2.20", "192.0.2.20"},
        {"2001:db8::20", "2001:db8::20"},         {"", ""},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(fullyQualified(name), expected);
}

TEST(SocketTag, PacksThreeTabSeparatedNumbersAndReadsThemBack) {
    // The fields are secondsLeft, flags and position, in that order. Position may be negative, and
    // two fields are not enough to unpack.
    EXPECT_EQ(PackSocketTag({3, kSyncRunFlags, 188}), "3\t66049\t188");
    const auto tag = UnpackSocketTag("5\t66049\t-1");
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->secondsLeft, 5);
    EXPECT_EQ(tag->flags, kSyncRunFlags);
    EXPECT_EQ(tag->position, -1);
    EXPECT_FALSE(UnpackSocketTag(""));
    EXPECT_FALSE(UnpackSocketTag("5\t66049"));
}

} // namespace
} // namespace korvane
