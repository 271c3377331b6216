/*
 * Looks up servers of the fixed group by host, ignoring letter case, and lists the hosts a run
 * asks.
 */
#include "timesync/NtsGroup.h"

#include "core/Conversions.h"

namespace korvane {

std::string_view ntsGroupOperator(std::string_view host) {
    for (const NtsGroupServer& server : kNtsGroup)
        if (equalsIgnoreCase(server.host, host))
            return server.operatorName;
    return {};
}

std::vector<std::string> syncSources(std::string_view chosenHost, bool askGroup) {
    std::vector<std::string> sources{std::string(chosenHost)};
    // A host outside the group yields itself alone even with askGroup on; otherwise it stays
    // first, as given, followed by the rest in table order.
    if (!askGroup || ntsGroupOperator(chosenHost).empty())
        return sources;
    for (const NtsGroupServer& server : kNtsGroup)
        if (!equalsIgnoreCase(server.host, chosenHost))
            sources.emplace_back(server.host);
    return sources;
}

} // namespace korvane
