#include "timesync/ServerAddress.h"

#include "core/Conversions.h"

#include <algorithm>

namespace korvane {

namespace {
ServerAddressReading problem(std::string text) {
    return {std::nullopt, std::move(text)};
}

ServerAddressReading withPort(std::string_view host, std::string_view port) {
    if (host.empty())
        return problem("no host name");
    if (port.empty())
        return problem("no port after the colon");
    if (!std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return problem("port \"" + visibleText(port) + "\" is not a number");
    // Leading zeros are dropped, so "00080" reads as 80; all zeros become "0", which is refused
    // below.
    const auto digits = port.find_first_not_of('0');
    const std::string_view value = digits == std::string_view::npos ? "0" : port.substr(digits);
    // More than five digits fails before stoi runs, because || stops at the first true test, so
    // stoi never sees a number too large for an int.
    if (value.size() > 5 || std::stoi(std::string(value)) > 65535 || value == "0")
        return problem("port " + std::string(port) + " is outside 1 to 65535");
    return {
        ServerAddress{std::string(host), static_cast<std::uint16_t>(std::stoi(std::string(value)))},
        ""};
}

ServerAddressReading readHostAndPort(std::string_view text, const std::string& defaultPort) {
    if (text.starts_with('[')) {
        const auto close = text.find(']');
        if (close == std::string_view::npos)
            return problem("the \"[\" before the IPv6 address is never closed");
        // The brackets are dropped: "[::1]:123" gives host ::1, and "[]" leaves an empty host,
        // which withPort refuses.
        const auto host = text.substr(1, close - 1);
        const auto rest = text.substr(close + 1);
        if (rest.empty())
            return withPort(host, defaultPort);
        if (rest.front() != ':')
            return problem("\"" + visibleText(rest) + "\" follows the \"]\" instead of \":port\"");
        return withPort(host, rest.substr(1));
    }
    const auto colon = text.find(':');
    // More than one colon without brackets is a bare IPv6 address.
    if (colon == std::string_view::npos || text.find(':', colon + 1) != std::string_view::npos)
        return withPort(text, defaultPort);
    return withPort(text.substr(0, colon), text.substr(colon + 1));
}

} // namespace

ServerAddressReading readServerAddress(std::string_view text) {
    text = trimBlanks(text);
    const bool nts = text.size() >= kNtsScheme.size() &&
                     equalsIgnoreCase(text.substr(0, kNtsScheme.size()), kNtsScheme);
    if (!nts)
        return readHostAndPort(text, std::to_string(kSntpPort));
    auto reading =
        readHostAndPort(text.substr(kNtsScheme.size()), std::to_string(kNtsKeyExchangePort));
    if (reading.address)
        reading.address->nts = true;
    return reading;
}

std::optional<ServerAddress> parseServerAddress(std::string_view text) {
    return readServerAddress(text).address;
}

std::string fullyQualified(std::string_view host) {
    const bool ipv4 = std::all_of(host.begin(), host.end(),
                                  [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
    const bool ipv6 = host.find(':') != std::string_view::npos;
    if (host.empty() || ipv4 || ipv6 || host.ends_with('.'))
        return std::string(host);
    return std::string(host) + ".";
}

} // namespace korvane
