#pragma once
// The time-server tree of the options dialog: countries, United States states and
// servers of the directory, each level in alphabetical order. A chosen host that the
// directory does not hold (a "host:port" of the user's, or one kept from an older
// setting) gets a node of its own under the root, so it stays selectable. NTS servers,
// when given, form one more group under the root, and the user's own NTS servers a group
// right after it, whose first entry adds one ("Add…").

#include "options/NtsServers.h"
#include "options/OwnNtsServers.h"
#include "timesync/TimeSync.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

inline constexpr std::string_view kRootNodeKey = "ROOT";

struct ServerTreeNode {
    std::string key;
    std::string text;
    // The record's position in the directory; -1 for every other node, and for a host
    // outside the directory.
    int position = -1;
    std::vector<ServerTreeNode> children; // by text, letter case ignored
};

struct ServerTree {
    ServerTreeNode root;
    std::string selectedKey;
};

// The protocols a server must answer to get a node; the dialog asks for SNTP only.
struct ServerProtocols {
    bool sntp = true;
    bool time = false;
    bool daytime = false;
};

ServerTree buildServerTree(const TimeSync& directory, std::string_view hostToSelect,
                           ServerProtocols protocols = {},
                           std::span<const NtsGroupServer> ntsServers = {},
                           std::span<const std::string> ownNtsServers = {});
const ServerTreeNode* findNode(const ServerTreeNode& node, std::string_view key);

} // namespace korvane
