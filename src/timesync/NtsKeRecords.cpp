/*
 * Builds the NTS key-establishment request and reads the server's answer as records, each a
 * big-endian 16-bit type whose top bit marks it critical, a 16-bit body length and the body.
 * scanRecords walks the bytes once, stopping at the first broken rule; readKeResponse turns that
 * scan into an offer or a named problem, and keResponseComplete uses the same scan to tell whether
 * more bytes are worth waiting for.
 */
#include "timesync/NtsKeRecords.h"

#include <algorithm>

namespace korvane {

namespace {

constexpr std::uint16_t kCritical = 0x8000;

enum RecordType : std::uint16_t {
    kEndOfMessage = 0,
    kNextProtocol = 1,
    kError = 2,
    kWarning = 3,
    kAead = 4,
    kNewCookie = 5,
    kServer = 6,
    kPort = 7,
};

std::uint16_t read16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

void put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

void putRecord(std::vector<std::uint8_t>& out, std::uint16_t type,
               std::span<const std::uint16_t> values) {
    // Every record written here is marked critical, and its length counts bytes, two for each
    // value.
    put16(out, type | kCritical);
    put16(out, static_cast<std::uint16_t>(values.size() * 2));
    for (const auto value : values)
        put16(out, value);
}

struct Record {
    std::uint16_t type = 0;
    bool critical = false;
    std::span<const std::uint8_t> body;
};

// A missing or ill-sized body gives nullopt, which the Error and Warning cases turn into 0xFFFF.
std::optional<std::uint16_t> single16(const Record& record) {
    if (record.body.size() != 2)
        return std::nullopt;
    return read16(record.body, 0);
}

bool offers16(const Record& record, std::uint16_t wanted) {
    if (record.body.size() % 2 != 0)
        return false;
    for (std::size_t at = 0; at < record.body.size(); at += 2)
        if (read16(record.body, at) == wanted)
            return true;
    return false;
}

std::string errorName(std::uint16_t code) {
    switch (code) {
    case 0:
        return "unrecognized critical record";
    case 1:
        return "bad request";
    case 2:
        return "internal server error";
    default:
        return "code " + std::to_string(code);
    }
}

bool isHostText(std::span<const std::uint8_t> body) {
    // Between 1 and 255 bytes, each printable ASCII other than space, that is codes 33 to 126.
    return !body.empty() && body.size() <= 255 &&
           std::all_of(body.begin(), body.end(), [](std::uint8_t c) { return c > 32 && c < 127; });
}

// The answer read record by record, each checked as it comes, so that reading can stop
// at the first rule broken and the problem named is that rule, not a later symptom.
struct Scan {
    KeOffer offer;
    bool protocolAgreed = false;
    bool aeadAgreed = false;
    bool ended = false;    // End of Message read
    bool cutShort = false; // the bytes end inside a record
    std::string problem;   // the first rule broken
};

// Takes one record into the scan; the problem when it breaks a rule.
std::string take(Scan& scan, const Record& record) {
    switch (record.type) {
    case kNextProtocol:
        // Exactly one value is accepted and it must be NTPv4; a body listing more values is
        // refused as well.
        if (record.body.size() != 2 || !offers16(record, kNtsNextProtocolNtpV4))
            return "the server does not offer NTPv4";
        scan.protocolAgreed = true;
        return {};
    case kError:
        // An Error record always ends the scan, and so does the Warning below, so no answer
        // carrying either is accepted.
        return "the server reported an error: " + errorName(single16(record).value_or(0xFFFF));
    case kWarning:
        return "the server sent warning " + std::to_string(single16(record).value_or(0xFFFF));
    case kAead:
        if (record.body.size() != 2 || !offers16(record, kAeadAesSivCmac256))
            return "the server does not offer AEAD_AES_SIV_CMAC_256";
        scan.aeadAgreed = true;
        return {};
    case kNewCookie:
        if (record.body.empty())
            return "the server sent an empty cookie";
        // Counted before adding, so kMaxNtsCookies cookies pass and one more is the problem.
        if (scan.offer.cookies.size() == kMaxNtsCookies)
            return "the server sent more than " + std::to_string(kMaxNtsCookies) + " cookies";
        scan.offer.cookies.emplace_back(record.body.begin(), record.body.end());
        return {};
    case kServer:
        if (!isHostText(record.body))
            return "the server record holds no host name";
        scan.offer.ntpServer = std::string(record.body.begin(), record.body.end());
        return {};
    case kPort: {
        const auto port = single16(record);
        if (!port || *port == 0)
            return "the port record holds no port";
        scan.offer.ntpPort = *port;
        return {};
    }
    default:
        // Unknown types are skipped unless critical; for known types the critical bit is not
        // looked at.
        if (record.critical)
            return "unknown critical record type " + std::to_string(record.type);
        return {};
    }
}

Scan scanRecords(std::span<const std::uint8_t> bytes) {
    Scan scan;
    if (bytes.size() > kMaxKeResponse) {
        scan.problem = "the answer is longer than " + std::to_string(kMaxKeResponse) + " bytes";
        return scan;
    }
    std::size_t at = 0;
    while (at < bytes.size()) {
        // Fewer than four bytes left means the next header itself is incomplete; that is cutShort
        // rather than a problem, as more bytes may still arrive.
        if (bytes.size() - at < 4) {
            scan.cutShort = true;
            return scan;
        }
        const std::uint16_t header = read16(bytes, at);
        const std::size_t length = read16(bytes, at + 2);
        // Tested before the cut-short check, so an oversize length is named even when its body has
        // not arrived.
        if (length > kMaxKeRecordBody) {
            scan.problem = "a record of " + std::to_string(length) + " bytes is too long";
            return scan;
        }
        // At least four bytes remain here, so this cannot underflow. Example: with 10 bytes and a
        // record at 4 claiming 8, 10 - 4 - 4 = 2 < 8, so it is cut short.
        if (bytes.size() - at - 4 < length) {
            scan.cutShort = true;
            return scan;
        }
        const Record record{static_cast<std::uint16_t>(header & ~kCritical),
                            (header & kCritical) != 0, bytes.subspan(at + 4, length)};
        at += 4 + length;
        if (record.type == kEndOfMessage) {
            scan.ended = true;
            // The End of Message record's own body is consumed whatever its length, but any byte
            // after it is a problem.
            if (at != bytes.size())
                scan.problem = "bytes follow the End of Message record";
            return scan;
        }
        scan.problem = take(scan, record);
        if (!scan.problem.empty())
            return scan;
    }
    return scan;
}

} // namespace

std::vector<std::uint8_t> buildKeRequest() {
    std::vector<std::uint8_t> out;
    const std::uint16_t protocol[] = {kNtsNextProtocolNtpV4};
    const std::uint16_t aead[] = {kAeadAesSivCmac256};
    putRecord(out, kNextProtocol, protocol);
    putRecord(out, kAead, aead);
    // Three critical records, Next Protocol, AEAD and an empty End of Message, 16 bytes in all.
    putRecord(out, kEndOfMessage, {});
    return out;
}

KeReading readKeResponse(std::span<const std::uint8_t> bytes) {
    const auto fail = [](std::string problem) {
        return KeReading{std::nullopt, std::move(problem)};
    };
    Scan scan = scanRecords(bytes);
    // The first rule broken while scanning is named before any absence, such as missing cookies.
    if (!scan.problem.empty())
        return fail(scan.problem);
    if (scan.cutShort)
        return fail("the answer ends inside a record");
    if (!scan.ended)
        return fail("the answer has no End of Message record");
    // These catch records that never came; a wrong offer has already failed inside take.
    if (!scan.protocolAgreed)
        return fail("the server does not offer NTPv4");
    if (!scan.aeadAgreed)
        return fail("the server does not offer AEAD_AES_SIV_CMAC_256");
    if (scan.offer.cookies.empty())
        return fail("the server gave no cookies");
    return {std::move(scan.offer), ""};
}

bool keResponseComplete(std::span<const std::uint8_t> bytes) {
    const Scan scan = scanRecords(bytes);
    // True once End of Message is read or a rule is broken, since more bytes would change neither
    // outcome; an answer only cut short or not yet ended reads false.
    return scan.ended || !scan.problem.empty();
}

} // namespace korvane
