#include "timesync/NtsKeRecords.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes record(std::uint16_t type, const Bytes& body, bool critical = true) {
    Bytes out(4 + body.size());
    out[0] = static_cast<std::uint8_t>((type >> 8) | (critical ? 0x80 : 0));
    out[1] = static_cast<std::uint8_t>(type);
    out[2] = static_cast<std::uint8_t>(body.size() >> 8);
    out[3] = static_cast<std::uint8_t>(body.size());
    std::copy(body.begin(), body.end(), out.begin() + 4);
    return out;
}

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

const Bytes kNtpV4 = record(1, {0, 0});
const Bytes kSiv = record(4, {0, 15});
const Bytes kCookie = record(5, Bytes(100, 0xC0), false);
const Bytes kEnd = record(0, {});

TEST(NtsKeRecords, TheRequestAsksForNtpV4AndAesSivAndEnds) {
    EXPECT_EQ(buildKeRequest(), (Bytes{0x80, 1, 0, 2, 0, 0, 0x80, 4, 0, 2, 0, 15, 0x80, 0, 0, 0}));
}

TEST(NtsKeRecords, AnAnswerGivesItsCookiesAndTheNegotiatedServer) {
    const KeReading reading =
        readKeResponse(join({kNtpV4, kSiv, kCookie, kCookie, record(6, {'n', 't', 'p', '.', 'x'}),
                             record(7, {0x2B, 0x73}), record(99, {1}, false), kEnd}));
    ASSERT_TRUE(reading.offer) << reading.problem;
    EXPECT_EQ(reading.offer->cookies, (std::vector<Bytes>{Bytes(100, 0xC0), Bytes(100, 0xC0)}));
    EXPECT_EQ(reading.offer->ntpServer, "ntp.x");
    EXPECT_EQ(reading.offer->ntpPort, 11123);
    EXPECT_TRUE(keResponseComplete(join({kNtpV4, kSiv, kCookie, kEnd})));

    const KeReading plain = readKeResponse(join({kNtpV4, kSiv, kCookie, kEnd}));
    ASSERT_TRUE(plain.offer);
    EXPECT_FALSE(plain.offer->ntpServer);
    EXPECT_FALSE(plain.offer->ntpPort);
}

TEST(NtsKeRecords, MalformedAnswersAreRefusedWithTheFirstRuleTheyBreak) {
    const auto cookies = [](int count) {
        Bytes out = join({kNtpV4, kSiv});
        for (int i = 0; i < count; ++i)
            out.insert(out.end(), kCookie.begin(), kCookie.end());
        return out;
    };
    // 1000 cookies as a reader limited to kMaxKeResponse bytes sees them.
    Bytes thousandCookies = cookies(1000);
    thousandCookies.resize(kMaxKeResponse);
    const Bytes tooLong = [] {
        Bytes out = join({kNtpV4, kSiv, kCookie});
        while (out.size() <= kMaxKeResponse)
            out = join({out, record(99, Bytes(100, 0), false)});
        return out;
    }();
    struct Case {
        Bytes bytes;
        const char* problem;
        bool complete; // reading may stop here
    };
    const Case cases[] = {
        {{}, "the answer has no End of Message record", false},
        {join({kNtpV4, kSiv, kCookie}), "the answer has no End of Message record", false},
        {Bytes(kCookie.begin(), kCookie.end() - 1), "the answer ends inside a record", false},
        {Bytes{0x80, 0}, "the answer ends inside a record", false},
        {record(5, Bytes(1025, 1)), "a record of 1025 bytes is too long", true},
        {tooLong, "the answer is longer than 16384 bytes", true},
        {join({kNtpV4, kSiv, kCookie, kEnd, kCookie}), "bytes follow the End of Message record",
         true},
        {join({kNtpV4, kSiv, record(42, {}), kCookie, kEnd}), "unknown critical record type 42",
         true},
        {join({kNtpV4, kSiv, kEnd}), "the server gave no cookies", true},
        {join({kSiv, kCookie, kEnd}), "the server does not offer NTPv4", true},
        {join({record(1, {0x80, 1}), kSiv, kCookie, kEnd}), "the server does not offer NTPv4",
         true},
        {join({kNtpV4, record(4, {0, 17}), kCookie, kEnd}),
         "the server does not offer AEAD_AES_SIV_CMAC_256", true},
        {join({kNtpV4, kCookie, kEnd}), "the server does not offer AEAD_AES_SIV_CMAC_256", true},
        {join({record(2, {0, 1}), kEnd}), "the server reported an error: bad request", true},
        {join({kNtpV4, kSiv, kCookie, record(3, {0, 7}), kEnd}), "the server sent warning 7", true},
        {join({cookies(9), kEnd}), "the server sent more than 8 cookies", true},
        {cookies(9), "the server sent more than 8 cookies", true},
        {thousandCookies, "the server sent more than 8 cookies", true},
        {join({kNtpV4, kSiv, record(5, {}), kEnd}), "the server sent an empty cookie", true},
        {join({kNtpV4, kSiv, kCookie, record(6, {'a', ' ', 'b'}), kEnd}),
         "the server record holds no host name", true},
        {join({kNtpV4, kSiv, kCookie, record(7, {0, 0}), kEnd}), "the port record holds no port",
         true},
    };
    for (const Case& c : cases) {
        const KeReading reading = readKeResponse(c.bytes);
        EXPECT_FALSE(reading.offer) << c.problem;
        EXPECT_EQ(reading.problem, c.problem);
        EXPECT_EQ(keResponseComplete(c.bytes), c.complete) << c.problem;
    }
}

} // namespace
} // namespace korvane
