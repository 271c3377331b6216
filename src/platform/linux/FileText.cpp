/*
 * Reads small text files into strings and picks values out of them. readFileText and its line and
 * number helpers go through KernelFile with a byte bound set by the kind. readRegularFile opens a
 * path with openRegularFile, reads it with readAtMost, and turns their errno codes into a message
 * that names the file. nextLine and wholeNumber work only on strings and are shared by the
 * readers.
 */
#include "platform/linux/FileText.h"

#include "core/Conversions.h"
#include "platform/linux/Descriptor.h"

#include <cerrno>
#include <charconv>
#include <cstring>

namespace korvane {

std::optional<std::string> readFileText(const std::filesystem::path& path, KernelFileKind kind) {
    return KernelFile(path, kind).read();
}

std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                                           std::string& problem) {
    const Descriptor descriptor(openRegularFile(path));
    if (descriptor.get() < 0) {
        // openRegularFile sets EINVAL when the path is not a regular file, so that case gets its
        // own words instead of strerror's.
        problem =
            path.string() + ": " + (errno == EINVAL ? "not a regular file" : std::strerror(errno));
        return std::nullopt;
    }
    std::string text;
    if (const int error = readAtMost(descriptor.get(), maxBytes, text); error != 0) {
        // maxBytes >> 20 is the bound in whole MiB, rounded down: kMaxUserFileBytes, 4 << 20,
        // reads as 4 MiB.
        problem = path.string() + ": " +
                  (error == EFBIG ? "larger than " + std::to_string(maxBytes >> 20) + " MiB"
                                  : std::string(std::strerror(error)));
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> readFileLine(const std::filesystem::path& path) {
    const auto text = readFileText(path, KernelFileKind::Value);
    if (!text)
        return std::nullopt;
    std::size_t position = 0;
    return std::string(trimBlanks(nextLine(*text, position)));
}

std::optional<long long> readFileNumber(const std::filesystem::path& path) {
    const auto text = readFileText(path, KernelFileKind::Value);
    return text ? wholeNumber(*text) : std::nullopt;
}

std::optional<long long> wholeNumber(std::string_view text) {
    std::size_t position = 0;
    const std::string_view line = trimBlanks(nextLine(text, position));
    long long value = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
    // A number counts only if it fills the whole trimmed first line: " 42\n" gives 42, while "42
    // kB", an empty line or a value beyond long long gives nullopt.
    if (line.empty() || error != std::errc() || end != line.data() + line.size())
        return std::nullopt;
    return value;
}

std::string_view nextLine(std::string_view text, std::size_t& position) {
    if (position >= text.size())
        return {};
    const auto end = text.find('\n', position);
    const auto line = text.substr(position, end == std::string_view::npos ? end : end - position);
    // With no line break left, position jumps to the end, so the next call returns an empty view:
    // "a\nb" yields "a", then "b", then empty.
    position = end == std::string_view::npos ? text.size() : end + 1;
    return line;
}

} // namespace korvane
