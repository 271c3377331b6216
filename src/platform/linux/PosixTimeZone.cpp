/*
 * Turns a POSIX TZ rule string into a TIME_ZONE_INFORMATION record, pulls that rule out of the
 * footer of a TZif zone file, and decides which zone the process is in. RuleReader consumes a
 * string_view from the front; each of its readers either takes a whole token or returns an empty
 * optional, and readTransition and parsePosixTimeZone chain them, failing on the first miss.
 * LinuxTimeZoneSource resolves TZ, or /etc/localtime when TZ is unset, to a zone file read through
 * readTzifRule, else parses TZ itself as a rule; each failure leaves its reason in problem_.
 */
#include "platform/linux/PosixTimeZone.h"

#include "core/Conversions.h"
#include "platform/linux/FileText.h"

#include <cctype>
#include <cstdlib>

namespace korvane {

namespace fs = std::filesystem;

namespace {

class RuleReader {
public:
    explicit RuleReader(std::string_view text) : text_(text) {}

    bool atEnd() const { return text_.empty(); }
    bool accept(char c) {
        if (text_.empty() || text_.front() != c)
            return false;
        text_.remove_prefix(1);
        return true;
    }
    bool peekDigit() const {
        return !text_.empty() && std::isdigit(static_cast<unsigned char>(text_.front()));
    }

    // A zone abbreviation: three or more letters, or anything within "<" and ">".
    std::optional<std::string> name() {
        // The bracketed form takes anything up to '>' but needs at least three characters, so
        // "<+03>" gives "+03" and "<ab>" fails.
        if (accept('<')) {
            const auto end = text_.find('>');
            if (end == std::string_view::npos || end < 3)
                return std::nullopt;
            std::string result(text_.substr(0, end));
            text_.remove_prefix(end + 1);
            return result;
        }
        std::size_t length = 0;
        // The plain form stops at the first non-letter, which leaves the offset that follows for
        // signedTime().
        while (length < text_.size() && std::isalpha(static_cast<unsigned char>(text_[length])))
            ++length;
        if (length < 3)
            return std::nullopt;
        std::string result(text_.substr(0, length));
        text_.remove_prefix(length);
        return result;
    }

    // Reads at most maxDigits digits and leaves the rest: "123" with 2 gives 12 and leaves "3".
    // With no digit it returns empty and consumes nothing.
    std::optional<long> number(int maxDigits) {
        long value = 0;
        int digits = 0;
        while (peekDigit() && digits < maxDigits) {
            value = value * 10 + (text_.front() - '0');
            text_.remove_prefix(1);
            ++digits;
        }
        return digits > 0 ? std::optional<long>(value) : std::nullopt;
    }

    // [+-]hh[:mm[:ss]] in seconds.
    std::optional<long> signedTime() {
        // The comma operator drops an optional '+' and yields 1.
        const long sign = accept('-') ? -1 : (accept('+'), 1);
        const auto hours = number(3);
        if (!hours)
            return std::nullopt;
        long seconds = *hours * 3600;
        if (accept(':')) {
            const auto minutes = number(2);
            if (!minutes)
                return std::nullopt;
            seconds += *minutes * 60;
            if (accept(':')) {
                const auto secs = number(2);
                if (!secs)
                    return std::nullopt;
                seconds += *secs;
            }
        }
        // For example "-5:30" gives -(5 × 3600 + 30 × 60) = -19800.
        return sign * seconds;
    }

private:
    std::string_view text_;
};

// One end of daylight time; month, week and weekday are set only for the M form.
struct Transition {
    bool floating = false; // false for Julian-day forms
    int month = 0, week = 0, weekday = 0;
    long seconds = 7200; // 02:00 unless given
};

std::optional<Transition> readTransition(RuleReader& reader) {
    Transition transition;
    if (reader.accept('M')) {
        const auto month = reader.number(2);
        if (!month || !reader.accept('.'))
            return std::nullopt;
        const auto week = reader.number(1);
        if (!week || !reader.accept('.'))
            return std::nullopt;
        const auto weekday = reader.number(1);
        // The weekday is read as unsigned digits and cannot be negative, so only its upper bound 6
        // is checked.
        if (!weekday || *month < 1 || *month > 12 || *week < 1 || *week > 5 || *weekday > 6)
            return std::nullopt;
        transition = {true, static_cast<int>(*month), static_cast<int>(*week),
                      static_cast<int>(*weekday)};
    } else {
        // The Julian forms "Jn" and "n" are consumed but not kept; floating stays false, which
        // later leaves both dates unset.
        reader.accept('J');
        if (!reader.number(3))
            return std::nullopt;
    }
    if (reader.accept('/')) {
        const auto time = reader.signedTime();
        // Times may run from -167 h to 167 h, as in "M3.5.0/-1" or "M10.5.0/25".
        constexpr long kMaxTransitionSeconds = 167 * 3600;
        if (!time || *time < -kMaxTransitionSeconds || *time > kMaxTransitionSeconds)
            return std::nullopt;
        transition.seconds = *time;
    }
    return transition;
}

// Rules compose their dates leniently, so a floating transition at 24:00 or later, or
// before midnight, still lands on the right instant; only Julian days have no form.
SYSTEMTIME floatingDate(const Transition& transition) {
    SYSTEMTIME date;
    date.wMonth = static_cast<std::uint16_t>(transition.month);
    date.wDay = static_cast<std::uint16_t>(transition.week);
    date.wDayOfWeek = static_cast<std::uint16_t>(transition.weekday);
    // Integer division splits the seconds: 10800 gives 3:00:00 and 90000 gives hour 25.
    date.wHour = static_cast<std::uint16_t>(transition.seconds / 3600);
    date.wMinute = static_cast<std::uint16_t>(transition.seconds / 60 % 60);
    date.wSecond = static_cast<std::uint16_t>(transition.seconds % 60);
    return date;
}

// The caller must make sure four bytes exist at `at`; bytes 00 00 01 02 give 258.
std::uint32_t bigEndian32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The rule string between the two line breaks after the second (64-bit) block.
std::optional<std::string> tzifFooter(const std::string& bytes) {
    constexpr std::size_t kHeaderSize = 44;
    // The version byte at offset 4 must be '2' or later; the first header must be complete before
    // its counts are read.
    if (bytes.size() < kHeaderSize || bytes.compare(0, 4, "TZif") != 0 || bytes[4] < '2')
        return std::nullopt;
    // Counts: UT indicators, standard indicators, leap seconds, transitions, types, chars.
    const auto blockSize = [&](std::size_t header, std::size_t timeSize) {
        const std::uint32_t isUt = bigEndian32(bytes, header + 20);
        const std::uint32_t isStd = bigEndian32(bytes, header + 24);
        const std::uint32_t leaps = bigEndian32(bytes, header + 28);
        const std::uint32_t times = bigEndian32(bytes, header + 32);
        const std::uint32_t types = bigEndian32(bytes, header + 36);
        const std::uint32_t chars = bigEndian32(bytes, header + 40);
        // Each transition takes a time of timeSize bytes plus a one-byte type index, each type 6
        // bytes, each leap record a time plus 4 bytes, each indicator one byte. With 2
        // transitions, 1 type and 4 characters a 4-byte block is 2 × 5 + 6 + 4 = 20 bytes, putting
        // the second header at 64.
        return static_cast<std::size_t>(times) * (timeSize + 1) + types * 6ull + chars +
               leaps * (timeSize + 4) + isStd + isUt;
    };
    // The first block uses 4-byte times and serves only to find the second header, whose block
    // uses 8-byte times.
    const std::size_t secondHeader = kHeaderSize + blockSize(0, 4);
    if (bytes.size() < secondHeader + kHeaderSize || bytes.compare(secondHeader, 4, "TZif") != 0)
        return std::nullopt;
    const std::size_t footer = secondHeader + kHeaderSize + blockSize(secondHeader, 8);
    // The footer must begin with a line break right after the second block.
    if (footer >= bytes.size() || bytes[footer] != '\n')
        return std::nullopt;
    const auto end = bytes.find('\n', footer + 1);
    if (end == std::string::npos)
        return std::nullopt;
    return bytes.substr(footer + 1, end - footer - 1);
}

} // namespace

std::optional<TIME_ZONE_INFORMATION> parsePosixTimeZone(std::string_view rule) {
    RuleReader reader(rule);
    TIME_ZONE_INFORMATION info;
    const auto standardName = reader.name();
    // POSIX offsets count west of Greenwich, so "CET-1" gives -3600 s and a Bias of -60 minutes.
    const auto standardOffset = standardName ? reader.signedTime() : std::nullopt;
    if (!standardOffset)
        return std::nullopt;
    info.StandardName = *standardName;
    info.Bias = static_cast<std::int32_t>(*standardOffset / 60);
    // A rule with standard time only, such as "UTC0", has no daylight part.
    if (reader.atEnd())
        return info;

    const auto daylightName = reader.name();
    if (!daylightName)
        return std::nullopt;
    info.DaylightName = *daylightName;
    // Unless given, daylight time is one hour ahead of standard time.
    long daylightOffset = *standardOffset - 3600;
    // After the daylight name comes the end, a comma before the transitions, or an explicit offset
    // that must itself be followed by the end or a comma.
    if (!reader.atEnd() && !reader.accept(',')) {
        const auto offset = reader.signedTime();
        if (!offset)
            return std::nullopt;
        daylightOffset = *offset;
        if (!reader.atEnd() && !reader.accept(','))
            return std::nullopt;
    }
    // For "CET-1CEST" standard is -3600 and daylight -7200, so DaylightBias is -60.
    info.DaylightBias = static_cast<std::int32_t>((daylightOffset - *standardOffset) / 60);

    // Without transitions POSIX leaves the dates to the system; glibc takes the US rules.
    Transition start{true, 3, 2, 0}, end{true, 11, 1, 0};
    if (!reader.atEnd()) {
        const auto readStart = readTransition(reader);
        // Once the transitions begin both are required, separated by a comma, and nothing may
        // follow the second.
        const auto readEnd =
            readStart && reader.accept(',') ? readTransition(reader) : std::nullopt;
        if (!readEnd || !reader.atEnd())
            return std::nullopt;
        start = *readStart;
        end = *readEnd;
    }
    // A Julian transition at either end leaves both dates unset here.
    if (start.floating && end.floating) {
        info.DaylightDate = floatingDate(start);
        info.StandardDate = floatingDate(end);
    }
    return info;
}

std::optional<std::string> readTzifRule(const fs::path& file, std::string& problem) {
    const auto text = readRegularFile(file, kMaxUserFileBytes, problem);
    if (!text)
        return std::nullopt;
    const auto rule = tzifFooter(*text);
    if (!rule)
        problem = file.string() + ": not a zone file of version 2 or later";
    return rule;
}

std::optional<std::string> readTzifRule(const fs::path& file) {
    std::string ignored;
    return readTzifRule(file, ignored);
}

LinuxTimeZoneSource::LinuxTimeZoneSource(std::optional<std::string> tzValue, fs::path zoneinfoRoot,
                                         fs::path localtimeFile)
    : tzValue_(std::move(tzValue)), zoneinfoRoot_(std::move(zoneinfoRoot)),
      localtimeFile_(std::move(localtimeFile)) {}

LinuxTimeZoneSource LinuxTimeZoneSource::fromEnvironment() {
    // A set but empty TZ stays distinct from an unset one; an empty TZDIR counts as unset.
    const char* tz = std::getenv("TZ");
    const char* tzdir = std::getenv("TZDIR");
    return LinuxTimeZoneSource(tz ? std::optional<std::string>(tz) : std::nullopt,
                               tzdir && *tzdir ? tzdir : "/usr/share/zoneinfo", "/etc/localtime");
}

std::optional<TIME_ZONE_INFORMATION> LinuxTimeZoneSource::GetTimeZoneInformation() {
    // Cleared first so that problem() is empty after a good read.
    problem_.clear();
    const auto fromFile = [this](const fs::path& file) -> std::optional<TIME_ZONE_INFORMATION> {
        const auto rule = readTzifRule(file, problem_);
        if (!rule)
            return std::nullopt;
        auto info = parsePosixTimeZone(*rule);
        if (!info)
            problem_ = file.string() + ": its rule \"" + visibleText(*rule) + "\" cannot be read";
        return info;
    };
    if (!tzValue_) {
        // Without TZ and without /etc/localtime the C library keeps UTC.
        std::error_code error;
        // A failing existence check counts as a missing file and gives UTC.
        if (!fs::exists(localtimeFile_, error))
            return parsePosixTimeZone("UTC0");
        return fromFile(localtimeFile_);
    }
    std::string_view tz = *tzValue_;
    // A leading ':' is dropped, so ":Europe/Berlin" and "Europe/Berlin" name the same file.
    if (!tz.empty() && tz.front() == ':')
        tz.remove_prefix(1);
    if (tz.empty())
        return parsePosixTimeZone("UTC0");
    // Absolute names are used as they are; others are taken relative to the zone database.
    const fs::path named = tz.front() == '/' ? fs::path(tz) : zoneinfoRoot_ / fs::path(tz);
    // A zone name never climbs out of the zone database.
    const bool insideDatabase = tz.front() == '/' || tz.find("..") == std::string_view::npos;
    std::error_code error;
    if (insideDatabase && fs::exists(named, error))
        return fromFile(named);
    // A name that is no file is read as a rule, such as "EST5EDT,M3.2.0,M11.1.0".
    auto info = parsePosixTimeZone(tz);
    if (!info)
        problem_ = "TZ=" + visibleText(*tzValue_) + " names no zone of " + zoneinfoRoot_.string() +
                   " and is no rule such as \"CET-1CEST,M3.5.0,M10.5.0/3\"";
    return info;
}

std::string LinuxTimeZoneSource::zoneName() const {
    // Makes the same choice as GetTimeZoneInformation(), but tests for a regular file and returns
    // a name, not a record.
    if (tzValue_) {
        const std::string tz =
            tzValue_->empty() || tzValue_->front() != ':' ? *tzValue_ : tzValue_->substr(1);
        std::error_code error;
        if (tz.empty() ||
            fs::is_regular_file(tz.front() == '/' ? fs::path(tz) : zoneinfoRoot_ / tz, error))
            return tz.empty() ? "UTC" : tz;
        const auto rule = parsePosixTimeZone(tz);
        return rule ? rule->StandardName : tz;
    }
    std::error_code error;
    // The part of the link target after "zoneinfo/": "/usr/share/zoneinfo/Europe/Berlin" gives
    // "Europe/Berlin"; a missing file or one that is no link leaves the target empty and gives
    // "UTC".
    const std::string target = fs::read_symlink(localtimeFile_, error).string();
    const auto database = target.find("zoneinfo/");
    return database == std::string::npos ? "UTC" : target.substr(database + 9);
}

} // namespace korvane
