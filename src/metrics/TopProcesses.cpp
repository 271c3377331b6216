/*
 * Ranks processes for the two top lists and turns a list into one line of text. read takes a new
 * process table reading at most once per interval, keeps it as the base for the next CPU shares
 * and caches the lists it builds. line goes through read, so asking for a line can itself take a
 * new reading.
 */
#include "metrics/TopProcesses.h"

#include "metrics/ItemUnits.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace korvane {

namespace {
// The `count` largest figures, largest first; equal figures by name.
std::vector<ProcessFigure> largestOf(std::vector<ProcessFigure> figures, std::size_t count) {
    const auto before = [](const ProcessFigure& a, const ProcessFigure& b) {
        // Larger amounts come first; equal amounts are ordered by name, so equal figures keep the
        // same order from one reading to the next.
        return a.amount != b.amount ? a.amount > b.amount : a.name < b.name;
    };
    // A count larger than the list keeps the whole list, sorted.
    const std::size_t kept = std::min(count, figures.size());
    std::partial_sort(figures.begin(), figures.begin() + static_cast<std::ptrdiff_t>(kept),
                      figures.end(), before);
    figures.resize(kept);
    return figures;
}

// Each process's share of the CPUs' time between two readings. A process is the same one
// when its id and name are; one that started since has no share yet.
std::vector<ProcessFigure> shares(const ProcessUsages& before, const ProcessUsages& now) {
    // A total that did not advance leaves nothing to divide by, so no process gets a share.
    if (now.totalTicks <= before.totalTicks)
        return {};
    std::unordered_map<std::int32_t, const ProcessUsage*> earlier;
    for (const ProcessUsage& process : before.processes)
        earlier.emplace(process.pid, &process);
    // Example: the total went from 1000 to 1200 ticks and a process from 300 to 350, so its share
    // is 50 / 200 * 100 = 25 %.
    const double elapsed = static_cast<double>(now.totalTicks - before.totalTicks);
    std::vector<ProcessFigure> figures;
    for (const ProcessUsage& process : now.processes) {
        const auto found = earlier.find(process.pid);
        // A process whose counter went down gives no share, and one that used no ticks is left out
        // below.
        if (found == earlier.end() || found->second->name != process.name ||
            process.cpuTicks < found->second->cpuTicks)
            continue;
        const double used = static_cast<double>(process.cpuTicks - found->second->cpuTicks);
        if (used > 0)
            figures.push_back({process.name, used / elapsed * 100});
    }
    return figures;
}

std::string joined(std::string_view heading, const std::vector<ProcessFigure>& figures,
                   std::string (*amountText)(double)) {
    if (figures.empty())
        return {};
    std::string line(heading);
    for (std::size_t i = 0; i < figures.size(); ++i)
        line.append(i == 0 ? " " : ", ")
            .append(figures[i].name)
            .append(" ")
            .append(amountText(figures[i].amount));
    return line;
}

std::string percentText(double percent) {
    // Rounded to a whole per cent: 42.6 gives "43 %".
    return std::to_string(std::lround(percent)) + " %";
}

std::string bytesText(double bytes) {
    return byteText(static_cast<std::uint64_t>(bytes));
}
} // namespace

TopProcesses::TopProcesses(ProcessTable& table, const Clock& clock, std::size_t count,
                           std::int64_t leastIntervalMs)
    : table_(table), clock_(clock), count_(count), leastInterval_(leastIntervalMs * 1'000'000) {}

const std::optional<TopLists>& TopProcesses::read() {
    const std::int64_t now = clock_.monotonicNanoseconds();
    if (readAt_ && now - *readAt_ < leastInterval_)
        return lists_;
    // The time is taken before the table is read, so a failed read also waits out the interval
    // before the next try.
    readAt_ = now;
    std::optional<ProcessUsages> usages = table_.usages();
    if (!usages) {
        // Dropping the base as well means the next successful reading gives an empty CPU list
        // again.
        lists_.reset();
        last_.reset();
        return lists_;
    }
    TopLists lists;
    if (last_)
        lists.cpu = largestOf(shares(*last_, *usages), count_);
    std::vector<ProcessFigure> memory;
    memory.reserve(usages->processes.size());
    // Processes with no resident memory stay out of the memory list.
    for (const ProcessUsage& process : usages->processes)
        if (process.residentBytes > 0)
            memory.push_back({process.name, static_cast<double>(process.residentBytes)});
    lists.memory = largestOf(std::move(memory), count_);
    // This reading becomes the base for the next CPU shares.
    last_ = std::move(usages);
    lists_ = std::move(lists);
    return lists_;
}

std::string TopProcesses::line(TopList list) {
    const std::optional<TopLists>& lists = read();
    if (!lists)
        return {};
    return list == TopList::Busiest ? mostActiveLine(lists->cpu) : largestLine(lists->memory);
}

std::string mostActiveLine(const std::vector<ProcessFigure>& busiest) {
    return joined("Most active:", busiest, percentText);
}

std::string largestLine(const std::vector<ProcessFigure>& largest) {
    return joined("Largest:", largest, bytesText);
}

} // namespace korvane
