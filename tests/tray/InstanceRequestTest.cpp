/*
 * Checks that each command-line option that forwards a request to a running instance parses to a
 * SendRequest for one InstanceRequest. It also checks that the request's line form round-trips
 * through parseRequestLine and that the help text names the option. Any line outside that exact
 * set parses to no request.
 */
#include "tray/InstanceRequest.h"
#include "console/CommandLine.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(InstanceRequestTest, CommandLineOptionsBecomeRequestLines) {
    struct Case {
        const char* option;
        InstanceRequest request;
        const char* line;
    };
    const Case cases[] = {
        {"--toggle-monitor", InstanceRequest::ToggleMonitor, "toggle-monitor"},
        {"--show-options", InstanceRequest::ShowOptions, "show-options"},
        {"--show-menu", InstanceRequest::ShowMenu, "show-menu"},
    };
    CommandLineError error;
    for (const Case& c : cases) {
        const auto command = parseCommandLine({c.option}, error);
        ASSERT_TRUE(command) << c.option;
        EXPECT_EQ(command->action, CommandLine::Action::SendRequest);
        EXPECT_EQ(command->request, c.request);
        EXPECT_EQ(requestLine(c.request), c.line);
        // The parsed line carries a trailing CR LF, which must not stop it matching the bare line
        // that requestLine produced.
        EXPECT_EQ(parseRequestLine(std::string(c.line) + "\r\n"), c.request);
    }
    // A second pass over the same table, so a missing help entry is reported per option after all
    // parsing checks.
    for (const Case& c : cases)
        EXPECT_NE(helpText().find(c.option), std::string::npos) << c.option;
}

TEST(InstanceRequestTest, UnknownLinesAreNoRequest) {
    // The empty line, a prefix, a known line with trailing words and an upper-case spelling all
    // fail, so these cases show matching is whole-line and case-sensitive.
    for (const char* line : {"", "toggle", "toggle-monitor now", "SHOW-OPTIONS"})
        EXPECT_FALSE(parseRequestLine(line)) << line;
}

} // namespace
} // namespace korvane
