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

// The records up to End of Message; the problem when the bytes break a rule first.
struct Records {
    std::vector<Record> records;
    bool ended = false;
    bool cutShort = false; // more bytes could still complete the last record
    std::string problem;
};

Records splitRecords(std::span<const std::uint8_t> bytes) {
    Records result;
    if (bytes.size() > kMaxKeResponse) {
        result.problem = "the answer is longer than " + std::to_string(kMaxKeResponse) + " bytes";
        return result;
    }
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < 4) {
            result.problem = "a record is cut short";
            result.cutShort = true;
            return result;
        }
        const std::uint16_t header = read16(bytes, at);
        const std::size_t length = read16(bytes, at + 2);
        if (length > kMaxKeRecordBody) {
            result.problem = "a record of " + std::to_string(length) + " bytes is too long";
            return result;
        }
        if (bytes.size() - at - 4 < length) {
            result.problem = "a record is cut short";
            result.cutShort = true;
            return result;
        }
        const Record record{static_cast<std::uint16_t>(header & ~kCritical),
                            (header & kCritical) != 0, bytes.subspan(at + 4, length)};
        at += 4 + length;
        if (record.type == kEndOfMessage) {
            result.ended = true;
            if (at != bytes.size())
                result.problem = "bytes follow the End of Message record";
            return result;
        }
        result.records.push_back(record);
    }
    return result;
}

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
    return !body.empty() && body.size() <= 255 &&
           std::all_of(body.begin(), body.end(), [](std::uint8_t c) { return c > 32 && c < 127; });
}

} // namespace

std::vector<std::uint8_t> BuildKeRequest() {
    std::vector<std::uint8_t> out;
    const std::uint16_t protocol[] = {kNtsNextProtocolNtpV4};
    const std::uint16_t aead[] = {kAeadAesSivCmac256};
    putRecord(out, kNextProtocol, protocol);
    putRecord(out, kAead, aead);
    putRecord(out, kEndOfMessage, {});
    return out;
}

KeReading ReadKeResponse(std::span<const std::uint8_t> bytes) {
    const auto fail = [](std::string problem) {
        return KeReading{std::nullopt, std::move(problem)};
    };
    Records split = splitRecords(bytes);
    if (!split.problem.empty())
        return fail(split.problem);
    if (!split.ended)
        return fail("the answer has no End of Message record");
    KeOffer offer;
    bool protocolAgreed = false;
    bool aeadAgreed = false;
    for (const Record& record : split.records) {
        switch (record.type) {
        case kNextProtocol:
            if (record.body.size() != 2 || !offers16(record, kNtsNextProtocolNtpV4))
                return fail("the server does not offer NTPv4");
            protocolAgreed = true;
            break;
        case kError:
            return fail("the server reported an error: " +
                        errorName(single16(record).value_or(0xFFFF)));
        case kWarning:
            return fail("the server sent warning " +
                        std::to_string(single16(record).value_or(0xFFFF)));
        case kAead:
            if (record.body.size() != 2 || !offers16(record, kAeadAesSivCmac256))
                return fail("the server does not offer AEAD_AES_SIV_CMAC_256");
            aeadAgreed = true;
            break;
        case kNewCookie:
            if (record.body.empty())
                return fail("an empty cookie");
            if (offer.cookies.size() == kMaxNtsCookies)
                return fail("more than " + std::to_string(kMaxNtsCookies) + " cookies");
            offer.cookies.emplace_back(record.body.begin(), record.body.end());
            break;
        case kServer:
            if (!isHostText(record.body))
                return fail("the server record holds no host name");
            offer.ntpServer = std::string(record.body.begin(), record.body.end());
            break;
        case kPort: {
            const auto port = single16(record);
            if (!port || *port == 0)
                return fail("the port record holds no port");
            offer.ntpPort = *port;
            break;
        }
        default:
            if (record.critical)
                return fail("unknown critical record type " + std::to_string(record.type));
            break;
        }
    }
    if (!protocolAgreed)
        return fail("the server does not offer NTPv4");
    if (!aeadAgreed)
        return fail("the server does not offer AEAD_AES_SIV_CMAC_256");
    if (offer.cookies.empty())
        return fail("the server gave no cookies");
    return {std::move(offer), ""};
}

bool KeResponseComplete(std::span<const std::uint8_t> bytes) {
    const Records split = splitRecords(bytes);
    return split.ended || (!split.problem.empty() && !split.cutShort) ||
           bytes.size() >= kMaxKeResponse;
}

} // namespace korvane
