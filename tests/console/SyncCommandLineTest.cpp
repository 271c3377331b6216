/*
 * Checks how the console command line reads a synchronisation request. `--sync` alone selects the
 * Synchronize action with no servers and with the clock to be set. Adding `--query` leaves the
 * clock alone, and each `--server` value is collected in the order given. Combinations that cannot
 * be used must fail with a non-empty, single-line message.
 */
#include "console/CommandLine.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(SyncCommandLine, ReadsTheConsoleSynchronisationAndItsServerAndQuery) {
    CommandLineError error;
    const auto plain = parseCommandLine({"--sync"}, error);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->action, CommandLine::Action::Synchronize);
    EXPECT_TRUE(plain->syncServers.empty());
    EXPECT_TRUE(plain->setClock);

    // A bracketed IPv6 address with a port, a URL with a scheme and a bare host name are each kept
    // exactly as written.
    const auto full = parseCommandLine({"--query", "--sync", "--server", "[::1]:11123", "--server",
                                        "nts://time.example", "--server", "time.nist.gov"},
                                       error);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->syncServers,
              (std::vector<std::string>{"[::1]:11123", "nts://time.example", "time.nist.gov"}));
    EXPECT_FALSE(full->setClock);
}

TEST(SyncCommandLine, RejectsItsOptionsWithoutSyncOrAServerWithoutAHost) {
    // Each list fails for its own reason: `--query` without `--sync`, `--server` without `--sync`,
    // `--server` with nothing after it, and a port too large to exist.
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"--query"},
             {"--server", "time.nist.gov"},
             {"--sync", "--server"},
             {"--sync", "--server", "time.nist.gov", "--server", "host:99999"}}) {
        CommandLineError error;
        // The last argument is streamed only to label which list failed.
        EXPECT_FALSE(parseCommandLine(arguments, error)) << arguments.back();
        EXPECT_FALSE(error.message.empty());
        EXPECT_EQ(error.message.find('\n'), std::string::npos);
    }
}

} // namespace
} // namespace korvane
