#include "platform/linux/FileWriting.h"

#include "platform/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace korvane {
namespace {

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(FileWriting, ReplacesAFileWholeWithItsModeAndLeavesNothingBeside) {
    test::TempFolder folder;
    const auto file = folder.path() / "metrics.prom";
    std::ofstream(file) << "old";
    EXPECT_EQ(replaceFile(file, "new text\n", 0644), "");
    EXPECT_EQ(contents(file), "new text\n");
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(FileWriting, AFolderThatIsMissingIsReported) {
    test::TempFolder folder;
    const std::string problem = replaceFile(folder.path() / "none" / "m.prom", "x", 0644);
    EXPECT_NE(problem.find("cannot create a file in"), std::string::npos) << problem;
}

} // namespace
} // namespace korvane
