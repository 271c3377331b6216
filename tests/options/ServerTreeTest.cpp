/*
 * Tests buildServerTree and TimeServerTab against a nine-line directory that SetUp loads through
 * directoryText. The tree tests check four things: which directory lines become nodes, the order
 * of countries, states and hosts, how the chosen host becomes selectedKey, and when the NTS and
 * own-server groups appear. The tab tests build a TimeServerTab over the same TimeSync and a
 * KissMemory, then call SetChosenHost before load. They check how nodeClick changes the chosen
 * host, the notes and the kiss records, and how rememberChosenHost and restoreChosenHost work
 * together.
 */
#include "options/ServerTree.h"
#include "options/SmallDirectory.h"
#include "options/TimeServerTab.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// The tree as indented lines of "text [position]".
void outline(const ServerTreeNode& node, int depth, std::vector<std::string>& lines) {
    // Each level is indented two spaces. The position is appended only when it is zero or more, so
    // group nodes and hosts given position -1 show their bare text.
    lines.push_back(std::string(2 * depth, ' ') + node.text +
                    (node.position >= 0 ? " [" + std::to_string(node.position) + "]" : ""));
    for (const ServerTreeNode& child : node.children)
        outline(child, depth + 1, lines);
}

// Outlines the whole tree, starting at the root with depth 0.
std::vector<std::string> outline(const ServerTree& tree) {
    std::vector<std::string> lines;
    outline(tree.root, 0, lines);
    return lines;
}

// Each test gets a freshly loaded directory, so choices made in one test never leak into another.
class ServerTreeTest : public testing::Test {
protected:
    TimeSync directory;

    void SetUp() override {
        directory.LoadServers(directoryText({
            {"United States", "Maryland", "time-b.nist.gov"},   // 0
            {"Germany", "", "ptbtime1.ptb.de"},                 // 1
            {"United States", "Colorado", "time.nist.gov"},     // 2
            {"Australia", "", "ntp.example.au", false},         // 3 disabled
            {"United States", "Maryland", "Time-A.nist.gov"},   // 4
            {"Germany", "", "daytime.example.de", true, false}, // 5 no SNTP
            {"Germany", "", "ptbtime1.ptb.de"},                 // 6 same host
            {"Canada", "Colorado", "time.example.ca"},          // 7 shares the state node
            {"germany", "", "atom.example.de"},                 // 8
        }));
    }
};

TEST_F(ServerTreeTest, CountriesStatesAndServersInAlphabeticalOrder) {
    const ServerTree tree = buildServerTree(directory, "time.nist.gov");
    EXPECT_EQ(outline(tree), (std::vector<std::string>{
                                 "Time Servers",
                                 "  Canada",
                                 "  Germany",
                                 "    ptbtime1.ptb.de [1]",
                                 "  germany",
                                 "    atom.example.de [8]",
                                 "  United States",
                                 "    Colorado",
                                 "      time.example.ca [7]",
                                 "      time.nist.gov [2]",
                                 "    Maryland",
                                 "      Time-A.nist.gov [4]",
                                 "      time-b.nist.gov [0]",
                             }));
    // The selected key is "XH" followed by the host as the directory spells it.
    EXPECT_EQ(tree.selectedKey, "XHtime.nist.gov");
}

TEST_F(ServerTreeTest, TheChosenHostIsFoundInAnyLetterCase) {
    // The uppercase host still matches, and the key takes the directory's spelling. An empty
    // chosen host selects "ROOT".
    EXPECT_EQ(buildServerTree(directory, "TIME-A.NIST.GOV").selectedKey, "XHTime-A.nist.gov");
    EXPECT_EQ(buildServerTree(directory, "").selectedKey, "ROOT");
}

TEST_F(ServerTreeTest, AHostOutsideTheDirectoryGetsANodeUnderTheRoot) {
    // Besides an unknown address, the disabled and the non-SNTP hosts also count as outside the
    // directory. Each gets a node with position -1 under the key spelled as given, and the rest of
    // the tree is still built.
    for (const char* host : {"127.0.0.1:10123", "ntp.example.au", "daytime.example.de"}) {
        const ServerTree tree = buildServerTree(directory, host);
        EXPECT_EQ(tree.selectedKey, std::string("XH") + host);
        const ServerTreeNode* node = findNode(tree.root, tree.selectedKey);
        ASSERT_NE(node, nullptr) << host;
        EXPECT_EQ(node->position, -1);
        EXPECT_NE(findNode(tree.root, "XCCanada"), nullptr);
    }
}

TEST_F(ServerTreeTest, NtsServersFormAGroupOfTheirOwnBesideTheDirectory) {
    // The chosen host uses an uppercase scheme. It matches the group's lowercase entry, and the
    // key takes the group's spelling.
    const ServerTree tree = buildServerTree(directory, "NTS://nts.netnod.se", {}, kNtsGroup);
    const ServerTreeNode* group = findNode(tree.root, "XNNTS");
    ASSERT_NE(group, nullptr);
    std::vector<std::string> lines;
    outline(*group, 0, lines);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Network Time Security (NTS)", "  nts://a.st1.ntp.br",
                                        "  nts://nts.netnod.se", "  nts://ptbtime1.ptb.de",
                                        "  nts://time.cloudflare.com"}));
    EXPECT_EQ(tree.selectedKey, "XHnts://nts.netnod.se");
    // A directory host with the same name as an NTS entry keeps its own node.
    EXPECT_NE(findNode(tree.root, "XHptbtime1.ptb.de"), nullptr);
    // Without kNtsGroup there is no NTS group at all.
    EXPECT_EQ(findNode(buildServerTree(directory, "").root, "XNNTS"), nullptr);
}

TEST_F(ServerTreeTest, YourOwnNtsServersStandRightAfterThePublicGroupWithAddFirst) {
    const std::vector<std::string> own = {"nts://b.example", "nts://A.example:4461"};
    // The own list is unsorted and mixed in case, and the chosen host differs from its entry only
    // in case.
    const ServerTree tree = buildServerTree(directory, "NTS://a.example:4461", {}, kNtsGroup, own);
    std::vector<std::string> groups;
    for (const ServerTreeNode& node : tree.root.children)
        groups.push_back(node.text);
    // Root groups otherwise sort alphabetically, yet "Your NTS servers" comes straight after the
    // public group even though "United States" would sort before it.
    EXPECT_EQ(groups, (std::vector<std::string>{"Canada", "Germany", "germany",
                                                "Network Time Security (NTS)", "Your NTS servers",
                                                "United States"}));
    std::vector<std::string> lines;
    outline(*findNode(tree.root, "XNOWN"), 0, lines);
    // "Add…" comes first, then the own servers sorted without regard to case, so A comes before b.
    EXPECT_EQ(lines, (std::vector<std::string>{"Your NTS servers", "  Add…",
                                               "  nts://A.example:4461", "  nts://b.example"}));
    EXPECT_EQ(tree.selectedKey, "XHnts://A.example:4461");
    EXPECT_EQ(findNode(tree.root, "XNADD")->position, -1);
    // The own group appears only when the public group is asked for too.
    EXPECT_EQ(findNode(buildServerTree(directory, "", {}, {}, own).root, "XNOWN"), nullptr)
        << "only beside the public group";
}

// kisses is declared before tab, and the directory lives in the base class, so both exist before
// tab is constructed with them.
class TimeServerTabTest : public ServerTreeTest {
protected:
    KissMemory kisses;
    TimeServerTab tab{directory, &kisses};
};

TEST_F(TimeServerTabTest, TheChosenServerIsCurrentWithItsDetails) {
    directory.SetChosenHost("ptbtime1.ptb.de");
    tab.load();
    // The index is 1, the first of the two lines sharing the host, not 6.
    EXPECT_EQ(directory.SelectedServerIndex(), 1);
    // An empty state shows as "N/A". The area, policy and contact notes come from the fields
    // directoryText derives from the host.
    EXPECT_EQ(tab.notes(), (std::vector<ServerNote>{{"Country:", "Germany"},
                                                    {"State:", "N/A"},
                                                    {"Srv Area:", "ptbtime1.ptb.de area"},
                                                    {"Policy:", "Open access"},
                                                    {"Contact:", "ops@ptbtime1.ptb.de"}}));
}

TEST_F(TimeServerTabTest, ClicksChooseServersAndOtherNodesClearTheDetails) {
    directory.SetChosenHost("ptbtime1.ptb.de");
    tab.load();
    // nodeClick returns true when the click makes a server current.
    EXPECT_TRUE(tab.nodeClick("XHtime.nist.gov"));
    EXPECT_EQ(directory.ChosenHost(), "time.nist.gov");
    EXPECT_EQ(tab.notes().at(1), (ServerNote{"State:", "Colorado"}));
    // A country click returns false and clears the notes but leaves the chosen host alone.
    EXPECT_FALSE(tab.nodeClick("XCGermany"));
    EXPECT_TRUE(tab.notes().empty());
    EXPECT_EQ(directory.ChosenHost(), "time.nist.gov");
    // The same server again is current once more.
    EXPECT_TRUE(tab.nodeClick("XHtime.nist.gov"));
    EXPECT_EQ(tab.notes().size(), 5u);
    // A second click on the server that is already current returns false.
    EXPECT_FALSE(tab.nodeClick("XHtime.nist.gov"));
}

TEST_F(TimeServerTabTest, AServerChosenAgainIsAskedAgainWhateverItSaidBefore) {
    directory.SetChosenHost("ptbtime1.ptb.de");
    tab.load();
    // Each heard call records a refusal code for a host.
    kisses.heard("time.nist.gov", "DENY", 0);
    kisses.heard("nts://nts.netnod.se", "RSTR", 0);
    tab.nodeClick("XHtime.nist.gov");
    // Choosing a server by click clears only that host's record.
    EXPECT_FALSE(kisses.refusal("time.nist.gov", 0));
    EXPECT_TRUE(kisses.refusal("nts://nts.netnod.se", 0)) << "a server not chosen again";
    kisses.heard("time.nist.gov", "DENY", 0);
    // The click returns false, yet the record heard since is still cleared.
    EXPECT_FALSE(tab.nodeClick("XHtime.nist.gov")) << "chosen already";
    EXPECT_FALSE(kisses.refusal("time.nist.gov", 0)) << "yet chosen again";
    tab.nodeClick("XHnts://nts.netnod.se");
    EXPECT_FALSE(kisses.refusal("nts://nts.netnod.se", 0));
}

TEST_F(TimeServerTabTest, AHostOfTheUsersStaysChosenAndSelectable) {
    directory.SetChosenHost("127.0.0.1:10123");
    tab.load();
    // A host outside the directory has no current server and so shows no notes.
    EXPECT_EQ(directory.CurrentServer(), nullptr);
    EXPECT_TRUE(tab.notes().empty());
    tab.nodeClick("XHtime.nist.gov");
    // Clicking back onto its node chooses it again after another server was picked.
    EXPECT_TRUE(tab.nodeClick("XH127.0.0.1:10123"));
    EXPECT_EQ(directory.ChosenHost(), "127.0.0.1:10123");
    EXPECT_EQ(directory.CurrentServer(), nullptr);
    EXPECT_EQ(directory.SelectedServerIndex(), TimeSync::kServerNotFound);
}

TEST_F(TimeServerTabTest, AnNtsServerIsChosenWithItsOperatorAsTheNote) {
    directory.SetChosenHost("ptbtime1.ptb.de");
    tab.load();
    EXPECT_TRUE(tab.nodeClick("XHnts://time.cloudflare.com"));
    EXPECT_EQ(directory.ChosenHost(), "nts://time.cloudflare.com");
    EXPECT_EQ(directory.CurrentServer(), nullptr);
    EXPECT_EQ(tab.notes(), (std::vector<ServerNote>{{"Operator:", "Cloudflare"}}));
    // Clicking the group node clears the notes without changing the choice.
    EXPECT_FALSE(tab.nodeClick("XNNTS"));
    EXPECT_TRUE(tab.notes().empty());
    EXPECT_EQ(directory.ChosenHost(), "nts://time.cloudflare.com");

    directory.SetChosenHost("nts://ptbtime1.ptb.de");
    tab.load();
    EXPECT_EQ(tab.tree().selectedKey, "XHnts://ptbtime1.ptb.de");
    EXPECT_EQ(tab.notes(), (std::vector<ServerNote>{{"Operator:", "PTB"}}));
    // Clicking that directory node shows the directory details instead.
    EXPECT_TRUE(tab.nodeClick("XHptbtime1.ptb.de"));
    EXPECT_EQ(tab.notes().at(0), (ServerNote{"Country:", "Germany"}));
}

TEST_F(TimeServerTabTest, YourOwnNtsServerIsChosenAsAddedOrClickedWithItsOperator) {
    directory.SetChosenHost("ptbtime1.ptb.de");
    tab.load({"nts://mine.example"});
    kisses.heard("nts://new.example:4461", "DENY", 0);
    // Adding a server chooses it and clears its kiss record.
    tab.addOwnNtsServer("nts://new.example:4461");
    EXPECT_FALSE(kisses.refusal("nts://new.example:4461", 0));
    EXPECT_EQ(directory.ChosenHost(), "nts://new.example:4461");
    EXPECT_EQ(directory.CurrentServer(), nullptr);
    EXPECT_EQ(tab.tree().selectedKey, "XHnts://new.example:4461");
    EXPECT_EQ(tab.notes(), (std::vector<ServerNote>{{"Operator:", "(your own)"}}));
    // The added server goes in front of the list given to load.
    EXPECT_EQ(tab.ownNtsServers(),
              (std::vector<std::string>{"nts://new.example:4461", "nts://mine.example"}));
    // The Add node is not a server, so clicking it returns false and clears the notes.
    EXPECT_FALSE(tab.nodeClick("XNADD"));
    EXPECT_TRUE(tab.notes().empty());
    EXPECT_TRUE(tab.nodeClick("XHnts://mine.example"));
    EXPECT_EQ(directory.ChosenHost(), "nts://mine.example");
    EXPECT_EQ(tab.notes(), (std::vector<ServerNote>{{"Operator:", "(your own)"}}));
}

TEST_F(TimeServerTabTest, AnNtsServerChosenInTheSettingsFileIsOneOfYourOwn) {
    directory.SetChosenHost("NTS://ntp.example.org:4461");
    tab.load({"nts://mine.example"});
    // A chosen NTS host found neither in the public group nor in the own list joins the own list,
    // keeping its spelling.
    EXPECT_EQ(tab.tree().selectedKey, "XHNTS://ntp.example.org:4461");
    // The three children are Add… plus the two own servers.
    EXPECT_EQ(findNode(tab.tree().root, "XNOWN")->children.size(), 3u);
    EXPECT_EQ(tab.notes(), (std::vector<ServerNote>{{"Operator:", "(your own)"}}));
    EXPECT_EQ(tab.ownNtsServers(),
              (std::vector<std::string>{"NTS://ntp.example.org:4461", "nts://mine.example"}));
    // A public one stays in its group; a plain server outside the directory stays alone.
    for (const char* host : {"nts://nts.netnod.se", "127.0.0.1:10123"}) {
        // With an empty own list, neither a public NTS host nor a plain unknown host is added to
        // it.
        directory.SetChosenHost(host);
        tab.load({});
        EXPECT_TRUE(tab.ownNtsServers().empty()) << host;
    }
}

TEST_F(TimeServerTabTest, ClosingWithoutApplyPutsTheRememberedHostBack) {
    directory.SetChosenHost("ptbtime1.ptb.de");
    tab.load();
    tab.nodeClick("XHtime.nist.gov");
    // The remembered host is the one loaded, so clicks made since load are undone.
    tab.restoreChosenHost();
    EXPECT_EQ(directory.ChosenHost(), "ptbtime1.ptb.de");
    tab.nodeClick("XCGermany");
    tab.nodeClick("XHtime.nist.gov");
    // Remembering after clicks moves the restore point, so the later click to ptbtime1 is what
    // gets undone.
    tab.rememberChosenHost();
    tab.nodeClick("XHptbtime1.ptb.de");
    tab.restoreChosenHost();
    EXPECT_EQ(directory.ChosenHost(), "time.nist.gov");
}

} // namespace
} // namespace korvane
