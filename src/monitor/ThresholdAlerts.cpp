#include "monitor/ThresholdAlerts.h"

#include "items/ItemFigures.h"
#include "items/MonitoredItems.h"
#include "metrics/FixedDrives.h"
#include "monitor/TrayPlacement.h"

namespace korvane {

const BalloonLook& ThresholdAlerts::balloonLook() {
    static const BalloonLook look{{"Tahoma", 8.25, true}, {"Courier New", 8.25, false}};
    return look;
}

ThresholdAlerts::ThresholdAlerts(BalloonView& view, TrayContext context)
    : balloon_(view), context_(context),
      extras_(context.system.network, context.system.temperature) {
    balloon_.setBalloonTitle("Computer Threshold Violations");
    balloon_.AfterHide = [this](std::int16_t) { afterHide(); };
}

void ThresholdAlerts::check() {
    MenuEntries& entries = context_.state.entries;
    ThresholdMonitoring& monitoring = context_.state.monitoring;
    if (!monitoring.on()) {
        monitoring.stop();
        return;
    }
    buildAlertText();
    if (!alertText_.empty()) {
        if (violationCount_ != shownCount_) {
            suppressed_ = true;
            HideBalloon();
            context_.scheduler.doEvents();
            suppressed_ = false;
            shownCount_ = violationCount_;
        }
        if (balloonId_ == -1)
            showBalloon();
        else if (OpenBalloon* open = balloon_.OpenBalloons(balloonId_))
            open->setBalloonMessage(alertText_);
    } else if (balloonId_ != -1) {
        HideBalloon();
    }
    monitoring.checkAtPace();
    // A balloon of ours may have come up over the monitor window.
    if (entries.checked(MenuEntry::mnuOnTop) && !entries.enabled(MenuEntry::mnuDisplay))
        context_.monitor.setMonitorOnTop(true);
}

void ThresholdAlerts::buildAlertText() {
    alertText_.clear();
    violationCount_ = 0;
    SystemReadings& system = context_.system;
    SharedValues& shared = context_.state.shared;
    refreshSnapshot(snapshot_, system.memory, system.power);
    const FigureSources sources{context_.state.cpu.get(), snapshot_, system.disks,
                                system.resources};
    const auto items = fixedItems();
    for (int index = 0; index < static_cast<int>(items.size()); ++index) {
        const int level = shared.levels[index];
        if (level <= 0 || (index == kBatteryStatus && !shared.batteryAvailable))
            continue;
        const Figure figure = fixedItemFigure(index, sources);
        if (index == kBatteryStatus && figure)
            shared.batteryPercent = static_cast<std::uint8_t>(*figure);
        addIfViolating(index, items[index].captions.alert, figure, level);
    }
    const auto drives = listFixedDrives(system.mounts, context_.settings.store());
    for (const FixedDrive& drive : drives.value_or(std::vector<FixedDrive>{})) {
        const int slot = drive.letter - 'D';
        if (slot < 0 || slot >= static_cast<int>(shared.driveLevels.size()))
            continue;
        const int level = shared.driveLevels[slot];
        if (level < 1)
            continue;
        addIfViolating(kFirstFurtherDrive, driveCaptions(drive.letter).alert,
                       driveUsage(system.disks, drive.mountPoint), level);
    }
    const auto& levels = shared.extraLevels;
    extras_.refresh(levels[kNetworkReceived] > 0 || levels[kNetworkSent] > 0,
                    levels[kCpuTemperature] > 0);
    for (int extra = 0; extra < kExtraItemCount; ++extra) {
        if (levels[extra] <= 0)
            continue;
        const ExtraFigure figure = extras_.figure(extra);
        addIfViolating(kFirstExtraItem + extra, extraItems()[extra].captions.alert, figure.percent,
                       levels[extra], figure.text);
    }
}

// A figure that cannot be read is no violation: comparing any other figure in its
// place would raise a false alert.
void ThresholdAlerts::addIfViolating(int index, std::string_view caption, Figure figure, int level,
                                     const std::string& text) {
    if (!figure || !violatesLevel(index, *figure, level, context_.state.shared.batteryAvailable))
        return;
    ++violationCount_;
    if (!alertText_.empty())
        alertText_ += kLineBreak;
    alertText_ += alertLine(caption, text.empty() ? valueText(figure) : text);
}

void ThresholdAlerts::showBalloon() {
    balloon_.setShowCloseButton(true);
    balloon_.setBalloonIcon(0);
    balloon_.setBalloonAlert(true);
    balloon_.setBalloonMessage(alertText_);
    const Rect icon = context_.locator.locateIcon();
    const Point tip = alertTip(context_.screen.areasAround(icon), icon);
    const double twips = context_.screen.twipsPerPixel();
    balloonId_ =
        balloon_.ShowBalloon2(Balloon::kKeep, Balloon::kKeep, tip.x * twips, tip.y * twips);
}

void ThresholdAlerts::HideBalloon() {
    if (balloonId_ == -1)
        return;
    balloon_.HideBalloon(balloonId_);
    afterHide();
}

void ThresholdAlerts::afterHide() {
    if (!suppressed_) {
        context_.state.monitoring.pauseAfterClose();
    }
    balloonId_ = -1;
}

} // namespace korvane
