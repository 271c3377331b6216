#pragma once
// Date values as the program keeps them: a count of days since 30 December 1899,
// with the time of day as the fraction (0.5 is noon). Negative values count days
// before that date, with the fraction still meaning the time of that day.

#include <optional>
#include <string>
#include <string_view>

namespace korvane {

using DateValue = double;

struct DateParts {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int dayOfWeek = 6; // 0 Sunday .. 6 Saturday
};

// Lenient composition: months beyond 12 carry into years, day 31 of April is 1 May,
// day 0 is the last day of the month before; hours, minutes and seconds carry too.
DateValue dateSerial(int year, int month, int day);
DateValue timeSerial(int hour, int minute, int second);
DateValue makeDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                   int millisecond = 0);

DateParts splitDate(DateValue value);
int weekday(DateValue value); // 0 Sunday .. 6 Saturday
int daysInMonth(int year, int month);

// Adds a number of days (with fraction) as a span of time, so 01:00 minus two hours
// is 23:00 of the day before, whatever the sign of the value.
DateValue addDays(DateValue value, double days);
// The date part alone (midnight of the value's day).
DateValue datePart(DateValue value);
// The time of day alone, as a fraction of a day.
double timeOfDay(DateValue value);

// Calendar-day difference: midnights passed from first to second, negative when the
// first is later.
long dateDiffDays(DateValue first, DateValue second);

// General date text in one fixed form: "2026-12-13 08:05:09"; the time is left out at
// midnight and the date on day 0.
std::string generalDateText(DateValue value);

// Stored form: ISO 8601 to the second, "2026-12-13T08:05:09" (local time).
std::string isoDateText(DateValue value);
// Reads the stored form, and leniently "YYYY-MM-DD", "YYYY-MM-DD HH:MM[:SS[.fff]]"
// with "T" or a blank between date and time, and the general date text.
std::optional<DateValue> parseDateText(std::string_view text);

} // namespace korvane
