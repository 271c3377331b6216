/*
 * Checks the tray program's command line. A lone `/sync`, matched in any letter case, requests a
 * sync while the action stays RunTray. `--version`, `--help` and `--status` each pick their own
 * action, and `--no-set-clock` clears setClock. An unknown option is rejected with a one-line
 * message that names it.
 */
#include "core/CommandLine.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(CommandLine, AcceptsSyncInAnyCaseAndTheStandardOptions) {
    CommandLineError error;
    // Mixed case still matches, and the sync is only a request carried alongside the tray
    // start-up, not an action of its own.
    auto command = parseCommandLine({"/SyNc"}, error);
    ASSERT_TRUE(command);
    EXPECT_TRUE(command->syncRequested);
    EXPECT_EQ(command->action, CommandLine::Action::RunTray);
    EXPECT_EQ(parseCommandLine({"--version"}, error)->action, CommandLine::Action::ShowVersion);
    EXPECT_EQ(parseCommandLine({"--help"}, error)->action, CommandLine::Action::ShowHelp);
    EXPECT_EQ(parseCommandLine({"--status"}, error)->action, CommandLine::Action::ShowStatus);
    // With no arguments nothing is requested but the clock would still be set.
    EXPECT_FALSE(parseCommandLine({}, error)->syncRequested);
    EXPECT_TRUE(parseCommandLine({}, error)->setClock);
    // `--no-set-clock` clears setClock without cancelling the sync request made beside it.
    EXPECT_FALSE(parseCommandLine({"/sync", "--no-set-clock"}, error)->setClock);
    EXPECT_TRUE(parseCommandLine({"/sync", "--no-set-clock"}, error)->syncRequested);
    EXPECT_FALSE(parseCommandLine({"/sync", "/SYNC"}, error)->syncRequested)
        << "only a command line of exactly /sync";
}

TEST(CommandLine, RejectsAnUnknownOptionByName) {
    CommandLineError error;
    // The whole parse fails even though the `/sync` before the bad option was valid.
    EXPECT_FALSE(parseCommandLine({"/sync", "--frobnicate"}, error));
    EXPECT_NE(error.message.find("--frobnicate"), std::string::npos);
    EXPECT_EQ(error.message.find('\n'), std::string::npos);
}

} // namespace
} // namespace korvane
