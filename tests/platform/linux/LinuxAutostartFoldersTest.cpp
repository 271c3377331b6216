/*
 * Tests LinuxAutostartFolders, which keeps one autostart entry in a user folder and looks for
 * entries in a list of system folders. A write creates the missing parent folders and gives the
 * entry mode 0644. Rewriting replaces the contents and leaves only the entry in the folder.
 * Removing an entry that is missing counts as success, while a folder that cannot be made or an
 * entry that cannot be unlinked gives false.
 */
#include "platform/linux/LinuxAutostartFolders.h"
#include "platform/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace korvane {
namespace {

TEST(LinuxAutostartFoldersTest, UserEntryIsWrittenReadAndRemoved) {
    test::TempFolder temp;
    // Neither "config home" nor autostart exists yet, and the name has a space, so the first write
    // must create both levels.
    LinuxAutostartFolders folders(temp.path() / "config home" / "autostart", {});
    EXPECT_FALSE(folders.userEntry("korvane.desktop"));
    ASSERT_TRUE(folders.writeUserEntry("korvane.desktop", "[Desktop Entry]\n"));
    EXPECT_EQ(folders.userEntry("korvane.desktop"), "[Desktop Entry]\n");
    struct stat status {};
    ASSERT_EQ(::stat((temp.path() / "config home/autostart/korvane.desktop").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
    // The second write replaces the entry; the count below shows nothing else is left in the
    // folder.
    ASSERT_TRUE(folders.writeUserEntry("korvane.desktop", "[Desktop Entry]\nHidden=true\n"));
    EXPECT_EQ(folders.userEntry("korvane.desktop"), "[Desktop Entry]\nHidden=true\n");
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(temp.path() / "config home/autostart"),
                      std::filesystem::directory_iterator()),
        1); // no temporary left behind
    EXPECT_TRUE(folders.removeUserEntry("korvane.desktop"));
    EXPECT_FALSE(folders.userEntry("korvane.desktop"));
    EXPECT_TRUE(folders.removeUserEntry("korvane.desktop")) << "a missing entry is no failure";
}

TEST(LinuxAutostartFoldersTest, SystemEntriesAreFoundInAnyFolder) {
    test::TempFolder temp;
    std::filesystem::create_directories(temp.path() / "b");
    std::ofstream(temp.path() / "b" / "korvane.desktop") << "[Desktop Entry]\n";
    // Folder "a" does not exist, so a missing system folder must be passed over and the entry
    // still found in "b".
    LinuxAutostartFolders folders(temp.path() / "user", {temp.path() / "a", temp.path() / "b"});
    EXPECT_TRUE(folders.systemEntryExists("korvane.desktop"));
    EXPECT_FALSE(folders.systemEntryExists("other.desktop"));
}

TEST(LinuxAutostartFoldersTest, AnUnwritableFolderFails) {
    test::TempFolder temp;
    std::ofstream(temp.path() / "file") << "not a folder";
    // The parent is a regular file, so the autostart folder can never be created there.
    LinuxAutostartFolders folders(temp.path() / "file" / "autostart", {});
    EXPECT_FALSE(folders.writeUserEntry("korvane.desktop", "[Desktop Entry]\n"));
}

TEST(LinuxAutostartFoldersTest, AnEntryThatCannotBeRemovedFails) {
    test::TempFolder temp;
    // Root may write into any folder; an entry that is a folder cannot be unlinked by
    // anybody.
    std::filesystem::create_directories(temp.path() / "autostart" / "korvane.desktop" / "x");
    LinuxAutostartFolders folders(temp.path() / "autostart", {});
    // Unlinking a non-empty folder fails for any user, so this failure holds even when the tests
    // run as root.
    EXPECT_FALSE(folders.removeUserEntry("korvane.desktop"));
}

} // namespace
} // namespace korvane
