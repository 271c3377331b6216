/*
 * Builds NTS-protected NTP requests and checks their replies. A request is the 48-byte header
 * followed by a Unique Identifier, a Cookie, zero or more Cookie Placeholders and lastly an
 * Authenticator, each framed by putField, with the Authenticator sealing every byte before it
 * under the client key. A reply is split by splitFields and matched to its request by the Unique
 * Identifier. It is then screened for the NTS NAK and opened with the server key over the bytes
 * before its Authenticator, and the cookies inside are collected.
 */
#include "timesync/NtsPacket.h"

#include "timesync/NtsKeRecords.h"

#include <algorithm>
#include <optional>

namespace korvane {

namespace {

constexpr std::uint16_t kUniqueIdentifier = 0x0104;
constexpr std::uint16_t kCookie = 0x0204;
constexpr std::uint16_t kCookiePlaceholder = 0x0304;
constexpr std::uint16_t kAuthenticator = 0x0404;
constexpr std::uint8_t kNtpV4ClientMode = 0x23;

using Bytes = std::vector<std::uint8_t>;

// Big-endian 16-bit read; the caller must make sure that at + 1 is in range.
std::uint16_t read16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

// Writes the low 16 bits big-endian, so any larger value is cut to 16 bits.
void put16(Bytes& out, std::size_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

// Rounds up to a multiple of 4, e.g. 5 becomes 8 and 8 stays 8.
std::size_t padded(std::size_t length) {
    return (length + 3) / 4 * 4;
}

void putPadded(Bytes& out, std::span<const std::uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
    // Appends zeros so the data ends on a 4-byte boundary: 13 bytes get 3 more.
    out.resize(out.size() + padded(bytes.size()) - bytes.size(), 0);
}

void putField(Bytes& out, std::uint16_t type, std::span<const std::uint8_t> body) {
    put16(out, type);
    // The length counts the 4-byte header and the padded body, so a 32-byte Unique Identifier
    // gives 36.
    put16(out, 4 + padded(body.size()));
    putPadded(out, body);
}

struct Field {
    std::uint16_t type = 0;
    std::size_t offset = 0; // of its header within the packet
    std::span<const std::uint8_t> body;
};

// The extension fields from `at` on; nothing when one breaks the framing.
std::optional<std::vector<Field>> splitFields(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::vector<Field> fields;
    while (at < bytes.size()) {
        if (bytes.size() - at < 4)
            return std::nullopt;
        const std::size_t length = read16(bytes, at + 2);
        // A length below 4 could not hold its own header, and 0 would never advance. A length that
        // is not a multiple of 4 breaks the alignment, and one reaching past the end would read
        // outside the packet.
        if (length < 4 || length % 4 != 0 || length > bytes.size() - at)
            return std::nullopt;
        // The body leaves out the header but keeps any padding, since the length counts it.
        fields.push_back({read16(bytes, at), at, bytes.subspan(at + 4, length - 4)});
        at += length;
    }
    return fields;
}

bool isNak(const SntpPacket& header) {
    // A kiss-o'-death (stratum 0) whose reference ID, bytes 12 to 15, reads NTSN.
    return header[1] == 0 && std::equal(header.begin() + 12, header.begin() + 16, "NTSN");
}

} // namespace

std::vector<std::uint8_t> buildNtsRequest(std::uint64_t nonce, const NtsRequestParts& parts,
                                          SivCipher& cipher) {
    const SntpPacket header = buildSntpRequest(nonce);
    Bytes out(header.begin(), header.end());
    // Replaces the version-3 first byte of the plain SNTP request with version 4, client mode.
    out[0] = kNtpV4ClientMode;
    putField(out, kUniqueIdentifier, parts.uniqueId);
    putField(out, kCookie, parts.cookie);
    // Each placeholder body is zeros of the same length as the cookie sent.
    const Bytes placeholder(parts.cookie.size(), 0);
    for (int i = 0; i < parts.placeholders; ++i)
        putField(out, kCookiePlaceholder, placeholder);
    // The header and all fields so far go in as the third argument, the span that open treats as
    // associated data in readNtsReply, and nothing is encrypted.
    const Bytes sealed = cipher.seal(parts.clientKey, parts.nonce, out, {});
    Bytes body;
    // The Authenticator body holds the nonce length and the ciphertext length, then the nonce and
    // the ciphertext, each padded to 4 bytes.
    put16(body, parts.nonce.size());
    put16(body, sealed.size());
    putPadded(body, parts.nonce);
    putPadded(body, sealed);
    putField(out, kAuthenticator, body);
    return out;
}

NtsReplyReading readNtsReply(std::span<const std::uint8_t> bytes,
                             std::span<const std::uint8_t> uniqueId,
                             std::span<const std::uint8_t> serverKey, SivCipher& cipher) {
    NtsReplyReading reading;
    // Returns a copy of the reading, so each check can end with return reject(...).
    const auto reject = [&reading](std::string problem) {
        reading.outcome = NtsReplyReading::Outcome::Rejected;
        reading.problem = std::move(problem);
        return reading;
    };
    if (bytes.size() < kSntpPacketSize || bytes.size() > kMaxNtsReply)
        return reject("a reply of " + std::to_string(bytes.size()) + " bytes");
    // The header is copied before any field check, so rejections from here on still carry it.
    std::copy_n(bytes.begin(), kSntpPacketSize, reading.header.begin());
    const auto fields = splitFields(bytes, kSntpPacketSize);
    if (!fields)
        return reject("its extension fields are malformed");
    const auto id = std::find_if(fields->begin(), fields->end(),
                                 [](const Field& f) { return f.type == kUniqueIdentifier; });
    // An absent or different Unique Identifier makes the reply NotOurs rather than Rejected. This
    // test comes before the NAK test, so a NAK only counts when it answers this request.
    if (id == fields->end() || !std::ranges::equal(id->body, uniqueId)) {
        reading.outcome = NtsReplyReading::Outcome::NotOurs;
        reading.problem = "its Unique Identifier does not match the request";
        return reading;
    }
    if (isNak(reading.header)) {
        reading.outcome = NtsReplyReading::Outcome::NewKeys;
        reading.problem = "the server asked for a new key exchange";
        return reading;
    }
    const auto auth = std::find_if(fields->begin(), fields->end(),
                                   [](const Field& f) { return f.type == kAuthenticator; });
    if (auth == fields->end())
        return reject("it carries no NTS Authenticator");
    // The Authenticator must be the last field; anything after it would lie outside what it
    // covers.
    if (auth + 1 != fields->end())
        return reject("fields follow its NTS Authenticator");
    const auto body = auth->body;
    if (body.size() < 4)
        return reject("its NTS Authenticator is malformed");
    const std::size_t nonceLength = read16(body, 0);
    const std::size_t cipherLength = read16(body, 2);
    // A zero nonce, a ciphertext too short for the SIV tag, or padded parts that overrun the body
    // are refused before the cipher sees them.
    if (nonceLength == 0 || cipherLength < kSivTagBytes ||
        4 + padded(nonceLength) + padded(cipherLength) > body.size())
        return reject("its NTS Authenticator is malformed");
    const auto opened =
        cipher.open(serverKey, body.subspan(4, nonceLength), bytes.first(auth->offset),
                    body.subspan(4 + padded(nonceLength), cipherLength));
    if (!opened)
        return reject("its NTS Authenticator does not verify");
    const auto inner = splitFields(*opened, 0);
    if (!inner)
        return reject("its encrypted fields are malformed");
    // Only non-empty Cookie fields count, up to kMaxNtsCookies. Further cookies and inner fields
    // of other types are ignored.
    for (const Field& field : *inner)
        if (field.type == kCookie && !field.body.empty() && reading.cookies.size() < kMaxNtsCookies)
            reading.cookies.emplace_back(field.body.begin(), field.body.end());
    reading.outcome = NtsReplyReading::Outcome::Authenticated;
    return reading;
}

} // namespace korvane
