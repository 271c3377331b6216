#pragma once
// Which of several time sources to believe, as time daemons choose (RFC 5905's
// selection after Marzullo): each answer's true time lies within its correctness
// interval, offset ± root distance; the largest group of sources whose intervals share
// a point agrees, and only a strict majority of the sources that answered, of at least
// a given size, may set the clock. Plain input to outcome, without I/O.

#include "timesync/SyncOutcome.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace korvane {

// Allowance for reading the computer's own clock, added to every interval.
inline constexpr double kClockReadingSeconds = 0.001;

// One answer as the selection sees it.
struct SelectionCandidate {
    double offsetSeconds = 0;
    double distanceSeconds = 0; // half the interval's width
    int stratum = 1;
    int leapIndicator = 0;
};

// delta / 2 + root delay / 2 + root dispersion + the clock's reading; a negative round
// trip (a server whose stamps disagree) widens the interval as much as a positive one.
double rootDistance(const ReplyMeasurement& reply);
SelectionCandidate selectionCandidate(const ReplyMeasurement& reply);

struct SourceSelection {
    enum class Verdict {
        Agreed,
        TooFewAnswers, // fewer usable answers than the group must have
        NoMajority,    // no group of that size that is a strict majority, or two of them
    };
    Verdict verdict = Verdict::TooFewAnswers;
    std::size_t usable = 0;               // answers that may take part
    std::vector<std::size_t> agreeing;    // candidates' positions, by offset
    std::vector<std::size_t> disagreeing; // usable answers outside the group, by offset
    double offsetSeconds = 0;             // the group's median (even: the mean of the middle two)
    double spreadSeconds = 0;             // the group's largest offset minus its smallest
};

// Answers with leap indicator 3, stratum 0 or a stratum of 16 or more take no part.
SourceSelection selectSources(std::span<const SelectionCandidate> candidates,
                              std::size_t minimumAgreeing = 2);

} // namespace korvane
