/*
 * Builds the directory's records from line-separated slot texts and finds a record by host name.
 */
#include "timesync/TimeSync.h"

#include "EmbeddedData.h"
#include "core/Conversions.h"

namespace korvane {

void TimeSync::LoadServers() {
    LoadServers(data::time_servers);
}

void TimeSync::LoadServers(std::string_view slotTexts) {
    servers_.clear();
    // Exactly kSlotCount lines are taken. Lines past the last slot are ignored, and once the text
    // runs out every remaining slot becomes empty.
    for (auto& slot : serverTexts_) {
        const auto end = slotTexts.find('\n');
        slot = std::string(slotTexts.substr(0, end));
        slotTexts.remove_prefix(end == std::string_view::npos ? slotTexts.size() : end + 1);
    }
    for (const auto& text : serverTexts_) {
        if (text.empty())
            continue;
        auto server = std::make_shared<TimeServer>();
        // A text that fails part way still gives a record with what was read.
        server->deserialize(1, text);
        // The index is the record's position in the list, not its slot, so empty slots earlier on
        // leave no gaps.
        server->SetIndex(ServerCount());
        servers_.push_back(std::move(server));
    }
}

void TimeSync::SelectServer(std::string_view hostName) {
    selectedServerIndex_ = kServerNotFound;
    for (const auto& server : servers_) {
        // When host names repeat, the first match wins.
        if (equalsIgnoreCase(server->HostName(), hostName)) {
            currentServer_ = server;
            selectedServerIndex_ = static_cast<std::int16_t>(server->Index());
            return;
        }
    }
}

bool IsServerNode(std::string_view nodeKey) {
    return nodeKey.substr(0, 2) == "XH";
}

} // namespace korvane
