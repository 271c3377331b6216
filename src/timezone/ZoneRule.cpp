/*
 * Turns a transition rule into an instant, text and serial form. Begin loads the platform's
 * fields. EffectiveDate dates them in a year, as either the rule's absolute date or the n-th
 * weekday of a month, and throws ZoneError on a bad weekday or year. Display renders the rule in
 * English or locale words and turns any exception into an empty string. The free helpers here also
 * give TimeZone its separators, field splitting and integer parsing.
 */
#include "timezone/ZoneRule.h"

#include "core/Conversions.h"

#include <array>
#include <cmath>
#include <ctime>
#include <sstream>
#include <vector>

namespace korvane {

namespace {

constexpr std::array kWeekWords{"First", "Second", "Third", "Fourth", "Last"};
constexpr std::array kDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                               "Thursday", "Friday", "Saturday"};
constexpr std::array kMonthNames{"January",   "February", "March",    "April",
                                 "May",       "June",     "July",     "August",
                                 "September", "October",  "November", "December"};

// Date values cover the years 100 to 9999.
DateValue checkedRange(DateValue value) {
    const int year = splitDate(value).year;
    if (!std::isfinite(value) || year < 100 || year > 9999)
        throw ZoneError("transition date out of range");
    return value;
}

std::string englishTime(int hour, int minute, int second) {
    // Hour 0 prints as 12 AM, and 13:05:09 prints as "1:05:09 PM".
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d:%02d:%02d %s", hour12, minute, second,
                  hour < 12 ? "AM" : "PM");
    return buffer;
}

// A time of day composed leniently, as the transition instant is: 24:00 is midnight
// of the day after, 2:60 is 3:00, -1:00 is 23:00 of the day before.
struct CarriedTime {
    int hour, minute, second;
    long long days;
};

CarriedTime carriedTime(std::int32_t hour, std::int32_t minute, std::int32_t second) {
    constexpr long long kSecondsPerDay = 86400;
    // Sums in 64 bits and divides rounding down. So -1:00 gives total -3600, days -1 and 23:00:00,
    // and 24:00 gives days 1 and 0:00:00.
    const long long total = hour * 3600LL + minute * 60LL + second;
    const long long days =
        total >= 0 ? total / kSecondsPerDay : -((-total + kSecondsPerDay - 1) / kSecondsPerDay);
    const long long rest = total - days * kSecondsPerDay;
    return {static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
            static_cast<int>(rest % 60), days};
}

// " (+1 day)" after a time carried into another day, nothing otherwise.
std::string dayCarryText(long long days) {
    // A carry of -2 gives " (-2 days)".
    if (days == 0)
        return "";
    return std::string(" (") + (days > 0 ? "+" : "") + std::to_string(days) +
           (days == 1 || days == -1 ? " day)" : " days)");
}

std::string localeText(const std::locale& locale, const std::tm& fields, const char* pattern) {
    std::ostringstream text;
    text.imbue(locale);
    const auto& facet = std::use_facet<std::time_put<char>>(locale);
    facet.put(std::ostreambuf_iterator<char>(text), text, ' ', &fields, pattern,
              pattern + std::char_traits<char>::length(pattern));
    return text.str();
}

} // namespace

std::int32_t zoneInteger(const std::string& text) {
    const auto value = toInt32(text);
    if (!value)
        throw ZoneError("not a number: \"" + text + "\"");
    return *value;
}

std::string serialSeparator(std::int32_t serialFormat, std::string_view formatTwo) {
    switch (serialFormat) {
    case 1:
        return ",";
    case 2:
        return std::string(formatTwo);
    case 3:
        return "";
    default:
        return "\t";
    }
}

// A trailing separator yields a trailing empty field: "a;b;" gives "a", "b" and "". Serialize's
// five trailing separators count on this to reach 15 fields.
std::vector<std::string> splitFields(std::string_view text, std::string_view separator) {
    std::vector<std::string> fields;
    if (separator.empty())
        return {std::string(text)};
    std::size_t start = 0;
    for (;;) {
        const auto end = text.find(separator, start);
        fields.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos)
            return fields;
        start = end + separator.size();
    }
}

int ZoneRule::currentYear() const {
    return splitDate(clock_->localNow()).year;
}

DateValue ZoneRule::Begin(std::int16_t wYear, std::int16_t wMonth, std::int16_t wDay,
                          std::int16_t wDayOfWeek, std::int16_t wHour, std::int16_t wMinute,
                          std::int16_t wSecond) {
    Year = wYear;
    Month = wMonth;
    Day = wDay;
    // Day and Week both take wDay, so one field serves whichever branch EffectiveDate takes.
    Week = wDay;
    DayOfWeek = wDayOfWeek;
    Hour = wHour;
    Minute = wMinute;
    Second = wSecond;
    return EffectiveDate(0);
}

DateValue ZoneRule::EffectiveDate(std::int32_t effectiveYear) {
    const DateValue time = timeSerial(Hour, Minute, Second);
    if (Year != 0) {
        // With 0, an absolute rule is dated in the current year. Any other argument keeps the
        // rule's own Year and ignores the argument's value. Only this branch stores its result in
        // effectiveDate_.
        const int year = effectiveYear == 0 ? currentYear() : Year;
        effectiveDate_ = checkedRange(addDays(dateSerial(year, Month, Day), time));
        return effectiveDate_;
    }
    // Only a floating rule needs a weekday, so only a floating rule is checked.
    if (DayOfWeek < 0 || DayOfWeek > 6)
        throw ZoneError("weekday " + std::to_string(DayOfWeek) + " is outside 0 to 6");
    const int year = effectiveYear == 0 ? currentYear() : effectiveYear;
    DateValue date = checkedRange(dateSerial(year, Month, 1));
    // Moves forward to the first DayOfWeek of the month: a first day on weekday 5 with DayOfWeek 0
    // adds (0 - 5 + 7) % 7 = 2 days.
    date += (DayOfWeek - weekday(date) + 7) % 7;
    const int month = splitDate(date).month;
    // Week 5 or more means the last occurrence: whole weeks are added while the next one stays in
    // the month.
    if (Week >= 5) {
        while (splitDate(date + 7).month == month)
            date += 7;
    } else if (Week > 1) {
        date += 7 * (Week - 1);
    }
    return checkedRange(addDays(date, time));
}

void ZoneRule::SetEffectiveDate(DateValue when) {
    // Week and DayOfWeek keep their values; a non-zero Year sends EffectiveDate to the absolute
    // branch from now on.
    effectiveDate_ = when;
    const DateParts parts = splitDate(when);
    Year = parts.year;
    Month = parts.month;
    Day = parts.day;
    Hour = parts.hour;
    Minute = parts.minute;
    Second = parts.second;
}

std::string ZoneRule::Display(const std::locale* userLocale) {
    try {
        // EffectiveDate(0) dates an absolute rule in the current year and overwrites its stored
        // instant.
        if (Year != 0)
            return generalDateText(EffectiveDate(0));
        // Checked before the name tables are indexed.
        if (Month < 1 || Month > 12 || Week < 1 || Week > 5 || DayOfWeek < 0 || DayOfWeek > 6)
            return "";
        std::string text = std::string(kWeekWords[Week - 1]) + " ";
        const CarriedTime time = carriedTime(Hour, Minute, Second);
        if (!userLocale)
            return text + kDayNames[DayOfWeek] + " of " + kMonthNames[Month - 1] + " at " +
                   englishTime(time.hour, time.minute, time.second) + dayCarryText(time.days);
        std::tm fields{};
        fields.tm_wday = DayOfWeek;
        fields.tm_mon = Month - 1;
        fields.tm_hour = time.hour;
        fields.tm_min = time.minute;
        fields.tm_sec = time.second;
        return text + localeText(*userLocale, fields, "%A") + " of " +
               localeText(*userLocale, fields, "%B") + " at " +
               localeText(*userLocale, fields, "%X") + dayCarryText(time.days);
    } catch (const std::exception&) {
        // Any std::exception, ZoneError included, yields an empty text.
        return "";
    }
}

std::string ZoneRule::Serialize(std::int32_t serialFormat) const {
    const std::string separator = serialSeparator(serialFormat, ";");
    // The stored instant is written as it stands; EffectiveDate updates it only for absolute
    // rules.
    std::string text = "0" + separator + shortestText(effectiveDate_);
    for (const std::int32_t field : {Year, Month, Day, Week, DayOfWeek, Hour, Minute, Second})
        text += separator + std::to_string(field);
    // Five empty trailing fields bring the record to the 15 fields that deserialize requires.
    for (int empty = 0; empty < 5; ++empty)
        text += separator;
    return text;
}

void ZoneRule::deserialize(std::int32_t serialFormat, std::string_view text) {
    if (text.empty())
        return;
    const auto fields = splitFields(text, serialSeparator(serialFormat, ";"));
    if (fields.size() < 15 || fields[0] != "0")
        return;
    // The instant is read first, so a failure there leaves the rule unchanged, while a later
    // failure keeps the fields already read. Fields 10 to 14 are not read.
    const auto when = toDouble(fields[1]);
    if (!when)
        throw ZoneError("not a date: \"" + fields[1] + "\"");
    effectiveDate_ = *when;
    Year = zoneInteger(fields[2]);
    Month = zoneInteger(fields[3]);
    Day = zoneInteger(fields[4]);
    Week = zoneInteger(fields[5]);
    DayOfWeek = zoneInteger(fields[6]);
    Hour = zoneInteger(fields[7]);
    Minute = zoneInteger(fields[8]);
    Second = zoneInteger(fields[9]);
}

} // namespace korvane
