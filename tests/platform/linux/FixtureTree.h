#pragma once
// Files of a /proc or /sys tree written into a test's folder, each with its folders.

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace korvane::test {

using FixtureFile = std::pair<std::string_view, std::string_view>; // path below root, text

// Rewrites a file in place, as the kernel changes a file a reader keeps open.
inline void writeFixture(const std::filesystem::path& root, std::string_view path,
                         std::string_view text) {
    const auto file = root / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

inline void writeFixtures(const std::filesystem::path& root,
                          std::initializer_list<FixtureFile> files) {
    for (const auto& [path, text] : files)
        writeFixture(root, path, text);
}

} // namespace korvane::test
