/*
 * Each check reads the items that have a threshold level, builds the alert text and keeps one
 * balloon in step with it. The balloon is shown when text first appears, updated in place,
 * replaced when the number of violations changes, and hidden when nothing violates. `balloonId_`
 * of -1 means no balloon is open. `afterHide` runs both on the user's close and on the class's own
 * hide, and `suppressed_` decides whether a pause follows.
 */
#include "monitor/ThresholdAlerts.h"

#include "items/MonitoredItems.h"
#include "monitor/TrayPlacement.h"

namespace korvane {

const BalloonLook& ThresholdAlerts::balloonLook() {
    // The function-local static is built once, on the first call.
    static const BalloonLook look{{"Tahoma", 8.25, true}, {"Courier New", 8.25, false}};
    return look;
}

ThresholdAlerts::ThresholdAlerts(BalloonView& view, TrayContext context)
    : balloon_(view), context_(context),
      catalogue_(context.system.mounts, context.settings.store()), extras_(context.system),
      sampler_({nullptr, context.system.memory, context.system.power, context.system.disks,
                context.system.resources, extras_}) {
    balloon_.setBalloonTitle("Computer Threshold Violations");
    // A balloon closed by the user arrives here with `suppressed_` false, so the checks pause.
    balloon_.AfterHide = [this](std::int16_t) { afterHide(); };
}

void ThresholdAlerts::check() {
    MenuEntries& entries = context_.state.entries;
    ThresholdMonitoring& monitoring = context_.state.monitoring;
    // While monitoring is off, the check only stops it and touches no balloon.
    if (!monitoring.on()) {
        monitoring.stop();
        return;
    }
    buildAlertText();
    if (!alertText_.empty()) {
        // The old balloon is hidden under `suppressed_` so that no pause follows. Events are
        // pumped so the hide completes before a new one is shown.
        if (violationCount_ != shownCount_) {
            suppressed_ = true;
            HideBalloon();
            context_.scheduler.doEvents();
            suppressed_ = false;
            shownCount_ = violationCount_;
        }
        // After a replacement, `balloonId_` is -1 here, so a fresh balloon comes up.
        if (balloonId_ == -1)
            showBalloon();
        else if (OpenBalloon* open = balloon_.OpenBalloons(balloonId_))
            open->setBalloonMessage(alertText_);
    } else if (balloonId_ != -1) {
        HideBalloon();
    }
    // Reached on every tick while monitoring is on, whether or not anything violated.
    monitoring.checkAtPace();
    // A balloon of ours may have come up over the monitor window.
    if (entries.checked(MenuEntry::mnuOnTop) && !entries.enabled(MenuEntry::mnuDisplay))
        context_.monitor.setMonitorOnTop(true);
}

void ThresholdAlerts::buildAlertText() {
    alertText_.clear();
    violationCount_ = 0;
    SharedValues& shared = context_.state.shared;
    // Reread on each tick, so the drive items follow what is mounted now.
    catalogue_.readDrives();
    std::vector<CatalogueItem> checked;
    // Only items with a level above 0 are checked. The battery is checked only while the shared
    // values say one is available.
    for (CatalogueItem& item : catalogue_.items({shared.windowsVersionIndex, true, true}))
        if (shared.choices.level(item.id) > 0 &&
            (item.id != ItemId::fixed(kBatteryStatus) || shared.batteryAvailable))
            checked.push_back(std::move(item));
    // Uses whatever CPU sampler the tray state holds at this tick, not one of its own.
    sampler_.setCpu(context_.state.cpu.get());
    const auto readings = sampler_.read(checked);
    for (std::size_t i = 0; i < checked.size(); ++i) {
        const ItemReading& reading = readings[i];
        if (reading.id == ItemId::fixed(kBatteryStatus) && reading.current)
            shared.batteryPercent = static_cast<std::uint8_t>(*reading.percent);
        addIfViolating(checked[i], reading, shared.choices.level(reading.id));
    }
}

// A figure that cannot be read is no violation: comparing any other figure in its
// place would raise a false alert.
void ThresholdAlerts::addIfViolating(const CatalogueItem& item, const ItemReading& reading,
                                     int level) {
    if (!reading.current ||
        !violatesLevel(item.id, *reading.percent, level, context_.state.shared.batteryAvailable))
        return;
    ++violationCount_;
    if (!alertText_.empty())
        alertText_ += kLineBreak;
    alertText_ += alertLine(item.captions.alert, reading.text);
    // Which programs: the busiest under the CPU's line, the largest under memory's.
    const bool cpu = item.id == ItemId::fixed(kCpuActivity);
    // The program list is added only when a `TopProcesses` source exists, and only under the CPU
    // or physical-memory line. An empty list adds nothing.
    if (context_.top && (cpu || item.id == ItemId::fixed(kPhysicalMemory))) {
        if (const std::string line = context_.top->line(cpu ? TopList::Busiest : TopList::Largest);
            !line.empty())
            alertText_.append(kLineBreak).append(line);
    }
}

void ThresholdAlerts::showBalloon() {
    balloon_.setShowCloseButton(true);
    balloon_.setBalloonIcon(0);
    balloon_.setBalloonAlert(true);
    balloon_.setBalloonMessage(alertText_);
    const Rect icon = context_.locator.locateIcon();
    const Point tip = alertTip(context_.screen.areasAround(icon), icon);
    const double twips = context_.screen.twipsPerPixel();
    // The tip is computed in pixels and converted to twips for the balloon.
    balloonId_ =
        balloon_.ShowBalloon2(Balloon::kKeep, Balloon::kKeep, tip.x * twips, tip.y * twips);
}

void ThresholdAlerts::HideBalloon() {
    if (balloonId_ == -1)
        return;
    balloon_.HideBalloon(balloonId_);
    // Does the same bookkeeping as a close by the user, so `balloonId_` is -1 on return and,
    // unless `suppressed_` is set, the checks pause.
    afterHide();
}

void ThresholdAlerts::afterHide() {
    if (!suppressed_) {
        context_.state.monitoring.pauseAfterClose();
    }
    balloonId_ = -1;
}

} // namespace korvane
