#pragma once
// Which programs use the computer: the busiest by their share of all CPUs since the last
// reading, and the largest by resident memory. The process table is read only when asked,
// at most once a second; a share needs two readings, so the first gives no CPU list.

#include "platform/Clock.h"
#include "platform/ProcessTable.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

struct ProcessFigure {
    std::string name;
    double amount = 0; // per cent of all CPUs, or bytes

    bool operator==(const ProcessFigure&) const = default;
};

enum class TopList { Busiest, Largest };

struct TopLists {
    std::vector<ProcessFigure> cpu;    // the busiest first; empty after a first reading
    std::vector<ProcessFigure> memory; // the largest first
};

class TopProcesses {
public:
    // `leastIntervalMs` between readings: a window asks often, a console command reads
    // exactly twice around its sample.
    TopProcesses(ProcessTable& table, const Clock& clock, std::size_t count = 3,
                 std::int64_t leastIntervalMs = 1000);

    // The lists, from a new reading when the last one is old enough; empty when the table
    // cannot be read.
    const std::optional<TopLists>& read();
    // The list read now as one line ("Most active: …", "Largest: …"); empty without one.
    std::string line(TopList list);

private:
    ProcessTable& table_;
    const Clock& clock_;
    std::size_t count_;
    std::int64_t leastInterval_;         // ns
    std::optional<std::int64_t> readAt_; // monotonic nanoseconds
    std::optional<ProcessUsages> last_;
    std::optional<TopLists> lists_;
};

// "Most active: firefox 43 %, code 12 %, Xorg 5 %"; empty for an empty list.
std::string mostActiveLine(const std::vector<ProcessFigure>& busiest);
// "Largest: firefox 2.1 GB, code 900 MB, Xorg 120 MB"; empty for an empty list.
std::string largestLine(const std::vector<ProcessFigure>& largest);

} // namespace korvane
