#pragma once
// One transition of a time zone: the moment standard time or daylight time begins.
// Floating (Year 0): the Week-th (5 = last) DayOfWeek of Month at a time of day,
// every year. Absolute: one fixed date and time.

#include "core/DateValue.h"
#include "platform/Clock.h"

#include <cstdint>
#include <locale>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// A rule that cannot give a transition instant (weekday outside 0-6, a date out of
// range) or a text field that is no number.
class ZoneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ZoneRule {
public:
    explicit ZoneRule(const Clock& clock) : clock_(&clock) {}

    std::int32_t Year = 0;
    std::int32_t Month = 0;
    std::int32_t Day = 0;
    std::int32_t Week = 0;
    std::int32_t DayOfWeek = 0;
    std::int32_t Hour = 0;
    std::int32_t Minute = 0;
    std::int32_t Second = 0;

    // Takes a transition date as the platform gives it; wDay is both the day of an
    // absolute date and the occurrence number of a floating one.
    DateValue Begin(std::int16_t wYear, std::int16_t wMonth, std::int16_t wDay,
                    std::int16_t wDayOfWeek, std::int16_t wHour, std::int16_t wMinute,
                    std::int16_t wSecond);

    // The transition instant in `effectiveYear` (0: the current year). An absolute
    // rule uses its own year for a non-zero `effectiveYear` and stores the result.
    DateValue EffectiveDate(std::int32_t effectiveYear);
    // Makes the rule absolute at `when`.
    void SetEffectiveDate(DateValue when);
    DateValue storedEffectiveDate() const { return effectiveDate_; }

    // "Second Sunday of March at 2:00:00 AM"; names and time format of `userLocale`
    // when given, else English. An absolute rule gives its date; an unset or broken
    // rule gives "".
    std::string Display(const std::locale* userLocale = nullptr);

    // Formats: 0 and above 3 tab-separated, 1 ",", 2 ";", 3 no separator.
    std::string Serialize(std::int32_t serialFormat) const;
    // Ignores empty, short or unmarked text; throws ZoneError on a field that is no number.
    void deserialize(std::int32_t serialFormat, std::string_view text);

private:
    int currentYear() const;

    const Clock* clock_;
    DateValue effectiveDate_ = 0;
};

// The separator of a serial format: tab for 0 and above 3, "," for 1, and for 2 the
// given one (";" for rules, tab for zones); nothing for 3.
std::string serialSeparator(std::int32_t serialFormat, std::string_view formatTwo);
// A text field read as a 32-bit integer; throws ZoneError when it is no number.
std::int32_t zoneInteger(const std::string& text);
// Splits at `separator`; an empty separator gives the whole text as one field.
std::vector<std::string> splitFields(std::string_view text, std::string_view separator);

} // namespace korvane
