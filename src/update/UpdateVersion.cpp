/*
 * Compares version texts as lists of decimal numbers split at dots. A fetched text is first
 * trimmed of trailing white space and limited in length. The two lists are then compared part by
 * part, with missing parts read as 0. Any text that does not parse makes the answer "not newer".
 */
#include "update/UpdateVersion.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

namespace korvane {

namespace {

// Measured after trailing white space is trimmed, so "4.0\r\n" counts as 3 characters.
constexpr std::size_t kLongestVersion = 8;

// Returns nullopt for an empty part, as in "4..1", "4." or "", and for a part with anything after
// its digits.
std::optional<std::vector<std::uint64_t>> versionParts(std::string_view text) {
    std::vector<std::uint64_t> parts;
    while (true) {
        const std::size_t dot = text.find('.');
        const std::string_view part = text.substr(0, dot);
        std::uint64_t value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars reads no sign or blank, and a number too large for 64 bits gives an error.
        // The end check rejects "1x", and the empty check rejects a missing part.
        if (part.empty() || error != std::errc() || end != part.data() + part.size())
            return std::nullopt;
        parts.push_back(value);
        if (dot == std::string_view::npos)
            return parts;
        text.remove_prefix(dot + 1);
    }
}

} // namespace

std::string runningVersion() {
    return std::to_string(KORVANE_VERSION_MAJOR) + "." + std::to_string(KORVANE_VERSION_MINOR);
}

std::string_view namedVersion(std::string_view fetched) {
    // Only trailing white space is dropped, so a text that starts with a blank still fails to
    // parse. An all-blank text leaves an empty view.
    const std::size_t last = fetched.find_last_not_of(" \t\r\n\v\f");
    return fetched.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

bool isNewerVersion(std::string_view fetched, std::string_view running) {
    fetched = namedVersion(fetched);
    // A longer text is refused before it is parsed.
    if (fetched.size() > kLongestVersion)
        return false;
    const auto newer = versionParts(fetched);
    const auto current = versionParts(running);
    if (!newer || !current)
        return false;
    // "4" against "4.0" compares 4 with 4, then 0 with 0, so it is not newer. "3.10" against "3.3"
    // compares 3 with 3, then 10 with 3, so it is newer.
    const std::size_t count = std::max(newer->size(), current->size());
    for (std::size_t i = 0; i < count; ++i) {
        // A missing part counts as 0.
        const std::uint64_t a = i < newer->size() ? (*newer)[i] : 0;
        const std::uint64_t b = i < current->size() ? (*current)[i] : 0;
        if (a != b)
            return a > b;
    }
    // Equal versions are not newer.
    return false;
}

} // namespace korvane
