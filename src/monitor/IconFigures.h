#pragma once
// The CPU's and the memory's bars in the tray icon while the option asks for them, read
// at the monitor window's pace: through the program's CPU sampler, which the threshold
// check shares, or from the items' history while the open monitor window reads them
// itself. The icon is drawn again only when a bar moves by a device pixel, and nothing is
// read while the option is off.

#include "items/ItemCatalogue.h"
#include "items/ItemSampler.h"
#include "metrics/ExtraReadings.h"
#include "metrics/SystemReadings.h"
#include "monitor/IconBars.h"
#include "monitor/IconFiguresView.h"
#include "platform/Scheduler.h"
#include "state/ItemHistories.h"
#include "state/MonitorWindowHandle.h"
#include "state/TrayState.h"

#include <array>
#include <memory>
#include <optional>

namespace korvane {

struct IconFiguresContext {
    Scheduler& scheduler;
    TrayState& state; // its CPU sampler
    SystemReadings& system;
    MonitorWindowHandle& monitor;
    const ItemHistories& histories;
};

class IconFigures {
public:
    static constexpr int kInterval = 900; // ms, the monitor window's refresh

    IconFigures(IconFiguresContext context, IconFiguresView& view);

    // On: the figures are read and drawn at once, then at each tick. Off: the timer
    // stops and the program's own icon comes back.
    void switchTo(bool on);
    bool on() const { return timer_->enabled(); }
    const Timer& timer() const { return *timer_; }

private:
    void refresh();
    // The open monitor window's figure of the item, when it read one within a tick.
    std::optional<std::int16_t> windowFigure(ItemId id) const;

    IconFiguresContext context_;
    IconFiguresView& view_;
    const std::array<CatalogueItem, 2> items_; // the CPU's, the memory's
    ExtraReadings extras_;
    ItemSampler sampler_;
    std::unique_ptr<Timer> timer_;
    IconFigureValues figures_;
    IconRedraw redraw_;
};

} // namespace korvane
