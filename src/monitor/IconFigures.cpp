/*
 * Keeps the tray icon's CPU and memory bars current on a 900 ms timer while the option is on. Each
 * refresh first takes any figure the open monitor window stored in the histories within the last
 * tick. It then reads only the items still missing through its own sampler, which uses the tray
 * state's CPU sampler. The icon is drawn again only when the bars' pixel heights change.
 */
#include "monitor/IconFigures.h"

#include <span>

namespace korvane {

IconFigures::IconFigures(IconFiguresContext context, IconFiguresView& view)
    : context_(context), view_(view), items_{describeItem(ItemId::fixed(kCpuActivity)),
                                             describeItem(ItemId::fixed(kPhysicalMemory))},
      extras_(context.system), sampler_({nullptr, context.system.memory, context.system.power,
                                         context.system.disks, context.system.resources, extras_}),
      timer_(context.scheduler.createTimer()) {
    timer_->setInterval(kInterval);
    timer_->onTick([this] { refresh(); });
}

void IconFigures::switchTo(bool on) {
    if (on == this->on())
        return;
    timer_->setEnabled(on);
    if (on) {
        refresh();
        return;
    }
    // Forgetting the drawn heights makes the next switch-on draw the icon even if its heights
    // match the last ones shown.
    redraw_.forget();
    view_.showProgramIcon();
}

// A figure that cannot be read now keeps its bar where it was.
void IconFigures::refresh() {
    const std::optional<std::int16_t> cpu = windowFigure(items_[0].id);
    const std::optional<std::int16_t> memory = windowFigure(items_[1].id);
    figures_.cpu = cpu.value_or(figures_.cpu);
    figures_.memory = memory.value_or(figures_.memory);
    // The items the window has not read, which stand together in `items_`.
    const std::span<const CatalogueItem> unread =
        std::span(items_).subspan(cpu ? 1 : 0, (cpu ? 0 : 1) + (memory ? 0 : 1));
    // For example, a fresh CPU figure with no memory figure gives offset 1 and count 1, so only
    // memory is sampled; with both fresh the span is empty and nothing is read.
    if (!unread.empty()) {
        // The sampler was built without a CPU sampler, so it is given the tray state's current one
        // before each read.
        sampler_.setCpu(context_.state.cpu.get());
        for (const ItemReading& reading : sampler_.read(unread))
            if (reading.current)
                (reading.id == items_[0].id ? figures_.cpu : figures_.memory) = *reading.percent;
    }
    if (redraw_.needed(barHeights(figures_, view_.iconPixels())))
        view_.showIconFigures(figures_);
}

std::optional<std::int16_t> IconFigures::windowFigure(ItemId id) const {
    if (!context_.monitor.monitorOpen())
        return std::nullopt;
    const ItemHistories& histories = context_.histories;
    const std::vector<HistoryPoint> newest = histories.newest(id, 1);
    // A newest point older than one interval means the window skipped this item this tick.
    if (newest.empty() || newest.back().atMs < histories.nowMs() - kInterval)
        return std::nullopt;
    return newest.back().percent;
}

} // namespace korvane
