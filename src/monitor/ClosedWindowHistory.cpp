#include "monitor/ClosedWindowHistory.h"

#include "metrics/BatteryReading.h"
#include "metrics/CpuSamplerFactory.h"

namespace korvane {

ClosedWindowHistory::ClosedWindowHistory(ClosedWindowContext context)
    : context_(context), catalogue_(context.system.mounts, context.settings.store()),
      extras_(context.system), sampler_({nullptr, context.system.memory, context.system.power,
                                         context.system.disks, context.system.resources, extras_}),
      timer_(context.scheduler.createTimer()) {
    timer_->setInterval(kInterval);
    timer_->onTick([this] { sample(); });
}

ClosedWindowHistory::~ClosedWindowHistory() = default;

// The CPU's share at the first tick covers the 10 s since. The drive list is read again
// when filesystems come or go, or at each tick where that cannot be watched.
void ClosedWindowHistory::start() {
    cpu_ = createCpuSampler(context_.system.counters);
    sampler_.setCpu(cpu_.get());
    catalogue_.readDrives();
    mountWatch_ = context_.system.mountChanges.watch([this] { catalogue_.readDrives(); });
    timer_->setEnabled(true);
}

// The figures cover the time since this sampler's last reading, however long the window
// was open meanwhile: a CPU share or a rate over that time, nothing made up.
void ClosedWindowHistory::sample() {
    if (context_.monitor.monitorOpen())
        return;
    const SharedValues& shared = context_.shared;
    if (!shared.choices.anyShown())
        return;
    if (!mountWatch_)
        catalogue_.readDrives();
    const bool batteryNow = readBattery(context_.system.power.read()).present;
    std::vector<CatalogueItem> shown;
    for (CatalogueItem& item : catalogue_.items(
             {shared.windowsVersionIndex, true, context_.system.temperature.present()}))
        if (itemShown(item.id, shared.choices.shown(item.id), batteryNow))
            shown.push_back(std::move(item));
    if (shown.empty())
        return;
    const std::vector<ItemReading> readings = sampler_.read(shown);
    for (const ItemReading& reading : readings)
        if (reading.current)
            context_.histories.add(reading.id, *reading.percent,
                                   static_cast<float>(reading.amount.value_or(*reading.percent)));
}

} // namespace korvane
