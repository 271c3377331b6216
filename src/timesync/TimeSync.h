#pragma once
// The program-wide time-server directory: the built-in slots, the records built from
// them, the record the next synchronisation uses and the host the user chose.

#include "timesync/TimeServer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

class TimeSync {
public:
    static constexpr int kSlotCount = 292;
    static constexpr std::int16_t kServerNotFound = 999;

    // Fills the slots from `slotTexts` (one slot per line, an empty line an empty slot;
    // the built-in directory by default) and builds one record per filled slot.
    void LoadServers();
    void LoadServers(std::string_view slotTexts);
    // Makes the record with this host name (any letter case) current; when none has
    // it, the current record stays and the index reads kServerNotFound.
    void SelectServer(std::string_view hostName);

    const std::array<std::string, kSlotCount>& ServerTexts() const { return serverTexts_; }
    const std::vector<std::shared_ptr<TimeServer>>& Servers() const { return servers_; }
    int ServerCount() const { return static_cast<int>(servers_.size()); }
    const std::shared_ptr<TimeServer>& CurrentServer() const { return currentServer_; }
    void SetCurrentServer(std::shared_ptr<TimeServer> server) {
        currentServer_ = std::move(server);
    }
    std::int16_t SelectedServerIndex() const { return selectedServerIndex_; }
    const std::string& ChosenHost() const { return chosenHost_; }
    void SetChosenHost(std::string host) { chosenHost_ = std::move(host); }

private:
    std::array<std::string, kSlotCount> serverTexts_;
    std::vector<std::shared_ptr<TimeServer>> servers_;
    std::shared_ptr<TimeServer> currentServer_;
    std::int16_t selectedServerIndex_ = kServerNotFound;
    std::string chosenHost_;
};

// Server nodes of the directory tree have keys that start with "XH".
bool IsServerNode(std::string_view nodeKey);

} // namespace korvane
