/*
 * Keeps the time-server choice in the shared directory in step with the tree. load and
 * addOwnNtsServer change the chosen host and rebuild the tree, while a click changes the selection
 * and the chosen host at once. The operator of the picked node decides whether notes shows an
 * operator line or the directory record's details. The remembered host lets closing return to the
 * last applied choice.
 */
#include "options/TimeServerTab.h"

#include "core/Conversions.h"
#include "timesync/ServerAddress.h"

#include <algorithm>

namespace korvane {

void TimeServerTab::load(std::vector<std::string> ownNtsServers) {
    ownNtsServers_ = std::move(ownNtsServers);
    // An NTS server chosen outside the dialog (the settings file) is one of the user's own.
    const std::string& chosen = directory_.ChosenHost();
    // An NTS address whose operator is neither a public group's nor already among the user's own
    // is added to the own list.
    if (const auto address = parseServerAddress(chosen);
        address && address->nts && operatorOf(chosen).empty())
        ownNtsServers_ = withOwnNtsServer(std::move(ownNtsServers_), chosen);
    // Taken before any click changes it, so closing without applying returns to the host chosen
    // when the tab loaded.
    remembered_ = directory_.ChosenHost();
    directory_.SelectServer(directory_.ChosenHost());
    buildTree();
}

void TimeServerTab::buildTree() {
    tree_ = buildServerTree(directory_, directory_.ChosenHost(), {}, kNtsGroup, ownNtsServers_);
    const ServerTreeNode* selected = findNode(tree_.root, tree_.selectedKey);
    // With no selected node, or a host outside the directory (negative position), there is no
    // current record, so notes then shows at most an operator line.
    if (!selected || selected->position < 0)
        directory_.SetCurrentServer(nullptr);
    ntsOperator_ = selected && IsServerNode(selected->key) ? operatorOf(selected->text) : "";
}

std::string TimeServerTab::operatorOf(const std::string& host) const {
    // A public group's operator comes first. Otherwise a case-insensitive match against the own
    // list gives the own-server marker.
    if (const std::string_view name = ntsGroupOperator(host); !name.empty())
        return std::string(name);
    const bool own = std::ranges::any_of(
        ownNtsServers_, [&](const std::string& server) { return equalsIgnoreCase(server, host); });
    return own ? std::string(kOwnNtsOperator) : "";
}

void TimeServerTab::addOwnNtsServer(const std::string& server) {
    ownNtsServers_ = withOwnNtsServer(std::move(ownNtsServers_), server);
    if (kisses_)
        kisses_->chosenAnew(server);
    directory_.SelectServer(server);
    directory_.SetChosenHost(server);
    buildTree();
}

std::vector<ServerNote> TimeServerTab::notes() const {
    if (!ntsOperator_.empty())
        return {{"Operator:", ntsOperator_}};
    const auto& server = directory_.CurrentServer();
    if (!server)
        return {};
    return {{"Country:", server->Country()},
            {"State:", server->State().empty() ? "N/A" : server->State()},
            {"Srv Area:", server->ServiceArea()},
            {"Policy:", server->Policy()},
            {"Contact:", server->Contact()}};
}

bool TimeServerTab::nodeClick(const std::string& key) {
    const ServerTreeNode* node = findNode(tree_.root, key);
    ntsOperator_ = node && IsServerNode(key) ? operatorOf(node->text) : "";
    if (!node || !IsServerNode(key)) {
        directory_.SetCurrentServer(nullptr);
        return false;
    }
    // A server chosen again is asked again, whatever kiss code it sent before.
    if (kisses_)
        kisses_->chosenAnew(node->text);
    if (node->position < 0) {
        // A host outside the directory: chosen again as it stands.
        directory_.SelectServer(node->text);
        directory_.SetCurrentServer(nullptr);
        directory_.SetChosenHost(node->text);
        return true;
    }
    // Clicking the server that is already selected and current changes nothing and returns false,
    // so Apply is not enabled by it.
    if (node->position == directory_.SelectedServerIndex() && directory_.CurrentServer())
        return false;
    const auto& server = directory_.Servers()[node->position];
    directory_.SelectServer(server->HostName());
    directory_.SetChosenHost(server->HostName());
    return true;
}

} // namespace korvane
