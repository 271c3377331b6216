#pragma once
// Small trees of /proc, /sys, /dev and /etc files under tests/data/metrics/.

#include <filesystem>
#include <string_view>

namespace korvane::test {

inline std::filesystem::path metricsFixture(std::string_view name) {
    return std::filesystem::path(KORVANE_TEST_DATA) / "metrics" / name;
}

} // namespace korvane::test
