#include "platform/linux/FileText.h"

#include "core/Conversions.h"
#include "platform/linux/KernelFile.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane {

std::optional<std::string> readFileText(const std::filesystem::path& path) {
    return KernelFile(path).read();
}

std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                                           std::string& problem) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) {
        problem = path.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::optional<std::string> text;
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem = path.string() + ": not a regular file";
    } else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        problem = path.string() + ": larger than " + std::to_string(maxBytes >> 20) + " MiB";
    } else {
        text.emplace();
        char buffer[8192];
        ssize_t count = 0;
        while ((count = ::read(descriptor, buffer, sizeof buffer)) > 0 &&
               text->size() + static_cast<std::size_t>(count) <= maxBytes)
            text->append(buffer, static_cast<std::size_t>(count));
        if (count != 0) {
            problem = path.string() + ": " +
                      (count < 0 ? std::strerror(errno) : "grew beyond its size while read");
            text.reset();
        }
    }
    ::close(descriptor);
    return text;
}

std::optional<std::string> readFileLine(const std::filesystem::path& path) {
    const auto text = readFileText(path);
    if (!text)
        return std::nullopt;
    std::size_t position = 0;
    return std::string(trimBlanks(nextLine(*text, position)));
}

std::optional<long long> readFileNumber(const std::filesystem::path& path) {
    const auto text = readFileText(path);
    return text ? wholeNumber(*text) : std::nullopt;
}

std::optional<long long> wholeNumber(std::string_view text) {
    std::size_t position = 0;
    const std::string_view line = trimBlanks(nextLine(text, position));
    long long value = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (line.empty() || error != std::errc() || end != line.data() + line.size())
        return std::nullopt;
    return value;
}

std::string_view nextLine(std::string_view text, std::size_t& position) {
    if (position >= text.size())
        return {};
    const auto end = text.find('\n', position);
    const auto line = text.substr(position, end == std::string_view::npos ? end : end - position);
    position = end == std::string_view::npos ? text.size() : end + 1;
    return line;
}

} // namespace korvane
