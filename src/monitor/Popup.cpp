#include "monitor/Popup.h"

#include "items/ItemFigures.h"
#include "items/MonitoredItems.h"
#include "metrics/BatteryReading.h"
#include "metrics/CpuSamplerFactory.h"
#include "monitor/TrayPlacement.h"

#include <cmath>

namespace korvane {

namespace {
int pixels(double twips, double twipsPerPixel) {
    return static_cast<int>(std::lround(twips / twipsPerPixel));
}
} // namespace

Popup::Popup(PopupView& view, TrayContext context)
    : view_(view), context_(context), timer3_(context.scheduler.createTimer()),
      timer4_(context.scheduler.createTimer()),
      extras_(context.system.network, context.system.temperature) {
    timer3_->setInterval(kTextInterval);
    timer4_->setInterval(kCloseInterval);
    timer3_->onTick([this] { refreshText(); });
    timer4_->onTick([this] { closeCheck(); });
}

Popup::~Popup() = default;

void Popup::load() {
    cpu_ = createCpuSampler(context_.system.counters);
    drives_ = listFixedDrives(context_.system.mounts, context_.settings.store())
                  .value_or(std::vector<FixedDrive>{});
    figures_.assign(kFirstFurtherDrive + drives_.size(), std::nullopt);
    timer3_->setEnabled(true);
}

void Popup::show() {
    if (visible_) {
        view_.hidePanel();
        context_.scheduler.doEvents();
    }
    view_.setText(buildText());
    AdjustSize();
    place();
    view_.showWithoutActivating();
    context_.scheduler.doEvents();
    visible_ = true;
    timer4_->setEnabled(true);
}

std::string Popup::buildText() {
    SystemReadings& system = context_.system;
    const SharedValues& shared = context_.state.shared;
    refreshSnapshot(snapshot_, system.memory, system.power);
    const BatteryReading battery = readBattery(snapshot_.power);
    const FigureSources sources{cpu_.get(), snapshot_, system.disks, system.resources};
    std::string text;
    const auto items = fixedItems();
    for (int index = 0; index < static_cast<int>(items.size()); ++index) {
        if (!itemShown(index, shared.showFlags[index], battery.present))
            continue;
        const ItemCaptions captions =
            index == kBatteryStatus ? batteryCaptions(battery.state) : items[index].captions;
        addLine(text, static_cast<std::size_t>(index), captions.popup,
                fixedItemFigure(index, sources));
    }
    for (std::size_t i = 0; i < drives_.size(); ++i) {
        const int slot = drives_[i].letter - 'D';
        if (slot < 0 || slot >= static_cast<int>(shared.driveShowFlags.size()) ||
            !shared.driveShowFlags[slot])
            continue;
        addLine(text, kFirstFurtherDrive + i, driveCaptions(drives_[i].letter).popup,
                driveUsage(system.disks, drives_[i].mountPoint));
    }
    addExtraLines(text);
    return text;
}

// A figure that cannot be read shows the last one that could.
void Popup::addExtraLines(std::string& text) {
    const auto& shown = context_.state.shared.extraShowFlags;
    const bool sensor = context_.system.temperature.present();
    const auto wanted = [&](int extra) { return extraItemShown(extra, shown[extra], sensor); };
    extras_.refresh(wanted(kNetworkReceived) || wanted(kNetworkSent), wanted(kCpuTemperature));
    for (int extra = 0; extra < kExtraItemCount; ++extra) {
        if (!wanted(extra))
            continue;
        const ExtraFigure figure = extras_.figure(extra);
        if (figure.percent || extraTexts_[extra].empty())
            extraTexts_[extra] = figure.text;
        if (!text.empty())
            text += kLineBreak;
        text += popupLine(extraItems()[extra].captions.popup, extraTexts_[extra]);
    }
}

void Popup::addLine(std::string& text, std::size_t item, std::string_view caption, Figure figure) {
    if (figure)
        figures_[item] = figure;
    if (!text.empty())
        text += kLineBreak;
    text += popupLine(caption, valueText(figures_[item]));
}

// A line that comes or goes (a battery plugged in) changes the text's size; the panel
// follows it.
void Popup::refreshText() {
    view_.setText(buildText());
    if (visible_ && view_.textSize() != textSize_) {
        AdjustSize();
        place();
    }
}

void Popup::AdjustSize() {
    textSize_ = view_.textSize();
    layout_ = popupLayout(textSize_.x, textSize_.y);
    view_.fitLayout(layout_);
}

void Popup::place() {
    const Rect icon = context_.locator.locateIcon();
    const double twips = context_.screen.twipsPerPixel();
    view_.moveTo(popupTopLeft(context_.screen.areasAround(icon), icon, pixels(layout_.width, twips),
                              pixels(layout_.height, twips)));
}

void Popup::closeCheck() {
    IconLocator& locator = context_.locator;
    if (locator.iconLocatable() && locator.locateIcon().contains(context_.tray.cursorPos()))
        return;
    context_.state.popupDelayTimer->setEnabled(false);
    context_.state.pointerTimer->setEnabled(false);
    unload();
}

void Popup::restartCloseTimer() {
    timer4_->setEnabled(false);
    timer4_->setInterval(10000);
    context_.scheduler.doEvents();
    timer4_->setInterval(kCloseInterval);
    timer4_->setEnabled(true);
}

void Popup::unload() {
    if (unloaded_)
        return;
    unloaded_ = true;
    timer3_->setEnabled(false);
    timer4_->setEnabled(false);
    if (cpu_)
        cpu_->Terminate();
    visible_ = false;
    view_.closeWindow();
}

} // namespace korvane
