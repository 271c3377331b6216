#include "options/TimeServerTab.h"

namespace korvane {

void TimeServerTab::load() {
    remembered_ = directory_.ChosenHost();
    directory_.SelectServer(directory_.ChosenHost());
    tree_ = buildServerTree(directory_, directory_.ChosenHost(), {}, kNtsGroup);
    const ServerTreeNode* selected = findNode(tree_.root, tree_.selectedKey);
    if (!selected || selected->position < 0)
        directory_.SetCurrentServer(nullptr);
    ntsOperator_ = selected ? ntsGroupOperator(selected->text) : "";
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
    ntsOperator_ = node && IsServerNode(key) ? ntsGroupOperator(node->text) : "";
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
    if (node->position == directory_.SelectedServerIndex() && directory_.CurrentServer())
        return false;
    const auto& server = directory_.Servers()[node->position];
    directory_.SelectServer(server->HostName());
    directory_.SetChosenHost(server->HostName());
    return true;
}

} // namespace korvane
