#include "platform/linux/LinuxProcessTable.h"
#include "platform/TempFolder.h"
#include "platform/linux/MetricsFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <unistd.h>

namespace korvane {
namespace {

// Processes 1 (1 thread) and 42 (12 threads, a name with spaces and parentheses);
// 977 has no stat file (it ended) and "sys" is no process.
TEST(LinuxProcessTable, CountsProcessesAndTheirThreads) {
    LinuxProcessTable table(test::metricsFixture("processes"));
    const auto counts = table.count();
    ASSERT_TRUE(counts);
    EXPECT_EQ(counts->processes, 2);
    EXPECT_EQ(counts->threads, 13);
}

// Each process's name (parentheses and spaces kept), user and system time and resident
// bytes, with the CPUs' total time from /proc/stat.
TEST(LinuxProcessTable, ReadsEachProcesssNameTimeAndMemory) {
    LinuxProcessTable table(test::metricsFixture("processes"));
    auto usages = table.usages();
    ASSERT_TRUE(usages);
    EXPECT_EQ(usages->totalTicks, 9380u);
    std::sort(usages->processes.begin(), usages->processes.end(),
              [](const ProcessUsage& a, const ProcessUsage& b) { return a.pid < b.pid; });
    const auto page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    ASSERT_EQ(usages->processes.size(), 2u);
    EXPECT_EQ(usages->processes[0].name, "systemd");
    EXPECT_EQ(usages->processes[0].cpuTicks, 285u);
    EXPECT_EQ(usages->processes[0].residentBytes, 3229 * page);
    EXPECT_EQ(usages->processes[1].pid, 42);
    EXPECT_EQ(usages->processes[1].name, "tmux: server (1) x");
    EXPECT_EQ(usages->processes[1].cpuTicks, 44u);
    EXPECT_EQ(usages->processes[1].residentBytes, 1024 * page);
}

// A stat line longer than a kilobyte: the thread count lies across byte 1024, and a
// second process's count runs to the end of the file with no field after it.
TEST(LinuxProcessTable, ReadsALongStatLineAndSkipsACountCutOff) {
    test::TempFolder root;
    const auto writeStat = [&](const char* pid, const std::string& line) {
        std::filesystem::create_directories(root.path() / "proc" / pid);
        std::ofstream(root.path() / "proc" / pid / "stat") << line;
    };
    std::string fields19;
    for (int field = 4; field <= 19; ++field)
        fields19 += " 0";
    const std::string longName = "7 (" + std::string(981, 'n') + ") S" + fields19 + " ";
    ASSERT_EQ(longName.size(), 1020u);
    std::string rest;
    for (int field = 21; field <= 52; ++field)
        rest += " 0";
    writeStat("7", longName + "123456" + rest + "\n");
    writeStat("8", "8 (cut) S" + fields19 + " 9");
    LinuxProcessTable table(root.path());
    const auto counts = table.count();
    ASSERT_TRUE(counts);
    EXPECT_EQ(counts->processes, 1);
    EXPECT_EQ(counts->threads, 123456);
}

TEST(LinuxProcessTable, CountsTheLiveSystemIncludingThisProcess) {
    LinuxProcessTable table("/");
    const auto counts = table.count();
    ASSERT_TRUE(counts);
    EXPECT_GE(counts->processes, 1);
    EXPECT_GE(counts->threads, counts->processes);
}

} // namespace
} // namespace korvane
