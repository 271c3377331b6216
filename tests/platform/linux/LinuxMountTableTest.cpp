#include "platform/linux/LinuxMountTable.h"
#include "platform/TempFolder.h"
#include "platform/linux/MetricsFixtures.h"

#include <gtest/gtest.h>

#include <fstream>

namespace korvane {
namespace {

// The fixture mounts / from sda2 and beside it: tmpfs, overlay, a squashfs snap on a
// loop device, an ext4 image on another loop device, a USB stick (removable sdb), a bind
// mount of /home's device, a second mount of the root device, a DVD, a partition hidden
// with x-gvfs-hide in fstab, a single file bind-mounted from another disk (as in a
// container), and two plain local filesystems, one of them with a UUID.
TEST(LinuxMountTable, ListsOnlyFurtherFixedLocalFilesystems) {
    LinuxMountTable table(test::metricsFixture("mounts"));
    const auto filesystems = table.fixedFilesystems();
    ASSERT_TRUE(filesystems);
    ASSERT_EQ(filesystems->size(), 2u);
    EXPECT_EQ((*filesystems)[0].identity, "UUID=5e6f7a8b-9c0d-4e1f-a2b3-c4d5e6f70809");
    EXPECT_EQ((*filesystems)[0].mountPoint, "/home");
    EXPECT_EQ((*filesystems)[1].identity, "/dev/sda1 /srv/data\\040disk");
    EXPECT_EQ((*filesystems)[1].mountPoint, "/srv/data disk");
}

TEST(LinuxMountTable, ASourceNameTooLongToLookUpIsReadWithoutThrowing) {
    test::TempFolder root;
    std::filesystem::create_directories(root.path() / "proc/self");
    std::filesystem::create_directories(root.path() / "sys/block/sda");
    const std::string source = "/dev/" + std::string(4096, 'x');
    std::ofstream(root.path() / "proc/self/mountinfo")
        << "22 1 8:2 / / rw - ext4 /dev/sda2 rw\n"
        << "40 22 0:50 / /srv/long rw - ext4 " << source << " rw\n";
    LinuxMountTable table(root.path());
    std::optional<std::vector<LocalFilesystem>> filesystems;
    EXPECT_NO_THROW(filesystems = table.fixedFilesystems());
    ASSERT_TRUE(filesystems);
    ASSERT_EQ(filesystems->size(), 1u);
    EXPECT_EQ((*filesystems)[0].mountPoint, "/srv/long");
}

TEST(LinuxMountTable, AMissingMountinfoGivesNoList) {
    LinuxMountTable table(test::metricsFixture("cpu"));
    EXPECT_FALSE(table.fixedFilesystems());
}

} // namespace
} // namespace korvane
