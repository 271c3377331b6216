#pragma once
// Reads a list of items once per refresh. A figure that cannot be read now leaves the
// last good one in its reading, marked as not current; an item never read shows "n/a".

#include "items/ItemCatalogue.h"
#include "metrics/CpuSampler.h"
#include "metrics/ExtraReadings.h"
#include "platform/DiskSpace.h"
#include "platform/MemoryStatus.h"
#include "platform/PowerStatus.h"
#include "platform/ResourceMeter.h"

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace korvane {

struct ItemReading {
    ItemId id;
    Figure percent;               // the bar
    std::optional<double> amount; // in the item's unit, for items measured in one
    std::string text;             // "12%", "840 KB/s"; "n/a" before any good figure
    bool current = false;         // read now; else the last good figures, if any
};

struct ItemSources {
    CpuSampler* cpu; // null when the owner has none
    MemoryStatusSource& memory;
    PowerStatusSource& power;
    DiskSpace& disks;
    ResourceMeter& resources;
    ExtraReadings& extras; // each owner keeps its own: a rate needs the reading before
};

// Whether a first reading of the network or disk counters, which gives no rate yet, is
// made: a window's first refresh starts its rates, a quick report from the console reads
// no counters.
enum class FirstRateRead { Made, Skipped };

class ItemSampler {
public:
    explicit ItemSampler(ItemSources sources, FirstRateRead first = FirstRateRead::Made);

    void setCpu(CpuSampler* cpu) { sources_.cpu = cpu; }
    // Reads only what the items need: memory, power, network and sensor when asked for.
    std::vector<ItemReading> read(std::span<const CatalogueItem> items);
    // The battery as the last read that needed it found it.
    const BatteryReading& battery() const { return battery_; }
    ItemPresence presence(int windowsVersionIndex);

private:
    ItemReading measure(const CatalogueItem& item);
    Figure fixedFigure(int index);

    ItemSources sources_;
    FirstRateRead first_;
    std::optional<MemoryStatus> memory_;
    BatteryReading battery_;
    std::map<ItemId, ItemReading> lastGood_;
};

} // namespace korvane
