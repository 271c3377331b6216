// The settings file against what another local user, a dotfiles checkout or a wrong
// kind of file can put in its place.

#include "platform/TempFolder.h"
#include "platform/linux/IniSettingsFile.h"

#include "support/FileText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <pwd.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvane {
namespace {

namespace fs = std::filesystem;

// Members initialise in declaration order, so where depends on folder and store depends on where.
// The store's folder is made either by the test or by a write.
class IniSettingsFileSafety : public testing::Test {
protected:
    test::TempFolder folder;
    fs::path where = folder.path() / "Korvane";
    IniSettingsFile store{where};
    fs::path file = where / "Korvane.ini";
};

TEST_F(IniSettingsFileSafety, TheFolderIsCreatedOwnerOnly) {
    store.write("Korvane", "Settings", "A", "1");
    struct stat info {};
    ASSERT_EQ(::stat(where.c_str(), &info), 0);
    // 0700 keeps other local users from listing the folder or planting files in it.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(IniSettingsFileFolder, WithoutHomeTheHomeFolderComesFromThePasswordDatabase) {
    // Both variables are put back right after defaultFolder, before any assertion can end the
    // test, so later tests still see them.
    const auto keep = [](const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const auto home = keep("HOME"), configHome = keep("XDG_CONFIG_HOME");
    ::unsetenv("HOME");
    ::unsetenv("XDG_CONFIG_HOME");
    const fs::path folder = IniSettingsFile::defaultFolder();
    if (home)
        ::setenv("HOME", home->c_str(), 1);
    if (configHome)
        ::setenv("XDG_CONFIG_HOME", configHome->c_str(), 1);
    const passwd* user = ::getpwuid(::geteuid());
    ASSERT_TRUE(user);
    EXPECT_EQ(folder, fs::path(user->pw_dir) / ".config" / "Korvane");
}

// Links planted where the lock file or this process's temporary file go never lead a
// write to another file, nor create one elsewhere.
TEST_F(IniSettingsFileSafety, PlantedLinksAreNeverFollowed) {
    const fs::path victim = folder.path() / "victim";
    const fs::path elsewhere = folder.path() / "created-elsewhere";
    // Three plants: a lock-file link to a missing path, and this process's temporary name linked
    // either to an existing victim or to a missing path. The temporary's name ends in the writer's
    // process id, which is this process.
    const std::pair<fs::path, fs::path> cases[] = {
        {file.string() + ".lock", elsewhere},
        {file.string() + ".tmp-" + std::to_string(::getpid()), victim},
        {file.string() + ".tmp-" + std::to_string(::getpid()), elsewhere},
    };
    for (const auto& [planted, target] : cases) {
        SCOPED_TRACE(planted.filename().string() + " -> " + target.filename().string());
        // Each case starts from a fresh owner-only folder and a new writer, so one plant cannot
        // affect another.
        fs::remove_all(where);
        fs::remove(elsewhere);
        fs::create_directory(where);
        fs::permissions(where, fs::perms::owner_all);
        std::ofstream(victim) << "precious\n";
        fs::create_symlink(target, planted);
        IniSettingsFile writer(where);
        writer.write("Korvane", "Settings", "A", "1");
        EXPECT_EQ(test::fileText(victim), "precious\n");
        EXPECT_FALSE(fs::exists(elsewhere));
    }
}

TEST_F(IniSettingsFileSafety, TemporariesOfDeadWritersAreRemoved) {
    store.write("Korvane", "Settings", "A", "1");
    // A forked child that exits and is reaped leaves an id with no running process. getppid names
    // this test's parent, which is still alive, so its temporary must stay, and a temporary of
    // another settings file is not this store's to remove.
    const pid_t dead = ::fork();
    if (dead == 0)
        ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    const fs::path stale = file.string() + ".tmp-" + std::to_string(dead);
    const fs::path live = file.string() + ".tmp-" + std::to_string(::getppid());
    const fs::path other = where / "Other.ini.tmp-1";
    for (const auto& path : {stale, live, other})
        std::ofstream(path) << "[Settings]\n";
    store.write("Korvane", "Settings", "A", "2");
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live)) << "its writer still runs";
    EXPECT_TRUE(fs::exists(other)) << "another file's";
}

TEST_F(IniSettingsFileSafety, ALinkedFileIsWrittenThroughToItsTarget) {
    const fs::path dotfiles = folder.path() / "dotfiles";
    fs::create_directories(dotfiles);
    fs::create_directories(where);
    std::ofstream(dotfiles / "Korvane.ini") << "[Settings]\nA=1\n";
    fs::create_symlink("../dotfiles/Korvane.ini", file);
    store.write("Korvane", "Settings", "B", "2");
    // The link itself must survive the write, and its target must hold the new key alongside the
    // old one.
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_NE(test::fileText(dotfiles / "Korvane.ini").find("B=2"), std::string::npos);
    EXPECT_EQ(store.read("Korvane", "Settings", "A"), "1");
    EXPECT_EQ(store.read("Korvane", "Settings", "B"), "2");
}

// A FIFO, a device or a huge file is refused at once: defaults serve and nothing is
// written over it.
TEST_F(IniSettingsFileSafety, OnlyASmallRegularFileIsRead) {
    // The three cases are a FIFO, a link to /dev/zero and a file grown to 5 << 20 bytes (5 MiB).
    // In each, read gives no value and the write leaves the path's type as it was.
    const auto makeFifo = [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); };
    const auto linkToZero = [](const fs::path& path) { fs::create_symlink("/dev/zero", path); };
    const auto makeHuge = [](const fs::path& path) {
        std::ofstream(path) << "[Settings]\nA=1\n";
        fs::resize_file(path, 5u << 20);
    };
    for (const auto& make : {std::function<void(const fs::path&)>(makeFifo),
                             std::function<void(const fs::path&)>(linkToZero),
                             std::function<void(const fs::path&)>(makeHuge)}) {
        fs::remove_all(where);
        fs::create_directories(where);
        make(file);
        // symlink_status examines the path itself, so the link to /dev/zero is compared as a link
        // and not as the device.
        const auto before = fs::symlink_status(file).type();
        IniSettingsFile reader(where);
        EXPECT_EQ(reader.read("Korvane", "Settings", "A"), std::nullopt);
        reader.write("Korvane", "Settings", "A", "2");
        EXPECT_EQ(fs::symlink_status(file).type(), before);
    }
}

} // namespace
} // namespace korvane
