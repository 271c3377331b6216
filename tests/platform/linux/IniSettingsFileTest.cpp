/*
 * Tests IniSettingsFile, a store of keys in sections of an INI file kept in a folder, read and
 * written by application name. read returns an optional, and getSetting falls back to a default.
 * The cases cover a missing file, case-insensitive keys, values containing format characters,
 * hand-edited text, lines that hold no setting, and a file that is not text. They then check the
 * static parse and serialize pair. Finally, forked writer processes are killed at random instants
 * or run two at once, and each file left behind must be whole with no key lost.
 */
#include "platform/linux/IniSettingsFile.h"
#include "platform/TempFolder.h"
#include "support/FileText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace korvane {
namespace {

namespace fs = std::filesystem;

class IniSettingsFileTest : public testing::Test {
protected:
    test::TempFolder folder;
    IniSettingsFile store{folder.path() / "Korvane"};
};

TEST_F(IniSettingsFileTest, MissingFileReadsNothingAndFirstWriteCreatesIt) {
    EXPECT_EQ(store.read("Korvane", "Settings", "ShowSplash"), std::nullopt);
    EXPECT_EQ(store.getSetting("Korvane", "Settings", "ShowSplash", "1"), "1");
    store.write("Korvane", "Settings", "ShowSplash", "0");
    EXPECT_TRUE(fs::exists(folder.path() / "Korvane" / "Korvane.ini"));
    EXPECT_EQ(store.read("Korvane", "Settings", "ShowSplash"), "0");
}

TEST_F(IniSettingsFileTest, KeysIgnoreCaseAndKeepTheWritersSpelling) {
    store.write("Korvane", "Settings", "ShowEDrive", "1");
    // The second key matches the first ignoring case, so its value replaces the first under the
    // original spelling instead of adding a line.
    store.write("Korvane", "Settings", "SHOWEDRIVE", "0");
    EXPECT_EQ(store.read("Korvane", "settings", "ShowEdrive"), "0");
    const std::string text = test::fileText(store.filePath("Korvane"));
    EXPECT_NE(text.find("ShowEDrive=0"), std::string::npos) << text;
    EXPECT_EQ(text.find("SHOWEDRIVE"), std::string::npos) << text;
}

TEST_F(IniSettingsFileTest, AwkwardValuesSurviveARoundTrip) {
    // Each value contains something the file format itself uses: an equals sign, newlines,
    // carriage returns, backslashes, edge spaces, section or comment markers, or nothing at all. A
    // fresh instance reads them back from the file.
    const std::string values[] = {"a=b=c", "two\nlines", "cr\r\nlf",        "back\\slash\\n",
                                  "",      " padded ",   "[not a section]", "; not a comment"};
    for (std::size_t i = 0; i < std::size(values); ++i)
        store.write("Korvane", "Settings", "Key" + std::to_string(i), values[i]);
    IniSettingsFile reopened(folder.path() / "Korvane");
    for (std::size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(reopened.read("Korvane", "Settings", "Key" + std::to_string(i)), values[i]);
}

TEST_F(IniSettingsFileTest, SeesChangesMadeByAnotherWriter) {
    store.write("Korvane", "Settings", "TimeServer", "one.example");
    IniSettingsFile other(folder.path() / "Korvane");
    // store reads after another instance has written, so its read must come from the file and not
    // from a value kept since its own write.
    other.write("Korvane", "Settings", "TimeServer", "two.example");
    EXPECT_EQ(store.read("Korvane", "Settings", "TimeServer"), "two.example");
}

TEST_F(IniSettingsFileTest, HandEditedFileIsReadAsAPersonMeansIt) {
    struct Case {
        const char* text;
        const char* key;
        const char* value;
    };
    // Each text is written raw. The expected values show that keys and sections match without
    // regard to case or padding, and that surrounding whitespace and CR are trimmed. Byte-order
    // marks and spaces before a section or key are skipped, and lines that are no setting are
    // ignored. The \s and \t escapes keep a space and a tab.
    const Case cases[] = {
        {"; mine\n[Settings]\n  AutoSyncDays = 3\nTimeServer=pool.example\r\n", "autosyncdays",
         "3"},
        {"; mine\n[Settings]\nTimeServer=pool.example\r\n", "TimeServer", "pool.example"},
        {"\xEF\xBB\xBF[Settings]\nA=1\n", "A", "1"},
        {"[ Settings ]\n\tA\t=\t1 \n", "A", "1"},
        {"[Settings]\njust words\nA=1\n", "A", "1"},
        {"stray before any section\nB=2\n[Settings]\nA=1\n", "A", "1"},
        {"[Settings\n[Settings]\n=no key\nA=1\n", "A", "1"},
        {"[Settings]\nA=\\s padded\\t\n", "A", "  padded\t"},
        {"; one file\n\xEF\xBB\xBF; pasted after it\n[Settings]\n\xEF\xBB\xBF A=1\n", "A", "1"},
        {"[Settings]\n\xEF\xBB\xBF \xEF\xBB\xBF"
         "A=1\n",
         "A", "1"},
    };
    fs::create_directories(folder.path() / "Korvane");
    for (const auto& c : cases) {
        std::ofstream(store.filePath("Korvane"), std::ios::binary) << c.text;
        IniSettingsFile reader(folder.path() / "Korvane");
        EXPECT_EQ(reader.read("Korvane", "Settings", c.key), c.value) << c.text;
        // Exactly one entry in the folder shows that none of these texts was treated as damaged
        // and moved aside.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path() / "Korvane"),
                                fs::directory_iterator()),
                  1)
            << "nothing moved aside for " << c.text;
    }
}

// Whatever a person wrote, the file Korvane writes back reads as the same settings and
// lines again, so no edit drifts further with each write.
TEST(IniSettingsFileFormat, WhatIsWrittenReadsBackTheSame) {
    // A written form must be a fixed point: parsing it and serializing again gives the same text,
    // even when the first serialize changed the hand-written input.
    for (const std::string_view text : {
             std::string_view("\n\xEF\xBB\xBF"
                              "dited by hand\n[Sett~\xFF\xFFings]\n \xFFx A = 1 \n"),
             std::string_view("; ed\n[S]\n  \xEF\xBB\xBFShowCPU = 1id\n"),
             std::string_view("[S]\nkept \xFF line\r\r\n[D]\nA=1\r\r\n"),
             std::string_view("stray\n[Settings]\nA=\\s\\t\nB= two words \n[ Other ]\n;c\n"),
             std::string_view("[]\n\xEF\xBB\xBF\xEF\xBB\xBF"
                              "a="),
         }) {
        const auto contents = IniSettingsFile::parse(text);
        ASSERT_TRUE(contents) << text;
        const std::string written = IniSettingsFile::serialize(*contents);
        const auto again = IniSettingsFile::parse(written);
        ASSERT_TRUE(again) << written;
        EXPECT_EQ(IniSettingsFile::serialize(*again), written) << text;
    }
}

TEST_F(IniSettingsFileTest, LinesThatAreNoSettingSurviveAWrite) {
    fs::create_directories(folder.path() / "Korvane");
    std::ofstream(store.filePath("Korvane"))
        << "# my notes\nloose line\n[Settings]\nA=1\n; about B\njust words\n[Other]\nC=3\n";
    store.write("Korvane", "Settings", "A", "2");
    store.write("Korvane", "Settings", "B", "4");
    const std::string text = test::fileText(store.filePath("Korvane"));
    for (const char* line : {"# my notes\n", "loose line\n", "; about B\n", "just words\n", "A=2\n",
                             "B=4\n", "[Other]\nC=3\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    EXPECT_EQ(text.find("Korvane settings"), std::string::npos) << "no second header";
    store.write("Korvane", "Settings", "A", "3");
    EXPECT_EQ(test::fileText(store.filePath("Korvane")).size(), text.size())
        << "stable across writes";
}

TEST_F(IniSettingsFileTest, AFileThatIsNoTextIsMovedAsideAndDefaultsServe) {
    fs::create_directories(folder.path() / "Korvane");
    // The 16 bytes include three NUL bytes, so the file is not text. read gives nothing and
    // renames the file with a Korvane.ini.damaged- prefix, and a later write starts a new file.
    std::ofstream(store.filePath("Korvane"), std::ios::binary)
        << std::string("[Settings]\nA=1\0\0\0", 16);
    EXPECT_EQ(store.read("Korvane", "Settings", "A"), std::nullopt);
    EXPECT_FALSE(fs::exists(store.filePath("Korvane")));
    int movedAside = 0;
    for (const auto& entry : fs::directory_iterator(folder.path() / "Korvane"))
        movedAside += entry.path().filename().string().starts_with("Korvane.ini.damaged-");
    EXPECT_EQ(movedAside, 1);
    store.write("Korvane", "Settings", "A", "2");
    EXPECT_EQ(store.read("Korvane", "Settings", "A"), "2");
}

// Writes keys forever from a child process; returns its process id.
pid_t startWriter(const fs::path& folder, const std::string& prefix, int count) {
    // With a negative count, the child writes key prefix0 forever with a rising value and ends
    // only by a signal. Otherwise it writes prefix0 to prefix(count-1). _exit leaves the child
    // without running the exit handlers copied from the test process.
    const pid_t pid = ::fork();
    if (pid == 0) {
        IniSettingsFile store(folder);
        for (int i = 0; count < 0 || i < count; ++i)
            store.write("Korvane", "Settings", prefix + std::to_string(count < 0 ? 0 : i),
                        std::to_string(i));
        ::_exit(0);
    }
    return pid;
}

TEST_F(IniSettingsFileTest, KillingAWriterAtAnyInstantLeavesACompleteFile) {
    const fs::path where = folder.path() / "Korvane";
    for (int i = 0; i < 20; ++i)
        store.write("Korvane", "Settings", "Kept" + std::to_string(i),
                    "value " + std::to_string(i));
    std::random_device seed;
    // The seed goes into each failure message, so a failing run can be repeated.
    const unsigned seedValue = seed();
    std::mt19937 random(seedValue);
    std::uniform_int_distribution<int> delay(0, 3000);
    for (int round = 0; round < 40; ++round) {
        const pid_t writer = startWriter(where, "Counter", -1);
        // A random wait of up to 3 ms kills the writer at varying points of a write.
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
        // After each kill, the file must still parse and hold all 20 keys written before. A write
        // interrupted partway must never leave a partial file in place.
        const auto contents = IniSettingsFile::parse(test::fileText(store.filePath("Korvane")));
        ASSERT_TRUE(contents) << "round " << round << ", seed " << seedValue;
        IniSettingsFile reader(where);
        for (int i = 0; i < 20; ++i)
            ASSERT_EQ(reader.read("Korvane", "Settings", "Kept" + std::to_string(i)),
                      "value " + std::to_string(i))
                << "round " << round << ", seed " << seedValue;
    }
}

// Both children write 60 distinct keys at once. Every key of both must remain, so neither writer
// can put back an older copy of the file over the other's keys, and a status of 0 shows each
// exited normally.
TEST_F(IniSettingsFileTest, ConcurrentWritersKeepEachOthersKeys) {
    const fs::path where = folder.path() / "Korvane";
    const pid_t first = startWriter(where, "First", 60);
    const pid_t second = startWriter(where, "Second", 60);
    int status = 0;
    ::waitpid(first, &status, 0);
    EXPECT_EQ(status, 0);
    ::waitpid(second, &status, 0);
    EXPECT_EQ(status, 0);
    for (int i = 0; i < 60; ++i) {
        EXPECT_EQ(store.read("Korvane", "Settings", "First" + std::to_string(i)),
                  std::to_string(i));
        EXPECT_EQ(store.read("Korvane", "Settings", "Second" + std::to_string(i)),
                  std::to_string(i));
    }
}

} // namespace
} // namespace korvane
