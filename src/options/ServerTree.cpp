/*
 * Builds the time-server tree in two passes. Each node is first entered flat in a map by key, with
 * its parent's key in a multimap. nest then rebuilds the nesting from the root and sorts each
 * level by text, letter case ignored. Keys carry a prefix by kind ("XC" country, "XS" state, "XH"
 * host), and a key already entered gets no second node. The selected key is the first host that
 * matches hostToSelect, letter case ignored. After nesting, the user's own group is moved right
 * behind the public NTS group.
 */
#include "options/ServerTree.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace korvane {

namespace {

bool equalNoCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

bool lessNoCase(const ServerTreeNode& a, const ServerTreeNode& b) {
    return std::lexicographical_compare(a.text.begin(), a.text.end(), b.text.begin(), b.text.end(),
                                        [](char x, char y) {
                                            return std::tolower(static_cast<unsigned char>(x)) <
                                                   std::tolower(static_cast<unsigned char>(y));
                                        });
}

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return "";
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

bool answers(const TimeServer& server, ServerProtocols protocols) {
    return (protocols.sntp && server.SntpSupported()) ||
           (protocols.time && server.TimeSupported()) ||
           (protocols.daytime && server.DaytimeSupported());
}

// Nodes are collected flat, by key, and nested once all are known.
struct FlatNode {
    ServerTreeNode node;
    std::string parentKey;
};

ServerTreeNode nest(const std::string& key, std::map<std::string, FlatNode>& nodes,
                    const std::multimap<std::string, std::string>& childrenOf) {
    // Every key in childrenOf was entered in nodes at the same time, so at finds each one.
    ServerTreeNode node = nodes.at(key).node;
    const auto [first, last] = childrenOf.equal_range(key);
    for (auto child = first; child != last; ++child)
        node.children.push_back(nest(child->second, nodes, childrenOf));
    // Texts equal but for letter case keep the order in which they were added.
    std::stable_sort(node.children.begin(), node.children.end(), lessNoCase);
    return node;
}

} // namespace

ServerTree buildServerTree(const TimeSync& directory, std::string_view hostToSelect,
                           ServerProtocols protocols, std::span<const NtsGroupServer> ntsServers,
                           std::span<const std::string> ownNtsServers) {
    const std::string rootKey(kRootNodeKey);
    std::map<std::string, FlatNode> nodes;
    std::multimap<std::string, std::string> childrenOf;
    // A key already in the tree gets no second node.
    const auto add = [&](const std::string& key, const std::string& text, int position,
                         const std::string& parentKey) {
        if (nodes.emplace(key, FlatNode{{key, text, position, {}}, parentKey}).second)
            childrenOf.emplace(parentKey, key);
    };
    // The root is entered directly, not through add, so it is nobody's child.
    nodes.emplace(rootKey, FlatNode{{rootKey, "Time Servers", -1, {}}, ""});

    std::string selectedKey;
    const auto& servers = directory.Servers();
    for (int position = 0; position < static_cast<int>(servers.size()); ++position) {
        const TimeServer& server = *servers[position];
        // With the default protocols, only servers that support SNTP get a node.
        if (!server.Enabled() || !answers(server, protocols))
            continue;
        const std::string countryKey = "XC" + server.Country();
        add(countryKey, server.Country(), -1, rootKey);
        std::string parentKey = countryKey;
        // A state made only of blanks puts the host straight under its country. The state's key
        // keeps the untrimmed text.
        if (const std::string state = trimmed(server.State()); !state.empty()) {
            parentKey = "XS" + server.State();
            add(parentKey, server.State(), -1, countryKey);
        }
        const std::string serverKey = "XH" + server.HostName();
        add(serverKey, server.HostName(), position, parentKey);
        // The directory is searched first, then the NTS group, then the user's own servers.
        if (selectedKey.empty() && equalNoCase(server.HostName(), hostToSelect))
            selectedKey = serverKey;
    }
    const std::string ntsGroupKey(kNtsGroupKey);
    for (const NtsGroupServer& server : ntsServers) {
        // The group is added only when at least one NTS server is given. Adding it again is
        // ignored.
        add(ntsGroupKey, std::string(kNtsGroupText), -1, rootKey);
        // Hosts share the "XH" prefix, so an NTS host that is already in the directory stays under
        // its country.
        const std::string serverKey = "XH" + std::string(server.host);
        add(serverKey, std::string(server.host), -1, ntsGroupKey);
        if (selectedKey.empty() && equalNoCase(server.host, hostToSelect))
            selectedKey = serverKey;
    }
    const std::string ownGroupKey(kOwnNtsGroupKey);
    if (!ntsServers.empty()) {
        add(ownGroupKey, std::string(kOwnNtsGroupText), -1, rootKey);
        add(std::string(kAddNtsServerKey), std::string(kAddNtsServerText), -1, ownGroupKey);
    }
    // Without the public group, the user's own servers are left out too.
    for (const std::string& server :
         ntsServers.empty() ? std::span<const std::string>() : ownNtsServers) {
        const std::string serverKey = "XH" + server;
        add(serverKey, server, -1, ownGroupKey);
        if (selectedKey.empty() && equalNoCase(server, hostToSelect))
            selectedKey = serverKey;
    }
    // A host found nowhere, such as "time.example:123", gets a node under the root. An empty host
    // adds nothing, and the root is selected.
    if (selectedKey.empty() && !hostToSelect.empty()) {
        selectedKey = "XH" + std::string(hostToSelect);
        add(selectedKey, std::string(hostToSelect), -1, rootKey);
    }
    ServerTreeNode root = nest(rootKey, nodes, childrenOf);
    // The user's own group stands right after the public one, "Add…" first in it.
    auto& groups = root.children;
    // (It is there only beside the public one.)
    if (const auto own = std::ranges::find(groups, ownGroupKey, &ServerTreeNode::key);
        own != groups.end()) {
        auto& entries = own->children;
        // Moves "Add…" before the sorted servers and keeps their order.
        std::stable_partition(entries.begin(), entries.end(), [](const ServerTreeNode& node) {
            return node.key == kAddNtsServerKey;
        });
        ServerTreeNode moved = std::move(*own);
        groups.erase(own);
        // The own group exists only when NTS servers were given, and those also created the public
        // group, so the search finds it.
        const auto after =
            std::ranges::find(groups, std::string(kNtsGroupKey), &ServerTreeNode::key) + 1;
        groups.insert(after, std::move(moved));
    }
    return {std::move(root), selectedKey.empty() ? rootKey : selectedKey};
}

// Depth-first, returning the first node with the key, or null when none has it.
const ServerTreeNode* findNode(const ServerTreeNode& node, std::string_view key) {
    if (node.key == key)
        return &node;
    for (const ServerTreeNode& child : node.children)
        if (const ServerTreeNode* found = findNode(child, key))
            return found;
    return nullptr;
}

} // namespace korvane
