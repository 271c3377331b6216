#pragma once
// The user's own Network Time Security servers: what the "Add…" entry of the
// time-server tree reads as it is typed, and the short list the setting OwnNtsServers
// keeps. Such a server is asked alone, never with the public group.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

inline constexpr std::string_view kOwnNtsGroupKey = "XNOWN";
inline constexpr std::string_view kOwnNtsGroupText = "Your NTS servers";
inline constexpr std::string_view kAddNtsServerKey = "XNADD";
inline constexpr std::string_view kAddNtsServerText = "Add…";
inline constexpr std::string_view kOwnNtsOperator = "(your own)";
inline constexpr std::size_t kOwnNtsServersKept = 5;

// What the entry holds: the server as it is chosen ("nts://host:port"), or why it is
// none yet; `hint` tells either in one line (the default port when none is typed).
struct NtsServerEntry {
    std::optional<std::string> server;
    std::string hint;
};
NtsServerEntry readNtsServerEntry(std::string_view typed);

// The stored list and back: "nts://a.example,nts://b.example:4461"; what cannot be read
// as an NTS server is left out.
std::vector<std::string> readOwnNtsServers(std::string_view stored);
std::string ownNtsServersText(const std::vector<std::string>& servers);
// `server` first, once (letter case ignored), and at most five in all.
std::vector<std::string> withOwnNtsServer(std::vector<std::string> servers,
                                          const std::string& server);

} // namespace korvane
