#pragma once
// Well-known public Network Time Security servers, each run by another operator. Chosen
// as a group, they are asked together and the clock follows only those that agree.

#include <string>
#include <string_view>
#include <vector>

namespace korvane {

struct NtsGroupServer {
    std::string_view host; // as chosen: "nts://" and the name
    std::string_view operatorName;
};

inline constexpr NtsGroupServer kNtsGroup[] = {
    {"nts://time.cloudflare.com", "Cloudflare"},
    {"nts://nts.netnod.se", "Netnod"},
    {"nts://ptbtime1.ptb.de", "PTB"},
    {"nts://a.st1.ntp.br", "NIC.br"},
};

// The operator of a server of the group (any letter case); empty for any other host.
std::string_view ntsGroupOperator(std::string_view host);

// The servers a run asks for `chosenHost`: the whole group for one of its servers when
// `askGroup` is on (the chosen one first), else the chosen host alone.
std::vector<std::string> syncSources(std::string_view chosenHost, bool askGroup);

} // namespace korvane
