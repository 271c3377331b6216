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

// Whether the items this machine lacks (a battery, a temperature sensor) are left out,
// as the popup leaves them, or reported as unread, so that a script or a time series
// finds every item in its place.
enum class AbsentItems { Omitted, Unread };

// `sampler` has a CPU sampler initialized long enough before to measure over a useful
// interval, and has read the network and disks once as long before (else the rates are
// empty).
std::vector<StatusFigure> statusFigures(ItemSampler& sampler, int windowsVersionIndex,
                                        const std::vector<FixedDrive>& drives,
                                        AbsentItems absent = AbsentItems::Omitted);
// One popup line a figure ("CPU activity ....... 12%").
std::vector<std::string> statusLines(const std::vector<StatusFigure>& figures);
// One JSON object: {"time":"2026-12-14T16:40:05Z","processor":"…","items":[{"id":"cpu",
// "item":"CPU activity","percent":12}, ...]}, the time of the report (RFC 3339, UTC), the
// processor as the system tab describes it, each item with its stable id, a figure
// that cannot be read as null, drives with their letter and mount point. Bytes of a
// mount point that are not UTF-8 show as U+FFFD, and its exact bytes follow in hex
// ("mountPointBytes"). Items measured in units add their amount under their unit's
// name: {"item":"Network received","bytesPerSecond":861184,"percent":1}.
// With `top`, "top": {"cpu": [{"name", "percent"}...], "memory": [{"name", "bytes"}...]}.
std::string statusJson(const std::string& time, const std::string& processor,
                       const std::vector<StatusFigure>& figures,
                       const std::optional<TopLists>& top = std::nullopt);

} // namespace korvane
