#pragma once
// The figure of every item that exists on this machine, in index order: for scripts,
// status bars and quick checks from the command line, as popup lines or as JSON.

#include "items/FixedDrives.h"
#include "items/ItemCatalogue.h"
#include "items/ItemSampler.h"
#include "metrics/TopProcesses.h"

#include <string>
#include <vector>

namespace korvane {

struct StatusFigure {
    CatalogueItem item;
    std::string popupCaption; // as it stands now: the battery's follows its charge state
    ItemReading reading;
};

// `sampler` has a CPU sampler initialized long enough before to measure over a useful
// interval, and has read the network once as long before (else the rates are empty).
std::vector<StatusFigure> statusFigures(ItemSampler& sampler, int windowsVersionIndex,
                                        const std::vector<FixedDrive>& drives);
// One popup line a figure ("CPU activity ....... 12%").
std::vector<std::string> statusLines(const std::vector<StatusFigure>& figures);
// One JSON object: {"processor":"…","items":[{"item":"CPU activity","percent":12}, ...]},
// the processor as the system tab describes it, a figure
// that cannot be read as null, drives with their letter and mount point. Bytes of a
// mount point that are not UTF-8 show as U+FFFD, and its exact bytes follow in hex
// ("mountPointBytes"). Items measured in units add their amount under their unit's
// name: {"item":"Network received","bytesPerSecond":861184,"percent":1}.
// With `top`, "top": {"cpu": [{"name", "percent"}...], "memory": [{"name", "bytes"}...]}.
std::string statusJson(const std::string& processor, const std::vector<StatusFigure>& figures,
                       const std::optional<TopLists>& top = std::nullopt);

} // namespace korvane
