/*
 * Tests parseCommandLine. A classic text of exactly /sync, in any case, asks for a sync. The other
 * options choose an action or a status form. Each refused line leaves a message in the error, and
 * the tests match it word for word. Control characters in a refused name appear as visible
 * escapes, never as raw bytes.
 */
#include "console/CommandLine.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(CommandLine, AcceptsSyncInAnyCaseAndTheStandardOptions) {
    CommandLineError error;
    auto command = parseCommandLine({"/SyNc"}, error);
    ASSERT_TRUE(command);
    EXPECT_TRUE(command->syncRequested);
    EXPECT_EQ(command->action, CommandLine::Action::RunTray);
    EXPECT_EQ(parseCommandLine({"--version"}, error)->action, CommandLine::Action::ShowVersion);
    EXPECT_EQ(parseCommandLine({"--help"}, error)->action, CommandLine::Action::ShowHelp);
    EXPECT_EQ(parseCommandLine({"--status"}, error)->action, CommandLine::Action::ShowStatus);
    // An empty command line runs the tray without a sync, and the clock is set unless
    // --no-set-clock is given.
    EXPECT_FALSE(parseCommandLine({}, error)->syncRequested);
    EXPECT_TRUE(parseCommandLine({}, error)->setClock);
    EXPECT_FALSE(parseCommandLine({"/sync", "--no-set-clock"}, error)->setClock);
    EXPECT_TRUE(parseCommandLine({"/sync", "--no-set-clock"}, error)->syncRequested);
    // "/sync" given twice is no longer exactly /sync, so no sync is asked for.
    EXPECT_FALSE(parseCommandLine({"/sync", "/SYNC"}, error)->syncRequested)
        << "only a command line of exactly /sync";
}

TEST(CommandLine, RejectsAnUnknownOptionByNameInVisibleCharacters) {
    CommandLineError error;
    // The unknown option is named in the message, and the message stays on one line.
    EXPECT_FALSE(parseCommandLine({"/sync", "--frobnicate"}, error));
    EXPECT_NE(error.message.find("--frobnicate"), std::string::npos);
    EXPECT_EQ(error.message.find('\n'), std::string::npos);
    EXPECT_FALSE(parseCommandLine({"--bad\x1b[2J\nname"}, error));
    // The escape byte and the line break come out as \x1b and \x0a, so printing the message cannot
    // run a terminal control or break the line.
    EXPECT_NE(error.message.find("--bad\\x1b[2J\\x0aname"), std::string::npos) << error.message;
}

TEST(CommandLine, ABadServerIsNamedWithWhatIsWrong) {
    // A port must be a number from 1 to 65535, and an opened "[" must be closed. The tab in the
    // last case is shown as \x09 in the message.
    const std::pair<const char*, const char*> cases[] = {
        {"host:99999", "--server host:99999: port 99999 is outside 1 to 65535"},
        {"host:0", "--server host:0: port 0 is outside 1 to 65535"},
        {"[::1", "--server [::1: the \"[\" before the IPv6 address is never closed"},
        {"a\tb:1x", "--server a\\x09b:1x: port \"1x\" is not a number"},
    };
    for (const auto& [server, message] : cases) {
        CommandLineError error;
        // --sync takes --server here, while the classic text is /sync.
        EXPECT_FALSE(parseCommandLine({"--sync", "--server", server}, error)) << server;
        EXPECT_EQ(error.message, message);
    }
}

TEST(CommandLine, TheStatusSampleIsZeroOrFromATenthOfASecondToAMinute) {
    const std::pair<const char*, int> cases[] = {
        {"0", 0}, {"100", 100}, {"60000", 60'000}, {"99", -1}, {"60001", -1}, {"-5", -1}, {"x", -1},
    };
    for (const auto& [text, milliseconds] : cases) {
        CommandLineError error;
        const auto command = parseCommandLine({"--status", "--interval", text}, error);
        // An interval inside the range is kept as the sample length, and one outside it fails with
        // the message below.
        EXPECT_EQ(command.has_value(), milliseconds >= 0) << text;
        if (command)
            EXPECT_EQ(command->statusIntervalMs, milliseconds);
        else
            EXPECT_EQ(error.message, std::string("--interval ") + text +
                                         ": not 0 or a number of milliseconds from 100 to 60000");
    }
}

TEST(CommandLine, MetricsArePrintedWithStatusOrWrittenToAFile) {
    CommandLineError error;
    const auto printed = parseCommandLine({"--status", "--openmetrics"}, error);
    ASSERT_TRUE(printed);
    EXPECT_TRUE(printed->statusOpenMetrics);
    EXPECT_FALSE(printed->metricsFile);
    // --write-metrics alone chooses the status action in the OpenMetrics form, with the path kept
    // as given.
    const auto written = parseCommandLine({"--write-metrics", "/var/lib/m.prom"}, error);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->action, CommandLine::Action::ShowStatus);
    EXPECT_TRUE(written->statusOpenMetrics);
    EXPECT_EQ(written->metricsFile, "/var/lib/m.prom");

    // The status forms need --status, only one of --json and --openmetrics can be chosen, and
    // --write-metrics needs a path after it.
    const std::pair<std::vector<std::string>, const char*> refused[] = {
        {{"--openmetrics"},
         "--json, --openmetrics, --interval and --top go with --status (try --help)"},
        {{"--status", "--json", "--openmetrics"},
         "choose one of --json and --openmetrics (try --help)"},
        {{"--write-metrics"}, "--write-metrics needs a value (try --help)"},
    };
    for (const auto& [arguments, message] : refused) {
        EXPECT_FALSE(parseCommandLine(arguments, error)) << message;
        EXPECT_EQ(error.message, message);
    }
}

// --top lists processes in the JSON form, measured over a CPU sample that is not empty.
TEST(CommandLine, TheTopProcessesGoWithJsonAndACpuSample) {
    CommandLineError error;
    const auto top = parseCommandLine({"--status", "--json", "--top", "5"}, error);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->statusTop, 5);
    // With --top and no --interval the CPU sample is 500 milliseconds.
    EXPECT_EQ(top->statusIntervalMs, 500);
    const std::pair<std::vector<std::string>, const char*> refused[] = {
        {{"--status", "--json", "--top", "0"}, "--top 0: not a number from 1 to 20"},
        {{"--status", "--json", "--top", "21"}, "--top 21: not a number from 1 to 20"},
        {{"--status", "--json", "--top"}, "--top needs a value (try --help)"},
        {{"--status", "--top", "3"},
         "--top goes with --json and an --interval above 0 (try --help)"},
        {{"--status", "--json", "--interval", "0", "--top", "3"},
         "--top goes with --json and an --interval above 0 (try --help)"},
        {{"--top", "3"},
         "--json, --openmetrics, --interval and --top go with --status (try --help)"},
    };
    for (const auto& [arguments, message] : refused) {
        EXPECT_FALSE(parseCommandLine(arguments, error)) << message;
        EXPECT_EQ(error.message, message);
    }
}

TEST(CommandLine, OtherTextIsTheClassicCommandLineComparedWithSync) {
    const struct {
        std::vector<std::string> arguments;
        bool syncRequested;
    } cases[] = {
        {{"/foo"}, false},          {{"-x"}, false},   {{"plain", "words"}, false},
        {{"/sync", "/foo"}, false}, {{"/Sync"}, true}, {{"--no-set-clock", "/sync"}, true},
    };
    for (const auto& c : cases) {
        CommandLineError error;
        const auto command = parseCommandLine(c.arguments, error);
        ASSERT_TRUE(command) << error.message;
        EXPECT_EQ(command->action, CommandLine::Action::RunTray);
        EXPECT_EQ(command->syncRequested, c.syncRequested) << command->commandText;
    }
}

} // namespace
} // namespace korvane
