/*
 * Implements the INI settings store. parse turns text into Contents, made of kept leading lines
 * and sections of entries, and serialize turns it back, using escapeValue and unescapeValue for
 * values. load reads one application's file, caching the parsed result per lowercased name under a
 * stat signature, and read looks keys up in it. write re-reads the file without the cache while
 * holding a lock, changes one key, and replaces the file through a temporary. Warnings go through
 * complainOnce.
 */
#include "platform/linux/IniSettingsFile.h"

#include "core/Conversions.h"
#include "core/Log.h"
#include "platform/linux/FileText.h"
#include "platform/linux/FileWriting.h"
#include "platform/linux/PrivateFiles.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace korvane {

namespace fs = std::filesystem;

namespace {

// Example: the value " a\b " is written as \sa\\b\s, so its outer blanks survive trimming and the
// backslash is not read as an escape.
std::string escapeValue(std::string_view value) {
    std::string escaped;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        // Blanks at either end would be trimmed away when the file is read.
        const bool atEnd = i == 0 || i + 1 == value.size();
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '\n')
            escaped += "\\n";
        else if (c == '\r')
            escaped += "\\r";
        else if (atEnd && c == ' ')
            escaped += "\\s";
        else if (atEnd && c == '\t')
            escaped += "\\t";
        else
            escaped += c;
    }
    return escaped;
}

std::string unescapeValue(std::string_view text) {
    std::string value;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lone backslash at the very end is kept as it is, and an unknown escape such as \x
        // yields just x.
        if (text[i] != '\\' || i + 1 == text.size()) {
            value += text[i];
            continue;
        }
        const char next = text[++i];
        value += next == 'n'   ? '\n'
                 : next == 'r' ? '\r'
                 : next == 's' ? ' '
                 : next == 't' ? '\t'
                               : next;
    }
    return value;
}

// Returns the first section whose name matches case-insensitively, or null. The template lets one
// body serve both const and mutable Contents, with the pointer's constness following.
template <typename Contents> auto findSection(Contents& contents, std::string_view name) {
    decltype(&contents.sections.front()) found = nullptr;
    for (auto& section : contents.sections)
        if (!found && equalsIgnoreCase(section.name, name))
            found = &section;
    return found;
}

// The local time as digits for year, month and day, a dash, then hour, minute and second; it names
// a damaged file moved aside.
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
    // Only an absolute XDG_CONFIG_HOME is used; a relative or empty one falls through to HOME.
    if (configHome && *configHome == '/')
        return fs::path(configHome) / "Korvane";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return fs::path(home) / ".config" / "Korvane";
    // As the XDG rules do: the home folder of the password database.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && *found->pw_dir == '/')
        return fs::path(found->pw_dir) / ".config" / "Korvane";
    return {};
}

fs::path IniSettingsFile::filePath(std::string_view application) const {
    return folder_ / (std::string(application) + ".ini");
}

std::optional<IniSettingsFile::Contents> IniSettingsFile::parse(std::string_view text) {
    // A NUL byte marks the file as no text; load then moves it aside.
    if (text.find('\0') != std::string_view::npos)
        return std::nullopt;
    // Byte-order marks are read as blanks at the start of any line, not only the file's:
    // files pasted together carry theirs along. Lines kept as they are keep theirs.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    Contents contents;
    std::size_t position = 0;
    while (position < text.size()) {
        std::string_view line = nextLine(text, position);
        // Every carriage return at a line's end is line-end noise (files that went through
        // more than one conversion), also on a line that is kept as it is.
        while (line.ends_with('\r'))
            line.remove_suffix(1);
        std::string_view content = trimBlanks(line);
        while (content.starts_with(kByteOrderMark))
            content = trimBlanks(content.substr(kByteOrderMark.size()));
        if (content.empty())
            continue;
        auto& lines =
            contents.sections.empty() ? contents.leadingLines : contents.sections.back().entries;
        // A header needs both brackets after trimming: "[ Net ]" names section "Net", while "[Net"
        // has no key and is kept as a line.
        if (content.front() == '[' && content.back() == ']') {
            contents.sections.push_back(
                {std::string(trimBlanks(content.substr(1, content.size() - 2))), {}});
            continue;
        }
        const auto equals = content.find('=');
        const std::string_view key =
            equals == std::string_view::npos ? "" : trimBlanks(content.substr(0, equals));
        const bool comment = content.front() == ';' || content.front() == '#';
        // Comments, lines without a key, and any key=value before the first header are stored as
        // line, untrimmed and minus only trailing carriage returns. So they are written back but
        // never found by read.
        if (comment || key.empty() || contents.sections.empty()) {
            lines.push_back({"", "", std::string(line)});
            continue;
        }
        // The value is trimmed before it is unescaped, so \s at its ends survives while raw blanks
        // do not. "k = a=b" gives key k and value "a=b", since only the first = splits.
        lines.push_back(
            {std::string(key), unescapeValue(trimBlanks(content.substr(equals + 1))), {}});
    }
    return contents;
}

std::string IniSettingsFile::serialize(const Contents& contents) {
    const auto entryText = [](const Entry& entry) {
        return entry.keptLine ? *entry.keptLine + "\n"
                              : entry.key + "=" + escapeValue(entry.value) + "\n";
    };
    // The explanatory header is added only when there are no leading lines. A file read back keeps
    // those comment lines as leading lines, so it never gains a second header.
    std::string text = contents.leadingLines.empty()
                           ? "; Korvane settings. In values \\n, \\r and \\\\ stand for a line "
                             "break,\n; a carriage return and a backslash.\n"
                           : "";
    for (const auto& entry : contents.leadingLines)
        text += entryText(entry);
    for (const auto& section : contents.sections) {
        // Each section gets a blank line before it; parse skips blank lines, so round trips do not
        // pile them up.
        text += "\n[" + section.name + "]\n";
        for (const auto& entry : section.entries)
            text += entryText(entry);
    }
    return text;
}

void IniSettingsFile::complainOnce(const std::string& message) {
    if (complained_)
        return;
    complained_ = true;
    logWarning(message);
}

bool IniSettingsFile::folderIsOwn() {
    const std::string problem = foreignFolderProblem(folder_);
    if (!problem.empty())
        complainOnce("the settings folder is not used: " + problem + "; using defaults");
    return problem.empty();
}

const IniSettingsFile::Contents& IniSettingsFile::load(std::string_view application,
                                                       bool useCache) {
    const fs::path path = filePath(application);
    const std::string cacheKey = toLowerAscii(application);
    // The cache key is the lowercased name, so "Korvane" and "korvane" share an entry, while
    // filePath uses the name as given.
    Cached& cached = cache_[cacheKey];
    if (!folderIsOwn()) {
        // A foreign folder leaves empty contents marked unreadable, which stops write from saving
        // over the file.
        cached = {};
        cached.unreadable = true;
        return cached.contents;
    }
    struct stat info {};
    // A missing file yields empty contents that are not unreadable, so a first write may create
    // it.
    if (::stat(path.c_str(), &info) != 0) {
        cached = {};
        return cached.contents;
    }
    // The signature joins inode, size and nanosecond mtime. A rename over the file brings a new
    // inode, and an edit that changes size or mtime also makes it differ.
    const std::string signature = std::to_string(info.st_ino) + ":" + std::to_string(info.st_size) +
                                  ":" + std::to_string(info.st_mtim.tv_sec) + "." +
                                  std::to_string(info.st_mtim.tv_nsec);
    if (useCache && cached.signature == signature)
        return cached.contents;
    cached = {};
    std::string problem;
    const auto text = readRegularFile(path, kMaxUserFileBytes, problem);
    if (!text) {
        complainOnce("cannot read the settings file " + problem + "; using defaults");
        cached.unreadable = true;
        return cached.contents;
    }
    auto contents = parse(*text);
    if (!contents) {
        // The damaged file is renamed, not deleted. A failed rename is only reported, and the
        // cached entry stays empty and not unreadable.
        const fs::path aside = path.string() + ".damaged-" + timestampForName();
        std::error_code error;
        fs::rename(path, aside, error);
        complainOnce("the settings file " + path.string() + " is no text; " +
                     (error ? "it could not be moved aside" : "moved it to " + aside.string()) +
                     " and using defaults");
        return cached.contents;
    }
    cached = {signature, std::move(*contents)};
    return cached.contents;
}

std::optional<std::string> IniSettingsFile::read(std::string_view application,
                                                 std::string_view section, std::string_view key) {
    // Section and key are matched case-insensitively, and the first matching entry wins.
    if (const Section* found = findSection(load(application, true), section))
        for (const auto& entry : found->entries)
            if (equalsIgnoreCase(entry.key, key))
                return entry.value;
    return std::nullopt;
}

void IniSettingsFile::write(std::string_view application, std::string_view section,
                            std::string_view key, std::string_view value) {
    // The folder must exist before the lock file beside the settings file can be opened.
    if (const std::string problem = makeOwnFolder(folder_); !problem.empty()) {
        complainOnce("cannot save settings: " + problem);
        return;
    }
    const fs::path path = filePath(application);
    // The lock is held until write returns, so the fresh load, the change and the rename happen
    // while it is held.
    const FileLock lock(path.string() + ".lock");
    if (!lock.locked()) {
        complainOnce("cannot save settings: the lock file " + path.string() +
                     ".lock cannot be used");
        return;
    }

    // Loaded without the cache and copied, so the change starts from what is on disk now and the
    // cached copy is left as it was.
    Contents contents = load(application, false);
    // Writing now would replace the keys that could not be read.
    if (cache_[toLowerAscii(application)].unreadable)
        return;
    Section* target = findSection(contents, section);
    if (!target) {
        contents.sections.push_back({std::string(section), {}});
        target = &contents.sections.back();
    }
    bool replaced = false;
    for (auto& entry : target->entries) {
        // Kept lines are skipped. Only the first real entry with the key changes, and an unchanged
        // value returns without rewriting the file.
        if (!entry.keptLine && equalsIgnoreCase(entry.key, key)) {
            if (entry.value == value)
                return;
            entry.value = std::string(value);
            replaced = true;
            break;
        }
    }
    if (!replaced)
        target->entries.push_back({std::string(key), std::string(value), {}});

    // A file that links elsewhere (a dotfiles checkout) is written where it points.
    std::error_code error;
    // symlink_status looks at the link itself. Its error is cleared, since a missing file simply
    // is not a link.
    const bool linked = fs::is_symlink(fs::symlink_status(path, error));
    error.clear();
    // canonical resolves the whole chain, so the temporary file and the rename land in the
    // target's folder and the link itself stays in place.
    const fs::path destination = linked ? fs::canonical(path, error) : path;
    if (error) {
        complainOnce("cannot save the settings file " + path.string() + " (" + error.message() +
                     ")");
        return;
    }
    removeStaleTemporaries(destination);
    const fs::path temporary = temporaryFor(destination);
    const int fd = createExclusive(temporary);
    const bool written = fd >= 0 && writeAll(fd, serialize(contents)) && ::fsync(fd) == 0;
    const int savedErrno = errno;
    if (fd >= 0)
        ::close(fd);
    if (!written || ::rename(temporary.c_str(), destination.c_str()) != 0) {
        const int reason = written ? errno : savedErrno;
        ::unlink(temporary.c_str());
        complainOnce("cannot save the settings file " + destination.string() + " (" +
                     std::strerror(reason) + ")");
        return;
    }
    syncFolder(destination.parent_path());
}

} // namespace korvane
