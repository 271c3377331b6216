/*
 * Checks how listFixedDrives turns a mount table into lettered drives. Letters start at D, go by
 * first appearance and are stored per filesystem identity. They are kept across unplugging and
 * replugging, the list comes out in letter order, and nothing is written when nothing is new.
 * NotStored mode gives the same letters without writing. Letters stop at Z, each identity is
 * listed once, and an unreadable table gives nullopt.
 */
#include "items/FixedDrives.h"
#include "core/SettingKeys.h"
#include "platform/fake/FakeSystemReadings.h"
#include "platform/fake/MemorySettingsStore.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace korvane {
namespace {

// Gives "D=/mnt/data E=/mnt/games ", each entry ending in a space.
std::string lettersOf(const std::vector<FixedDrive>& drives) {
    std::string text;
    for (const auto& drive : drives)
        text += std::string(1, drive.letter) + "=" + drive.mountPoint + " ";
    return text;
}

// Builds the identity "UUID=name" and the mount point "/mnt/name" from each name.
std::vector<LocalFilesystem> filesystems(std::initializer_list<const char*> names) {
    std::vector<LocalFilesystem> list;
    for (const char* name : names)
        list.push_back({std::string("UUID=") + name, std::string("/mnt/") + name});
    return list;
}

TEST(FixedDrives, HandsOutLettersInOrderOfFirstAppearanceAndKeepsThem) {
    MemorySettingsStore store;
    FakeMountTable mounts;
    mounts.filesystems = filesystems({"data", "games"});
    EXPECT_EQ(lettersOf(*listFixedDrives(mounts, store)), "D=/mnt/data E=/mnt/games ");
    EXPECT_EQ(store.read(kApplicationName, kDriveLetterSection, "d"), "UUID=data");

    // data unplugged, a newcomer listed first: games keeps E:, the newcomer takes F:.
    mounts.filesystems = filesystems({"backup", "games"});
    // D stays reserved for the absent data and games keeps E, so backup takes the next free
    // letter, F. It is still listed after E although the table names it first.
    EXPECT_EQ(lettersOf(*listFixedDrives(mounts, store)), "E=/mnt/games F=/mnt/backup ");
    // data back, listed last: D: again, and the list is in letter order.
    mounts.filesystems = filesystems({"games", "backup", "data"});
    EXPECT_EQ(lettersOf(*listFixedDrives(mounts, store)),
              "D=/mnt/data E=/mnt/games F=/mnt/backup ");
    // A third reading of an unchanged table must not write again.
    const int writes = store.writeCount();
    listFixedDrives(mounts, store);
    EXPECT_EQ(store.writeCount(), writes);
}

TEST(FixedDrives, UnstoredLettersAreThoseTheStoredListWouldGive) {
    MemorySettingsStore store;
    FakeMountTable mounts;
    mounts.filesystems = filesystems({"games"});
    listFixedDrives(mounts, store);
    mounts.filesystems = filesystems({"backup", "games", "data"});
    const int writes = store.writeCount();
    // games already holds D, and backup and data would take E and F in the order they appear. The
    // store must stay untouched, and a later storing call must give the same list.
    const auto unstored = listFixedDrives(mounts, store, NewDriveLetters::NotStored);
    EXPECT_EQ(store.writeCount(), writes);
    EXPECT_EQ(lettersOf(*unstored), "D=/mnt/games E=/mnt/backup F=/mnt/data ");
    EXPECT_EQ(listFixedDrives(mounts, store), unstored);
    EXPECT_GT(store.writeCount(), writes);
}

TEST(FixedDrives, GivesNoLetterBeyondZAndReusesTheLetterOfAnAbsentFilesystem) {
    MemorySettingsStore store;
    FakeMountTable mounts;
    std::vector<LocalFilesystem> many;
    // D to Z is 23 letters (slots 0 to 22), so of 24 filesystems the last, /mnt/23, gets none.
    for (int i = 0; i < 24; ++i)
        many.push_back({"disk" + std::to_string(i), "/mnt/" + std::to_string(i)});
    mounts.filesystems = many;
    const auto drives = *listFixedDrives(mounts, store);
    ASSERT_EQ(drives.size(), 23u);
    EXPECT_EQ(drives.front().letter, 'D');
    EXPECT_EQ(drives.back().letter, 'Z');
    EXPECT_EQ(drives.back().mountPoint, "/mnt/22");

    // Removing disk1 frees no letter: after[1] is disk2 with F. disk23 still gets nothing, leaving
    // 22 entries.
    many.erase(many.begin() + 1); // disk1 (E:) goes away; its letter waits for it
    mounts.filesystems = many;
    const auto after = *listFixedDrives(mounts, store);
    ASSERT_EQ(after.size(), 22u);
    EXPECT_EQ(after[1].letter, 'F');
    EXPECT_TRUE(std::none_of(after.begin(), after.end(), [](const FixedDrive& drive) {
        return drive.mountPoint == "/mnt/23";
    }));
    many.insert(many.begin() + 1, {"disk1", "/mnt/1"});
    mounts.filesystems = many;
    EXPECT_EQ((*listFixedDrives(mounts, store))[1].mountPoint, "/mnt/1") << "E: again";
}

TEST(FixedDrives, ListsEachIdentityOnce) {
    MemorySettingsStore store;
    FakeMountTable mounts;
    // Two mounts of one identity: the first mount point wins.
    mounts.filesystems = {{"UUID=clone", "/a"}, {"UUID=clone", "/b"}};
    const auto drives = *listFixedDrives(mounts, store);
    ASSERT_EQ(drives.size(), 1u);
    EXPECT_EQ(drives[0].mountPoint, "/a");
    EXPECT_EQ(drives[0].letter, 'D');
}

TEST(FixedDrives, AnUnreadableMountTableGivesNoList) {
    MemorySettingsStore store;
    FakeMountTable mounts;
    // An empty optional stands for a mount table that could not be read.
    mounts.filesystems.reset();
    EXPECT_EQ(listFixedDrives(mounts, store), std::nullopt);
}

} // namespace
} // namespace korvane
