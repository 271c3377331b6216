// The single-instance lock: only in a folder of the user's own, held once per display
// however the display is spelt.

#include "platform/linux/InstanceLock.h"
#include "platform/TempFolder.h"
#include "platform/linux/PrivateFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane {
namespace {

namespace fs = std::filesystem;

// chown to another uid succeeds only for a process allowed to change owners; the ASSERTs that use
// it stop a test where that fails.
constexpr uid_t kOtherUser = 65534; // nobody

// Each case pairs a Wayland and an X11 display with the expected lock name. A screen suffix and a
// "unix" host are dropped, so ":57.0" and "unix:57.1" both give ":57". Slashes in a socket path
// become underscores. A non-empty Wayland value wins over X11, and with both empty the name is
// "none".
TEST(InstanceLockTest, OneNameForEverySpellingOfADisplay) {
    struct Case {
        const char* wayland;
        const char* x11;
        const char* name;
    };
    const Case cases[] = {
        {"", ":57", ":57"},
        {"", ":57.0", ":57"},
        {"", "unix:57", ":57"},
        {"", "unix:57.1", ":57"},
        {"", "remote:57.0", "remote:57"},
        {"", "/tmp/.X11-unix/X57", "_tmp_.X11-unix_X57"},
        {"wayland-0", ":57", "wayland-0"},
        {"", "", "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(canonicalDisplay(c.wayland, c.x11), c.name) << c.x11;
}

// firstPrivateFolder should skip a relative path, a folder of another owner, a symlink and a
// folder others may write. It returns the first folder left and sets its mode to 0700. When none
// is left it returns an empty path and puts a reason for each folder it rejected in problem.
TEST(InstanceLockTest, SkipsFoldersThatAreLinksForeignOrWritableByOthers) {
    test::TempFolder temp;
    const fs::path foreign = temp.path() / "foreign";
    const fs::path link = temp.path() / "link";
    const fs::path shared = temp.path() / "shared";
    const fs::path own = temp.path() / "own";
    fs::create_directory(foreign);
    ASSERT_EQ(::chown(foreign.c_str(), kOtherUser, kOtherUser), 0);
    fs::create_directory(temp.path() / "target");
    fs::create_directory_symlink(temp.path() / "target", link);
    fs::create_directory(shared);
    ::chmod(shared.c_str(), 01777);
    std::string problem;
    // own is never created here; the stat below succeeding shows firstPrivateFolder creates it.
    EXPECT_EQ(firstPrivateFolder({"relative", foreign, link, shared, own}, problem), own);
    struct stat info {};
    ASSERT_EQ(::stat(own.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "made private";

    EXPECT_EQ(firstPrivateFolder({foreign, link}, problem), fs::path());
    EXPECT_NE(problem.find("belongs to another user"), std::string::npos) << problem;
    EXPECT_NE(problem.find("is not a folder"), std::string::npos) << problem;
}

// A second lock on a held path fails with an empty problem, which sets "held by another" apart
// from a real error. A lock path in a foreign folder, behind a link, or empty must fail with a
// reason.
TEST(InstanceLockTest, HeldByOneAtATimeAndNeverInAForeignFolder) {
    test::TempFolder temp;
    InstanceLock first(temp.path() / "korvane-:57.lock");
    InstanceLock second(temp.path() / "korvane-:57.lock");
    EXPECT_TRUE(first.acquire());
    EXPECT_FALSE(second.acquire());
    EXPECT_EQ(second.problem(), "") << "held by the other";

    const fs::path foreign = temp.path() / "foreign";
    fs::create_directory(foreign);
    ASSERT_EQ(::chown(foreign.c_str(), kOtherUser, kOtherUser), 0);
    fs::create_directory_symlink(temp.path(), temp.path() / "link");
    for (const fs::path& folder : {foreign, temp.path() / "link", fs::path()}) {
        // The empty path is passed as it is, not joined with a file name.
        InstanceLock planted(folder.empty() ? folder : folder / "korvane-:58.lock");
        EXPECT_FALSE(planted.acquire()) << folder;
        EXPECT_NE(planted.problem(), "") << folder;
    }
    // The refusal in the foreign folder must not leave a lock file behind.
    EXPECT_FALSE(fs::exists(foreign / "korvane-:58.lock"));
}

} // namespace
} // namespace korvane
