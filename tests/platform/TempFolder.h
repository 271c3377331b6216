/*
 * Creates a uniquely named folder with mkdtemp on construction and removes it with everything
 * inside on destruction. Copying is deleted, so only one object removes the folder.
 */
#pragma once
// A fresh folder under the system's temporary directory, removed afterwards.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace korvane::test {

class TempFolder {
public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "korvane-test-XXXXXX").string();
        // mkdtemp replaces the Xs inside the buffer itself, which is why the pattern is a mutable
        // string.
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ignored;
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace korvane::test
