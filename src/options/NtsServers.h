#pragma once
// Well-known public Network Time Security servers, offered as a group of their own in
// the time-server tree beside the directory, whose entries stay as they are.

#include <string_view>

namespace korvane {

struct NtsServer {
    std::string_view host; // as chosen: "nts://" and the name
    std::string_view operatorName;
};

inline constexpr NtsServer kPublicNtsServers[] = {
    {"nts://time.cloudflare.com", "Cloudflare"},
    {"nts://nts.netnod.se", "Netnod"},
    {"nts://ptbtime1.ptb.de", "PTB"},
    {"nts://a.st1.ntp.br", "NIC.br"},
};

inline constexpr std::string_view kNtsGroupKey = "XNNTS";
inline constexpr std::string_view kNtsGroupText = "Network Time Security (NTS)";

} // namespace korvane
