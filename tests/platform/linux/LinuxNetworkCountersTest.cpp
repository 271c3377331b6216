/*
 * Builds a fake sys/class/net and proc/net/dev under a temporary root, then checks which
 * interfaces LinuxNetworkCounters counts, the byte totals and link speeds it reports, and when it
 * rereads interface states. The fixture writes every interface's files first and the counter table
 * last. Tests then rewrite single files, advance the virtual scheduler in milliseconds and call
 * read. Its sample carries the monotonic time and the counted interfaces in the table's row order.
 */
#include "platform/linux/LinuxNetworkCounters.h"
#include "platform/TempFolder.h"
#include "platform/fake/FakeClock.h"
#include "platform/linux/FixtureTree.h"

#include <gtest/gtest.h>

#include <string>

namespace korvane {
namespace {

namespace fs = std::filesystem;

// The two header lines of /proc/net/dev, so the written table has the kernel's layout.
constexpr std::string_view kHeader =
    "Inter-|   Receive                                                |  Transmit\n"
    " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs "
    "drop fifo colls carrier compressed\n";

// Each row carries eight receive and eight transmit fields. Only the byte counts, the first of
// each eight, vary; the packet counts stay fixed at 41 and 22.
std::string tableRow(std::string_view name, std::uint64_t received, std::uint64_t sent) {
    return std::string(name) + ": " + std::to_string(received) + " 41 0 0 0 0 0 0 " +
           std::to_string(sent) + " 22 0 0 0 0 0 0\n";
}

// An interface's folder: state, flags, type, link indexes, and a parent device unless
// it is virtual.
void writeInterface(const fs::path& root, const std::string& name, std::string_view state,
                    std::string_view flags, bool physical, int index, int link = 0,
                    std::string_view type = "1") {
    // The name goes into the path unchecked, so "../outside" lands in sys/class/outside while
    // still having a row in the table.
    const auto folder = "sys/class/net/" + name + "/";
    test::writeFixtures(root, {{folder + "operstate", std::string(state) + "\n"},
                               {folder + "flags", std::string(flags) + "\n"},
                               {folder + "type", std::string(type) + "\n"},
                               {folder + "ifindex", std::to_string(index) + "\n"},
                               {folder + "iflink", std::to_string(link ? link : index) + "\n"},
                               {folder + "uevent", "INTERFACE=" + name + "\n"}});
    // Only interfaces passed as physical get a device folder.
    if (physical)
        fs::create_directories(root / folder / "device");
}

struct LinuxNetworkCountersTest : ::testing::Test {
    LinuxNetworkCountersTest() {
        // Flags 0x9 are IFF_UP and IFF_LOOPBACK, and type 772 is the loopback hardware type, so lo
        // is up yet left out. The other interfaces use 0x1003 (up, broadcast, multicast) unless
        // noted.
        writeInterface(root.path(), "lo", "unknown", "0x9", false, 1, 0, "772");
        writeInterface(root.path(), "eth0", "up", "0x1003", true, 2);
        test::writeFixture(root.path(), "sys/class/net/eth0/speed", "1000\n");
        // A virtual machine's NIC: state unknown, up by its flags, speed -1.
        writeInterface(root.path(), "ens3", "unknown", "0x1003", true, 3);
        test::writeFixture(root.path(), "sys/class/net/ens3/speed", "-1\n");
        // 0x1002 lacks the IFF_UP bit, so usb0, whose state is unknown, is not counted.
        writeInterface(root.path(), "usb0", "unknown", "0x1002", true, 4);
        writeInterface(root.path(), "eth1", "down", "0x1003", true, 5);
        writeInterface(root.path(), "docker0", "up", "0x1003", false, 6);
        // The bridge folder marks docker0 as a bridge, which is left out although it is up.
        fs::create_directories(root.path() / "sys/class/net/docker0/bridge");
        // Virtual, with iflink 12 differing from ifindex 7, like the cali interface after it: both
        // are left out.
        writeInterface(root.path(), "veth1a2b", "up", "0x1003", false, 7, 12);
        writeInterface(root.path(), "cali3c4d", "up", "0x1003", false, 8, 13);
        // A VLAN rests on eth0 too, but it has a device type.
        writeInterface(root.path(), "eth0.100", "up", "0x1003", false, 9, 2);
        test::writeFixture(root.path(), "sys/class/net/eth0.100/uevent",
                           "DEVTYPE=vlan\nINTERFACE=eth0.100\n");
        // No kernel names an interface so; it would lead out of sys/class/net.
        writeInterface(root.path(), "../outside", "up", "0x1003", true, 10);
        writeTable({{"lo", 900, 900},
                    {"eth0", 5000, 4000},
                    {"ens3", 700, 300},
                    {"usb0", 1, 1},
                    {"eth1", 2, 2},
                    {"docker0", 3, 3},
                    {"veth1a2b", 4, 4},
                    {"cali3c4d", 5, 5},
                    {"eth0.100", 60, 50},
                    {"../outside", 6, 6}});
    }

    struct Row {
        std::string_view name;
        std::uint64_t received, sent;
    };
    void writeTable(std::initializer_list<Row> rows) {
        std::string text(kHeader);
        for (const auto& row : rows)
            text += tableRow(row.name, row.received, row.sent);
        test::writeFixture(root.path(), "proc/net/dev", text);
    }

    test::TempFolder root;
    VirtualScheduler scheduler;
    // The date is fixed; the sample's monotonic time follows the scheduler alone, starting at
    // zero.
    FakeClock clock{scheduler, makeDate(2026, 12, 13, 9, 0, 0)};
};

TEST_F(LinuxNetworkCountersTest, CountsInterfacesThatAreUpLeavingOutLoopbackBridgesAndVethPairs) {
    // 1500 ms of virtual time shows as 1 500 000 000 ns in the sample.
    scheduler.advance(1500);
    LinuxNetworkCounters counters(root.path(), clock);
    const auto sample = counters.read();
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->monotonicNanoseconds, 1'500'000'000);
    // eth0's speed file says 1000 Mb/s, reported in bits per second. ens3's -1 and eth0.100's
    // missing speed file both give no speed.
    const std::vector<InterfaceCounters> expected{{"eth0", 5000, 4000, 1'000'000'000},
                                                  {"ens3", 700, 300, std::nullopt},
                                                  {"eth0.100", 60, 50, std::nullopt}};
    EXPECT_EQ(sample->interfaces, expected);
}

TEST_F(LinuxNetworkCountersTest, FollowsStateChangesAndInterfacesThatComeAndGo) {
    LinuxNetworkCounters counters(root.path(), clock);
    // This first read records each interface's state and speed.
    ASSERT_TRUE(counters.read());
    // eth1 comes up at 100 Mb/s, ens3 goes down, wlan0 and a further veth appear, and
    // eth0's driver reports a new speed while its state stays: the speed is kept until the
    // state changes.
    test::writeFixture(root.path(), "sys/class/net/eth1/speed", "100\n");
    test::writeFixture(root.path(), "sys/class/net/eth1/operstate", "up\n");
    test::writeFixture(root.path(), "sys/class/net/ens3/operstate", "down\n");
    // eth0 still reports 1 000 000 000 below, because its state did not change.
    test::writeFixture(root.path(), "sys/class/net/eth0/speed", "10\n");
    writeInterface(root.path(), "wlan0", "up", "0x1003", true, 10);
    writeInterface(root.path(), "veth9z", "up", "0x1003", false, 11, 14);
    writeTable({{"lo", 900, 900},
                {"eth0", 6000, 4500},
                {"ens3", 700, 300},
                {"eth1", 20, 30},
                {"wlan0", 8, 9},
                {"veth9z", 4, 4}});
    // Only 900 ms pass, short of the five-second recheck, yet the new states show, because the set
    // of interfaces in the table changed.
    scheduler.advance(900);
    const auto sample = counters.read();
    ASSERT_TRUE(sample);
    // ens3 is down, veth9z rests on another link, and eth0.100, docker0 and the others are gone
    // from the table, so only these three remain.
    const std::vector<InterfaceCounters> expected{{"eth0", 6000, 4500, 1'000'000'000},
                                                  {"eth1", 20, 30, 100'000'000},
                                                  {"wlan0", 8, 9, std::nullopt}};
    EXPECT_EQ(sample->interfaces, expected);
    EXPECT_EQ(sample->monotonicNanoseconds, 900'000'000);
}

TEST_F(LinuxNetworkCountersTest, RereadsStatesEveryFiveSecondsWhileTheInterfacesStay) {
    // The same three rows stay in every table here, so states are reread only on the timer.
    writeTable({{"eth0", 5000, 4000}, {"ens3", 700, 300}, {"eth1", 2, 2}});
    LinuxNetworkCounters counters(root.path(), clock);
    ASSERT_TRUE(counters.read());
    // eth1 comes up at 100 Mb/s, ens3 goes down, and the counters move.
    test::writeFixture(root.path(), "sys/class/net/eth1/speed", "100\n");
    test::writeFixture(root.path(), "sys/class/net/eth1/operstate", "up\n");
    test::writeFixture(root.path(), "sys/class/net/ens3/operstate", "down\n");
    writeTable({{"eth0", 5200, 4200}, {"ens3", 700, 300}, {"eth1", 2, 2}});
    // One millisecond short of five seconds, the counters are fresh (eth0 at 5200/4200) but the
    // states are not, so ens3 still counts and eth1 does not.
    scheduler.advance(4999);
    const auto before = counters.read();
    ASSERT_TRUE(before);
    EXPECT_EQ(before->interfaces,
              (std::vector<InterfaceCounters>{{"eth0", 5200, 4200, 1'000'000'000},
                                              {"ens3", 700, 300, std::nullopt}}));
    // At exactly 5000 ms the states are reread: ens3 drops out and eth1 joins at 100 Mb/s.
    scheduler.advance(1);
    const auto after = counters.read();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->interfaces,
              (std::vector<InterfaceCounters>{{"eth0", 5200, 4200, 1'000'000'000},
                                              {"eth1", 2, 2, 100'000'000}}));

    // The next check is five seconds after that one.
    test::writeFixture(root.path(), "sys/class/net/eth1/operstate", "down\n");
    const auto countedInterfaces = [&counters] {
        // value() assumes the read succeeded.
        return counters.read().value().interfaces.size();
    };
    // The next recheck falls at 10 000 ms: at 9999 eth1 still counts, and at 10 000 its new down
    // state removes it.
    scheduler.advance(4999);
    EXPECT_EQ(countedInterfaces(), 2u);
    scheduler.advance(1);
    EXPECT_EQ(countedInterfaces(), 1u);
}

TEST_F(LinuxNetworkCountersTest, AMissingTableIsUnreadableUntilItAppears) {
    fs::remove(root.path() / "proc/net/dev");
    LinuxNetworkCounters counters(root.path(), clock);
    // Without proc/net/dev read gives nothing, and the next read looks for the table again.
    EXPECT_FALSE(counters.read());
    writeTable({{"eth0", 1, 2}});
    const auto sample = counters.read();
    ASSERT_TRUE(sample);
    // eth0's speed of 1000 Mb/s from the fixture is picked up on the first read that succeeds.
    EXPECT_EQ(sample->interfaces, (std::vector<InterfaceCounters>{{"eth0", 1, 2, 1'000'000'000}}));
}

} // namespace
} // namespace korvane
