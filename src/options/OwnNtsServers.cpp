/*
 * Reads what the user types for one of their own NTS servers, and keeps the stored list of them.
 * readNtsServerEntry trims spaces and drops a scheme prefix, whatever its case. It rejects blanks
 * and commas and lets readServerAddress judge the rest with the scheme put back. readOwnNtsServers
 * passes each comma-separated piece of the stored text through the same reader, so typed and
 * stored servers obey one rule.
 */
#include "options/OwnNtsServers.h"

#include "core/Conversions.h"
#include "timesync/ServerAddress.h"

#include <algorithm>

namespace korvane {

namespace {

// Only spaces are trimmed. An all-space text becomes empty.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

NtsServerEntry readNtsServerEntry(std::string_view typed) {
    std::string_view text = trimmed(typed);
    // The size check comes first, so a text shorter than the scheme is never cut past its end.
    if (text.size() >= kNtsScheme.size() &&
        equalsIgnoreCase(text.substr(0, kNtsScheme.size()), kNtsScheme))
        text.remove_prefix(kNtsScheme.size());
    if (text.empty())
        return {std::nullopt, "Type HOST or HOST:PORT (port " +
                                  std::to_string(kNtsKeyExchangePort) + " when none is given)."};
    // A comma would split the entry in two when the list is stored.
    if (text.find_first_of(" ,") != std::string_view::npos)
        return {std::nullopt, "A server's name holds no blank or comma."};
    const ServerAddressReading reading =
        readServerAddress(std::string(kNtsScheme) + std::string(text));
    if (!reading.address)
        return {std::nullopt, "Not a server: " + reading.problem + "."};
    // The prefix is always the constant's own spelling, so a prefix typed in capitals is stored as
    // kNtsScheme.
    return {std::string(kNtsScheme) + std::string(text),
            "Keys are exchanged with " + reading.address->host + " on TCP port " +
                std::to_string(reading.address->port) + "."};
}

std::vector<std::string> readOwnNtsServers(std::string_view stored) {
    std::vector<std::string> servers;
    // Unreadable and duplicate pieces are not counted, so reading goes past them until five
    // servers are kept.
    while (!stored.empty() && servers.size() < kOwnNtsServersKept) {
        const auto comma = stored.find(',');
        const auto entry = readNtsServerEntry(stored.substr(0, comma));
        // Without a comma, the piece just read was the whole rest, and reading ends.
        stored = comma == std::string_view::npos ? std::string_view() : stored.substr(comma + 1);
        if (entry.server && std::ranges::none_of(servers, [&](const std::string& kept) {
                return equalsIgnoreCase(kept, *entry.server);
            }))
            servers.push_back(*entry.server);
    }
    return servers;
}

std::string ownNtsServersText(const std::vector<std::string>& servers) {
    std::string text;
    for (const std::string& server : servers)
        text += (text.empty() ? "" : ",") + server;
    return text;
}

std::vector<std::string> withOwnNtsServer(std::vector<std::string> servers,
                                          const std::string& server) {
    // Moves an existing copy to the front rather than adding a second one. Adding c to [a,b,c,d,e]
    // gives [c,a,b,d,e]. Adding f gives [f,a,b,c,d], and e is dropped.
    std::erase_if(servers, [&](const std::string& kept) { return equalsIgnoreCase(kept, server); });
    servers.insert(servers.begin(), server);
    if (servers.size() > kOwnNtsServersKept)
        servers.resize(kOwnNtsServersKept);
    return servers;
}

} // namespace korvane
