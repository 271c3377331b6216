/*
 * Turns catalogue items into readings once per refresh. read first works out which shared sources
 * the items need, and it reads memory and power and refreshes the extra readings only for those.
 * It then measures each item and falls back to the last good reading kept per ItemId. fixedFigure
 * answers from the memory and battery values that read stored, so it depends on read running
 * first.
 */
#include "items/ItemSampler.h"

#include <algorithm>
#include <cmath>

namespace korvane {

ItemSampler::ItemSampler(ItemSources sources, FirstRateRead first)
    : sources_(sources), first_(first) {}

// Reads the power source on every call.
ItemPresence ItemSampler::presence(int windowsVersionIndex) {
    return {windowsVersionIndex, readBattery(sources_.power.read()).present,
            sources_.extras.temperatureSensorPresent()};
}

std::vector<ItemReading> ItemSampler::read(std::span<const CatalogueItem> items) {
    // True when any item has this kind and one of these ordinals.
    const auto needs = [&](ItemKind kind, std::initializer_list<int> ordinals) {
        return std::any_of(items.begin(), items.end(), [&](const CatalogueItem& item) {
            return item.id.kind == kind &&
                   std::find(ordinals.begin(), ordinals.end(), item.id.ordinal) != ordinals.end();
        });
    };
    // Reset to empty when no memory item is asked for, so old memory figures are not reused.
    memory_ = needs(ItemKind::Fixed, {kPhysicalMemory, kVirtualMemory}) ? sources_.memory.read()
                                                                        : std::nullopt;
    // When no battery item is asked for, battery_ keeps the value from the last read that needed
    // it.
    if (needs(ItemKind::Fixed, {kBatteryStatus}))
        battery_ = readBattery(sources_.power.read());
    ExtraReadings& extras = sources_.extras;
    // With FirstRateRead::Skipped the counters are read only once the extras report themselves
    // primed.
    const bool network = needs(ItemKind::Further, {kNetworkReceived, kNetworkSent}) &&
                         (first_ == FirstRateRead::Made || extras.networkPrimed());
    // Like a network rate, a disk rate needs a reading before it.
    const bool disks = needs(ItemKind::Further, {kDiskRead, kDiskWritten}) &&
                       (first_ == FirstRateRead::Made || extras.disksPrimed());
    extras.refresh({network, disks, needs(ItemKind::Further, {kCpuTemperature})});

    std::vector<ItemReading> readings;
    for (const CatalogueItem& item : items) {
        ItemReading reading = measure(item);
        // A fallback copies the kept figures and text but stays marked as not current.
        if (reading.current)
            lastGood_[item.id] = reading;
        else if (const auto kept = lastGood_.find(item.id); kept != lastGood_.end())
            reading = {item.id, kept->second.percent, kept->second.amount, kept->second.text,
                       false};
        readings.push_back(std::move(reading));
    }
    return readings;
}

ItemReading ItemSampler::measure(const CatalogueItem& item) {
    ItemReading reading{item.id, std::nullopt, std::nullopt, "n/a", false};
    if (item.id.kind == ItemKind::Further) {
        // The amount is set only when there is a percent. Bytes per second are rounded, so 840.6
        // becomes 841.
        const ExtraFigure figure = sources_.extras.figure(item.id.ordinal);
        reading.percent = figure.percent;
        reading.text = figure.text;
        // Whole bytes; the sensor's fractions of a degree as they come.
        if (figure.percent)
            reading.amount =
                item.unit == ItemUnit::Celsius ? figure.value : std::round(figure.value);
    } else {
        // The C: drive and the other fixed items come from fixedFigure; further drives use their
        // own mount point.
        reading.percent = item.id.kind == ItemKind::Drive
                              ? driveUsage(sources_.disks, item.mountPoint)
                              : fixedFigure(item.id.ordinal);
        reading.text = valueText(reading.percent);
    }
    // Current exactly when a percent was read, for every kind of item.
    reading.current = reading.percent.has_value();
    return reading;
}

// Follows fixedItemFigure case for case but uses the memory and battery values read this refresh;
// the memory items give no figure when memory_ is empty.
Figure ItemSampler::fixedFigure(int index) {
    switch (index) {
    case kCpuActivity:
        if (!sources_.cpu)
            return std::nullopt;
        return static_cast<std::int16_t>(std::max(0, sources_.cpu->Query()));
    case kPhysicalMemory:
        return memory_ ? Figure(static_cast<std::int16_t>(memory_->memoryLoad)) : std::nullopt;
    case kVirtualMemory:
        return memory_ ? virtualMemoryUsage(*memory_) : std::nullopt;
    case kBatteryStatus:
        return battery_.percent;
    case kCDrive:
        return driveUsage(sources_.disks, "/");
    default: {
        const auto level =
            sources_.resources.level(static_cast<ResourceHeap>(index - kSystemResources));
        return level ? Figure(static_cast<std::int16_t>(*level)) : std::nullopt;
    }
    }
}

} // namespace korvane
