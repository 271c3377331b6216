/*
 * Checks both directions of NTS-protected NTP. buildNtsRequest must lay out a 48-byte header, its
 * extension fields and an Authenticator that seals everything before it. readNtsReply must return
 * the header and the fresh cookies of a reply built by test::ntsServerReply, or name why it
 * refuses the reply. One FakeSivCipher and fixed keys are shared, so request, reply and reading
 * agree on the same Unique Identifier and server key unless a test swaps one.
 */
#include "timesync/NtsPacket.h"
#include "NtsServerReply.h"
#include "platform/fake/FakeSivCipher.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

using test::Bytes;

class NtsPacketTest : public testing::Test {
protected:
    // The first argument ends up as the request's transmit timestamp, bytes 40 to 47.
    // `placeholders` adds that many extra fields, each as long as the cookie.
    Bytes request(int placeholders = 0) {
        return buildNtsRequest(0x0102030405060708,
                               {uniqueId, cookie, placeholders, clientKey, nonce}, cipher);
    }
    // A sound reply's header: NTPv4 server, stratum 1, echoing the request's transmit time.
    Bytes header() {
        Bytes out(48, 0);
        out[0] = 0x24;
        out[1] = 1;
        // Bytes 24 to 31 are the originate timestamp, set byte by byte to 1 to 8 so they echo the
        // request's transmit value.
        for (int i = 0; i < 8; ++i)
            out[24 + i] = static_cast<std::uint8_t>(i + 1);
        // Receive and transmit get a non-zero top byte so that the reply carries a time.
        out[32] = out[40] = 0xE0;
        return out;
    }
    Bytes reply(std::vector<Bytes> cookies = {Bytes(64, 0xC1)}) {
        return test::ntsServerReply(header(), uniqueId, serverKey, cookies, cipher);
    }
    // Reads with the server key, which is the key the reply was sealed under.
    NtsReplyReading read(const Bytes& bytes) {
        return readNtsReply(bytes, uniqueId, serverKey, cipher);
    }

    FakeSivCipher cipher;
    Bytes uniqueId = Bytes(32, 0x11);
    Bytes cookie = Bytes(64, 0xC0);
    Bytes clientKey = Bytes(32, 0x01);
    Bytes serverKey = Bytes(32, 0x02);
    Bytes nonce = Bytes(16, 0x33);
};

TEST_F(NtsPacketTest, TheRequestCarriesItsFieldsAndAnAuthenticatorOverThem) {
    const Bytes packet = request(2);
    EXPECT_EQ(packet[0], 0x23); // NTPv4, client
    EXPECT_EQ(Bytes(packet.begin() + 40, packet.begin() + 48), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
    // Unique Identifier, cookie, two placeholders as long as the cookie, Authenticator.
    EXPECT_EQ(Bytes(packet.begin() + 48, packet.begin() + 52), (Bytes{1, 4, 0, 36}));
    EXPECT_EQ(test::requestUniqueId(packet), uniqueId);
    // Each field head is a 2-byte type and a 2-byte big-endian length. 36 is 4 head bytes plus the
    // 32-byte identifier, and 68 is 4 plus the 64-byte cookie or placeholder.
    EXPECT_EQ(Bytes(packet.begin() + 84, packet.begin() + 88), (Bytes{2, 4, 0, 68}));
    EXPECT_EQ(Bytes(packet.begin() + 152, packet.begin() + 156), (Bytes{3, 4, 0, 68}));
    EXPECT_EQ(Bytes(packet.begin() + 220, packet.begin() + 224), (Bytes{3, 4, 0, 68}));
    // 48 + 36 + 68 + 68 + 68 = 288, where the Authenticator begins.
    const std::size_t auth = 288;
    ASSERT_EQ(packet.size(), auth + 4 + 4 + 16 + 16);
    EXPECT_EQ(Bytes(packet.begin() + auth, packet.begin() + auth + 8),
              (Bytes{4, 4, 0, 40, 0, 16, 0, 16}));
    const std::span<const std::uint8_t> bytes(packet);
    // Opening with the client key, with the first 288 bytes as associated data, proves that the
    // seal covers the header and every field before it. The sealed bytes start 24 bytes in, after
    // the 8-byte head with its two lengths and the 16-byte nonce.
    EXPECT_TRUE(cipher.open(clientKey, nonce, bytes.first(auth), bytes.subspan(auth + 24)));
}

TEST_F(NtsPacketTest, AnAuthenticReplyGivesItsHeaderAndFreshCookies) {
    const NtsReplyReading reading = read(reply({Bytes(64, 0xC1), Bytes(64, 0xC2)}));
    EXPECT_EQ(reading.outcome, NtsReplyReading::Outcome::Authenticated) << reading.problem;
    EXPECT_EQ(Bytes(reading.header.begin(), reading.header.end()), header());
    // The cookies come back in the order the server sealed them.
    EXPECT_EQ(reading.cookies, (std::vector<Bytes>{Bytes(64, 0xC1), Bytes(64, 0xC2)}));
}

TEST_F(NtsPacketTest, ForeignTamperedAndUnauthenticatedRepliesAreRefused) {
    using Outcome = NtsReplyReading::Outcome;
    const Bytes sound = reply();
    struct Case {
        const char* what;
        Bytes bytes;
        Outcome outcome;
        const char* problem;
    };
    // Flips the low bit of one byte of the sound reply.
    const auto changed = [&](std::size_t at) {
        Bytes out = sound;
        out[at] ^= 1;
        return out;
    };
    // Keeps only the header and the Unique Identifier field, 48 + 36 bytes.
    const Bytes withoutAuthenticator(sound.begin(), sound.begin() + 48 + 36);
    Bytes otherId = sound;
    // Byte 60 lies inside the identifier's body (bytes 52 to 83). The result is NotOurs rather
    // than Rejected, which shows the identifier is compared before the Authenticator is checked.
    otherId[60] ^= 1;
    Bytes nak = withoutAuthenticator;
    // Stratum 0 with NTSN as the reference identifier at bytes 12 to 15 is the NAK. It yields
    // NewKeys even though it has no Authenticator.
    nak[1] = 0;
    std::copy_n("NTSN", 4, nak.begin() + 12);
    Bytes trailing = sound;
    // Appends a cookie-type field after the Authenticator.
    test::putField(trailing, 0x0204, Bytes(16, 1));
    const Case cases[] = {
        {"header changed", changed(40), Outcome::Rejected, "its NTS Authenticator does not verify"},
        {"sealed byte changed", changed(sound.size() - 1), Outcome::Rejected,
         "its NTS Authenticator does not verify"},
        {"no authenticator", withoutAuthenticator, Outcome::Rejected,
         "it carries no NTS Authenticator"},
        {"another request's", otherId, Outcome::NotOurs,
         "its Unique Identifier does not match the request"},
        {"no extension fields", header(), Outcome::NotOurs,
         "its Unique Identifier does not match the request"},
        {"NTS NAK", nak, Outcome::NewKeys, "the server asked for a new key exchange"},
        {"field after the authenticator", trailing, Outcome::Rejected,
         "fields follow its NTS Authenticator"},
        {"cut short", Bytes(sound.begin(), sound.end() - 2), Outcome::Rejected,
         "its extension fields are malformed"},
        {"short packet", Bytes(47, 0), Outcome::Rejected, "a reply of 47 bytes"},
        {"huge packet", Bytes(5000, 0), Outcome::Rejected, "a reply of 5000 bytes"},
    };
    for (const Case& c : cases) {
        const NtsReplyReading reading = read(c.bytes);
        EXPECT_EQ(reading.outcome, c.outcome) << c.what;
        EXPECT_EQ(reading.problem, c.problem) << c.what;
    }
    // Correct identifier, but the client key in place of the server key, so the seal does not
    // open.
    EXPECT_EQ(readNtsReply(sound, uniqueId, clientKey, cipher).outcome, Outcome::Rejected);
}

TEST_F(NtsPacketTest, ExtensionFieldsWithBrokenLengthsAreMalformed) {
    // Each field is broken in its own way: a length of 2, below the 4-byte head; a length of 6
    // that the packet does hold; a length of 0; a length of 4096, which runs past the end; and a
    // field cut off inside its own head.
    for (const Bytes& field : {Bytes{1, 4, 0, 2}, Bytes{1, 4, 0, 6, 0, 0}, Bytes{1, 4, 0, 0},
                               Bytes{1, 4, 0x10, 0}, Bytes{1, 4, 0}}) {
        Bytes packet = header();
        packet.insert(packet.end(), field.begin(), field.end());
        EXPECT_EQ(read(packet).problem, "its extension fields are malformed");
    }
}

} // namespace
} // namespace korvane
