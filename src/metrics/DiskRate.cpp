/*
 * Each sample reads the disk counters, keeps the new reading as previous_ and turns the byte
 * differences against the reading before it into per-second rates. Each rate is also given as a
 * share of the highest rate so far. A failed read clears previous_, so two good reads in a row are
 * needed before a rate comes back. The highest rates only grow over the sampler's life.
 */
#include "metrics/DiskRate.h"

#include "metrics/CounterRate.h"

#include <algorithm>
#include <utility>

namespace korvane {

DiskRate::DiskRate(DiskCounters& counters) : counters_(counters) {}

std::optional<DiskRates> DiskRate::sample() {
    auto current = counters_.read();
    if (!current) {
        previous_.reset();
        return std::nullopt;
    }
    // The swap happens before the time check, so a reading whose clock did not move forward still
    // becomes the base for the next sample.
    const auto previous = std::exchange(previous_, std::move(current));
    const DiskSample& latest = *previous_;
    if (!previous || latest.monotonicNanoseconds <= previous->monotonicNanoseconds)
        return std::nullopt;
    // A disk that came or went since counts from the reading that has it twice.
    double read = 0, written = 0;
    for (const DiskTotals& now : latest.disks) {
        const auto before =
            std::find_if(previous->disks.begin(), previous->disks.end(),
                         [&](const DiskTotals& disk) { return disk.name == now.name; });
        if (before == previous->disks.end())
            continue;
        read += static_cast<double>(counterDelta(before->readBytes, now.readBytes));
        written += static_cast<double>(counterDelta(before->writtenBytes, now.writtenBytes));
    }
    const double seconds =
        static_cast<double>(latest.monotonicNanoseconds - previous->monotonicNanoseconds) / 1e9;
    DiskRates rates;
    rates.readPerSecond = read / seconds;
    rates.writtenPerSecond = written / seconds;
    highestRead_ = std::max(highestRead_, rates.readPerSecond);
    highestWritten_ = std::max(highestWritten_, rates.writtenPerSecond);
    // While no bytes have moved yet the highest rate is 0, and shareOf gives 0.
    rates.readPercent = shareOf(rates.readPerSecond, highestRead_);
    rates.writtenPercent = shareOf(rates.writtenPerSecond, highestWritten_);
    rates.disks = latest.disks;
    return rates;
}

} // namespace korvane
