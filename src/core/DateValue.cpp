/*
 * Converts between a DateValue, a day count from 30 December 1899 whose fraction is the time of
 * day, and calendar dates and text. For a negative value the whole part is the day and the
 * fraction still counts forward from that day's midnight, so -1.25 is 29 December 1899 at 06:00;
 * toLinear and fromLinear map this onto a continuous axis for addDays. splitDate and the text
 * functions read values through dayAndTime, which rounds to the millisecond, and parseDateText
 * builds its result with makeDate.
 */
#include "core/DateValue.h"

#include "core/Conversions.h"

#include <cmath>
#include <cstdio>

namespace korvane {

namespace {

constexpr double kMillisecondsPerDay = 86'400'000.0;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
long daysFromCivil(long year, int month, int day) {
    // Years are counted from March so the leap day ends each year; January 1 is day 306 of such a
    // year, and 1970-01-01 gives 0.
    year -= month <= 2;
    const long era = (year >= 0 ? year : year - 399) / 400;
    const long yearOfEra = year - era * 400;
    const long dayOfYear = (153L * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void civilFromDays(long days, int& year, int& month, int& day) {
    days += 719468;
    // The inverse of daysFromCivil; the era uses floor division so days before 0000-03-01 land in
    // the right 400-year era.
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long dayOfEra = days - era * 146097;
    const long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2));
}

// -25569, so 1970-01-01 is DateValue 25569.
const long kEpochDays = daysFromCivil(1899, 12, 30);

// A value's day number and its time of day in milliseconds, the time rounded to the
// millisecond and carried into the day when it reaches midnight.
void dayAndTime(DateValue value, long& dayNumber, long& milliseconds) {
    dayNumber = static_cast<long>(std::trunc(value));
    // The time is the fraction's magnitude, counting forward for negative values too; 0.9999999999
    // rounds to 86,400,000 ms and carries to day 1 at 00:00, a negative value carrying away from
    // zero.
    milliseconds =
        std::lround(std::fabs(value - static_cast<double>(dayNumber)) * kMillisecondsPerDay);
    if (milliseconds >= 86'400'000L) {
        milliseconds -= 86'400'000L;
        dayNumber += value < 0 ? -1 : 1;
    }
}

// Builds a value from a day number and a non-negative time of day in days.
DateValue combine(long dayNumber, double timeOfDay) {
    return dayNumber >= 0 ? dayNumber + timeOfDay : dayNumber - timeOfDay;
}

// The value as days on a straight line from the epoch (day numbers before the epoch
// count their time of day forward from their own midnight).
double toLinear(DateValue value) {
    const double day = std::trunc(value);
    // -1.25 maps to -1 + 0.25 = -0.75, six hours after the midnight starting 29 December; a value
    // between -1 and 0 such as -0.5 has day 0 and maps to 0.5, the same moment as 0.5.
    return value >= 0 ? value : day + (day - value);
}

DateValue fromLinear(double linear) {
    if (linear >= 0)
        return linear;
    // floor rather than trunc: -0.75 gives day -1 and time 0.25, so combine returns -1.25.
    const double day = std::floor(linear);
    return combine(static_cast<long>(day), linear - day);
}

} // namespace

DateValue addDays(DateValue value, double days) {
    return fromLinear(toLinear(value) + days);
}

DateValue datePart(DateValue value) {
    return std::trunc(value);
}

double timeOfDay(DateValue value) {
    long dayNumber = 0, milliseconds = 0;
    dayAndTime(value, dayNumber, milliseconds);
    return milliseconds / kMillisecondsPerDay;
}

DateValue dateSerial(int year, int month, int day) {
    // In 64 bits: fields near the 32-bit limits still carry without overflow.
    const long monthIndex = static_cast<long>(year) * 12 + (static_cast<long>(month) - 1);
    const long normalYear = monthIndex >= 0 ? monthIndex / 12 : (monthIndex - 11) / 12;
    const int normalMonth = static_cast<int>(monthIndex - normalYear * 12) + 1;
    return static_cast<double>(daysFromCivil(normalYear, normalMonth, 1) +
                               (static_cast<long>(day) - 1) - kEpochDays);
}

DateValue timeSerial(int hour, int minute, int second) {
    // Fields are not wrapped: 6, 0, 0 gives 0.25 and hour 25 more than a day.
    return (static_cast<double>(hour) * 3600.0 + minute * 60.0 + second) / 86400.0;
}

DateValue makeDate(int year, int month, int day, int hour, int minute, int second,
                   int millisecond) {
    const double milliseconds =
        ((static_cast<double>(hour) * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond;
    // Whole days in the time move into the day number; combine then subtracts the remaining
    // fraction for a negative day so it stays a time forward from that day's midnight.
    const double extraDays = std::floor(milliseconds / kMillisecondsPerDay);
    const long dayNumber = static_cast<long>(dateSerial(year, month, day) + extraDays);
    return combine(dayNumber,
                   (milliseconds - extraDays * kMillisecondsPerDay) / kMillisecondsPerDay);
}

DateParts splitDate(DateValue value) {
    long dayNumber = 0;
    long milliseconds = 0;
    dayAndTime(value, dayNumber, milliseconds);
    DateParts parts;
    civilFromDays(dayNumber + kEpochDays, parts.year, parts.month, parts.day);
    parts.hour = static_cast<int>(milliseconds / 3'600'000);
    parts.minute = static_cast<int>(milliseconds / 60'000 % 60);
    parts.second = static_cast<int>(milliseconds / 1000 % 60);
    parts.millisecond = static_cast<int>(milliseconds % 1000);
    // 30 December 1899 was a Saturday.
    parts.dayOfWeek = static_cast<int>(((dayNumber + 6) % 7 + 7) % 7);
    return parts;
}

int weekday(DateValue value) {
    return splitDate(value).dayOfWeek;
}

int daysInMonth(int year, int month) {
    // For month 12, dateSerial carries month 13 into January of the next year; February 2024 gives
    // 29.
    return static_cast<int>(dateSerial(year, month + 1, 1) - dateSerial(year, month, 1));
}

long dateDiffDays(DateValue first, DateValue second) {
    // Only the rounded day numbers count, so 1.9 to 2.1 is one day.
    long firstDay = 0, secondDay = 0, unused = 0;
    dayAndTime(first, firstDay, unused);
    dayAndTime(second, secondDay, unused);
    return secondDay - firstDay;
}

namespace {
std::string datePart(const DateParts& p) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", p.year, p.month, p.day);
    return buffer;
}
std::string timePart(const DateParts& p) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", p.hour, p.minute, p.second);
    return buffer;
}
} // namespace

std::string generalDateText(DateValue value) {
    const DateParts parts = splitDate(value);
    long dayNumber = 0, milliseconds = 0;
    dayAndTime(value, dayNumber, milliseconds);
    // Day 0 prints only the time, 0.25 giving 06:00:00; under one second past midnight prints only
    // the date; milliseconds never appear.
    if (dayNumber == 0)
        return timePart(parts);
    if (milliseconds / 1000 == 0)
        return datePart(parts);
    return datePart(parts) + " " + timePart(parts);
}

std::string isoDateText(DateValue value) {
    const DateParts parts = splitDate(value);
    return datePart(parts) + "T" + timePart(parts);
}

namespace {
// Reads an unsigned decimal field of one to `maxDigits` digits.
bool readField(std::string_view& text, int maxDigits, int& field) {
    int digits = 0;
    field = 0;
    // Stops at a non-digit or after maxDigits digits, so a year of 12345 reads 1234 and then fails
    // the expected '-'.
    while (!text.empty() && digits < maxDigits && text.front() >= '0' && text.front() <= '9') {
        field = field * 10 + (text.front() - '0');
        text.remove_prefix(1);
        ++digits;
    }
    return digits > 0;
}
bool expect(std::string_view& text, char c) {
    if (text.empty() || text.front() != c)
        return false;
    text.remove_prefix(1);
    return true;
}
} // namespace

std::optional<DateValue> parseDateText(std::string_view text) {
    text = trimBlanks(text);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
    if (!readField(text, 4, year) || !expect(text, '-') || !readField(text, 2, month) ||
        !expect(text, '-') || !readField(text, 2, day))
        return std::nullopt;
    if (!text.empty()) {
        if (text.front() != 'T' && text.front() != ' ')
            return std::nullopt;
        text.remove_prefix(1);
        if (!readField(text, 2, hour) || !expect(text, ':') || !readField(text, 2, minute))
            return std::nullopt;
        // Seconds are optional, but a colon taken here must be followed by digits.
        if (expect(text, ':') && !readField(text, 2, second))
            return std::nullopt;
        if (expect(text, '.')) {
            std::string_view digits = text;
            int fraction = 0;
            if (!readField(text, 3, fraction))
                return std::nullopt;
            const auto count = digits.size() - text.size();
            // One to three fraction digits scale to milliseconds: .5 is 500, .25 is 250; further
            // digits are skipped, not rounded, so .1239 is 123.
            millisecond = fraction * (count == 1 ? 100 : count == 2 ? 10 : 1);
            while (!text.empty() && text.front() >= '0' && text.front() <= '9')
                text.remove_prefix(1);
        }
    }
    // Trailing text such as a Z fails, and the day must exist in its month, so 2023-02-29 fails.
    if (!text.empty() || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) ||
        hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    return makeDate(year, month, day, hour, minute, second, millisecond);
}

} // namespace korvane
