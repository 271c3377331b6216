#pragma once
// The time-server tab's choice: the tree, the details of the server clicked, and the
// chosen host, which a click changes at once (for "Synchronize Now") and closing
// without applying puts back.

#include "options/ServerTree.h"
#include "timesync/KissMemory.h"
#include "timesync/TimeSync.h"

#include <string>
#include <vector>

namespace korvane {

struct ServerNote {
    std::string item;
    std::string description;

    bool operator==(const ServerNote&) const = default;
};

class TimeServerTab {
public:
    // `kisses` (may be null) forgets what a server chosen again said before.
    TimeServerTab(TimeSync& directory, KissMemory* kisses)
        : directory_(directory), kisses_(kisses) {}

    // Remembers the chosen host, makes its record current and builds the tree, with the
    // user's own NTS servers (the latest first).
    void load(std::vector<std::string> ownNtsServers = {});
    const ServerTree& tree() const { return tree_; }
    // The details of the current server (the operator of a public NTS server); empty
    // when there is none.
    std::vector<ServerNote> notes() const;
    // Returns true when the click chose a server (which enables Apply).
    bool nodeClick(const std::string& key);
    // A server the user added ("nts://host[:port]"): kept first among their own, chosen
    // and selected in the rebuilt tree.
    void addOwnNtsServer(const std::string& server);
    const std::vector<std::string>& ownNtsServers() const { return ownNtsServers_; }
    // Apply makes the chosen host the one to return to.
    void rememberChosenHost() { remembered_ = directory_.ChosenHost(); }
    void restoreChosenHost() { directory_.SetChosenHost(remembered_); }

private:
    void buildTree();
    // The operator of the NTS server `host`: a public one's, "(your own)", or empty.
    std::string operatorOf(const std::string& host) const;

    TimeSync& directory_;
    KissMemory* kisses_;
    ServerTree tree_;
    std::string remembered_;
    std::string ntsOperator_; // of the NTS server chosen in the tree
    std::vector<std::string> ownNtsServers_;
};

} // namespace korvane
