#include "platform/linux/IniSettingsFile.h"

#include "core/Conversions.h"
#include "core/Log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvane {

namespace fs = std::filesystem;

namespace {

std::string escapeValue(std::string_view value) {
    std::string escaped;
    for (const char c : value) {
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '\n')
            escaped += "\\n";
        else if (c == '\r')
            escaped += "\\r";
        else
            escaped += c;
    }
    return escaped;
}

std::string unescapeValue(std::string_view text) {
    std::string value;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            value += text[i];
            continue;
        }
        const char next = text[++i];
        value += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return value;
}

template <typename Contents> auto findSection(Contents& contents, std::string_view name) {
    decltype(&contents.front()) found = nullptr;
    for (auto& section : contents)
        if (!found && equalsIgnoreCase(section.name, name))
            found = &section;
    return found;
}

// Holds an exclusive lock on a file for the lifetime of the object.
class FileLock {
public:
    explicit FileLock(const fs::path& path)
        : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~FileLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_;
};

bool writeWhole(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::string timestampForName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

} // namespace

IniSettingsFile::IniSettingsFile(fs::path folder) : folder_(std::move(folder)) {}

fs::path IniSettingsFile::defaultFolder() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome && *configHome == '/')
        return fs::path(configHome) / "Korvane";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/tmp") / ".config" / "Korvane";
}

fs::path IniSettingsFile::filePath(std::string_view application) const {
    return folder_ / (std::string(application) + ".ini");
}

std::optional<IniSettingsFile::Contents> IniSettingsFile::parse(std::string_view text) {
    if (text.find('\0') != std::string_view::npos)
        return std::nullopt;
    Contents contents;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string_view trimmed = trimBlanks(line);
        if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#')
            continue;
        if (trimmed.front() == '[') {
            if (trimmed.back() != ']')
                return std::nullopt;
            contents.push_back(
                {std::string(trimBlanks(trimmed.substr(1, trimmed.size() - 2))), {}});
            continue;
        }
        const auto equals = line.find('=');
        if (equals == std::string::npos || contents.empty())
            return std::nullopt;
        const std::string key(trimBlanks(std::string_view(line).substr(0, equals)));
        if (key.empty())
            return std::nullopt;
        contents.back().entries.push_back({key, unescapeValue(line.substr(equals + 1))});
    }
    return contents;
}

std::string IniSettingsFile::serialize(const Contents& contents) {
    std::string text = "; Korvane settings. In values \\n, \\r and \\\\ stand for a line break,\n"
                       "; a carriage return and a backslash.\n";
    for (const auto& section : contents) {
        text += "\n[" + section.name + "]\n";
        for (const auto& entry : section.entries)
            text += entry.key + "=" + escapeValue(entry.value) + "\n";
    }
    return text;
}

void IniSettingsFile::complainOnce(const std::string& message) {
    if (complained_)
        return;
    complained_ = true;
    logWarning(message);
}

const IniSettingsFile::Contents& IniSettingsFile::load(std::string_view application,
                                                       bool useCache) {
    const fs::path path = filePath(application);
    const std::string cacheKey = toLowerAscii(application);
    Cached& cached = cache_[cacheKey];
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        cached = {};
        return cached.contents;
    }
    const std::string signature = std::to_string(info.st_ino) + ":" + std::to_string(info.st_size) +
                                  ":" + std::to_string(info.st_mtim.tv_sec) + "." +
                                  std::to_string(info.st_mtim.tv_nsec);
    if (useCache && cached.signature == signature)
        return cached.contents;
    cached = {};
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        complainOnce("cannot read the settings file " + path.string() + " (" +
                     std::strerror(errno) + "); using defaults");
        cached.unreadable = true;
        return cached.contents;
    }
    std::ostringstream text;
    text << file.rdbuf();
    auto contents = parse(text.str());
    if (!contents) {
        const fs::path aside = path.string() + ".damaged-" + timestampForName();
        std::error_code error;
        fs::rename(path, aside, error);
        complainOnce("the settings file " + path.string() + " was damaged; " +
                     (error ? "it could not be moved aside" : "moved it to " + aside.string()) +
                     " and using defaults");
        return cached.contents;
    }
    cached = {signature, std::move(*contents)};
    return cached.contents;
}

std::optional<std::string> IniSettingsFile::read(std::string_view application,
                                                 std::string_view section, std::string_view key) {
    if (const Section* found = findSection(load(application, true), section))
        for (const auto& entry : found->entries)
            if (equalsIgnoreCase(entry.key, key))
                return entry.value;
    return std::nullopt;
}

void IniSettingsFile::write(std::string_view application, std::string_view section,
                            std::string_view key, std::string_view value) {
    std::error_code error;
    fs::create_directories(folder_, error);
    const fs::path path = filePath(application);
    FileLock lock(path.string() + ".lock");

    Contents contents = load(application, false);
    // Writing now would replace the keys that could not be read.
    if (cache_[toLowerAscii(application)].unreadable)
        return;
    Section* target = findSection(contents, section);
    if (!target) {
        contents.push_back({std::string(section), {}});
        target = &contents.back();
    }
    bool replaced = false;
    for (auto& entry : target->entries) {
        if (equalsIgnoreCase(entry.key, key)) {
            if (entry.value == value)
                return;
            entry.value = std::string(value);
            replaced = true;
            break;
        }
    }
    if (!replaced)
        target->entries.push_back({std::string(key), std::string(value)});

    const fs::path temporary = path.string() + ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const bool written = fd >= 0 && writeWhole(fd, serialize(contents)) && ::fsync(fd) == 0;
    const int savedErrno = errno;
    if (fd >= 0)
        ::close(fd);
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        const int reason = written ? errno : savedErrno;
        ::unlink(temporary.c_str());
        complainOnce("cannot save the settings file " + path.string() + " (" +
                     std::strerror(reason) + ")");
        return;
    }
    syncFolder(folder_);
}

} // namespace korvane
