/*
 * Chooses which answers agree and what offset they give. selectSources keeps the usable
 * candidates, orders them by offset, and tests each candidate's lower end as a meeting point. It
 * then keeps the largest distinct groups of intervals that contain such a point. A single largest
 * group that is a strict majority and at least minimumAgreeing strong yields the median offset;
 * rootDistance gives each interval's half-width.
 */
#include "timesync/SourceSelection.h"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

bool usable(const SelectionCandidate& candidate) {
    return candidate.leapIndicator != 3 && candidate.stratum > 0 && candidate.stratum < 16;
}

double low(const SelectionCandidate& candidate) {
    return candidate.offsetSeconds - candidate.distanceSeconds;
}
double high(const SelectionCandidate& candidate) {
    return candidate.offsetSeconds + candidate.distanceSeconds;
}

} // namespace

// Example: a 40 ms round trip adds 0.02 s, a 0.01 s root delay adds 0.005 s, and with 0.002 s
// dispersion and 0.001 s for the clock the distance is 0.028 s.
double rootDistance(const ReplyMeasurement& reply) {
    return std::fabs(reply.roundTripMs) / 2000 + reply.rootDelaySeconds / 2 +
           reply.rootDispersionSeconds + kClockReadingSeconds;
}

SelectionCandidate selectionCandidate(const ReplyMeasurement& reply) {
    return {reply.offsetSeconds, rootDistance(reply), reply.stratum, reply.leapIndicator};
}

SourceSelection selectSources(std::span<const SelectionCandidate> candidates,
                              std::size_t minimumAgreeing) {
    SourceSelection selection;
    std::vector<std::size_t> usables;
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (usable(candidates[i]))
            usables.push_back(i);
    // Stable ordering by offset keeps every group, which is built in this order, sorted by offset,
    // as the median and spread below require.
    std::ranges::stable_sort(usables, {},
                             [&](std::size_t i) { return candidates[i].offsetSeconds; });
    selection.usable = usables.size();
    // Even with minimumAgreeing 0, at least one usable answer is needed.
    if (usables.size() < std::max<std::size_t>(minimumAgreeing, 1))
        return selection;

    // Intervals on a line share a point when they all hold the highest of their lower
    // ends, so the lower ends are the only points to try.
    std::vector<std::vector<std::size_t>> largest;
    for (const std::size_t at : usables) {
        const double point = low(candidates[at]);
        std::vector<std::size_t> group;
        for (const std::size_t i : usables)
            if (low(candidates[i]) <= point && point <= high(candidates[i]))
                group.push_back(i);
        if (!largest.empty() && group.size() < largest.front().size())
            continue;
        if (!largest.empty() && group.size() > largest.front().size())
            largest.clear();
        // The same group reached from different lower ends is stored once, so only truly different
        // groups count as a tie.
        if (std::ranges::find(largest, group) == largest.end())
            largest.push_back(std::move(group));
    }
    // Two different groups of the same size would each claim the time.
    const std::vector<std::size_t>& group = largest.front();
    // The group must be more than half of the usable answers: 3 of 5 passes (6 > 5), while 2 of 4
    // fails (4 <= 4).
    if (largest.size() > 1 || group.size() * 2 <= usables.size() ||
        group.size() < minimumAgreeing) {
        selection.verdict = SourceSelection::Verdict::NoMajority;
        return selection;
    }
    selection.verdict = SourceSelection::Verdict::Agreed;
    selection.agreeing = group;
    for (const std::size_t i : usables)
        if (std::ranges::find(group, i) == group.end())
            selection.disagreeing.push_back(i);
    // For 4 members, middle is 2, and the offset is the mean of positions 1 and 2; for 3 members
    // it is position 1.
    const std::size_t middle = group.size() / 2;
    const double upper = candidates[group[middle]].offsetSeconds;
    selection.offsetSeconds =
        group.size() % 2 ? upper : (candidates[group[middle - 1]].offsetSeconds + upper) / 2;
    selection.spreadSeconds =
        candidates[group.back()].offsetSeconds - candidates[group.front()].offsetSeconds;
    return selection;
}

} // namespace korvane
