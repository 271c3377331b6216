/*
 * Runs the tray's quick popup: `load` creates a fresh CPU sampler, reads the drive list and starts
 * the 900 ms text timer, and `show` writes the text, sizes the panel, places it by the icon and
 * starts the 3 s close timer. On each text tick, `refreshText` rebuilds the lines from the
 * catalogue through the sampler and refits the panel when the text size changed. On each close
 * tick, `closeCheck` unloads the popup once the pointer is off the icon. `unload` runs its work
 * once: it stops both timers and terminates the sampler.
 */
#include "monitor/Popup.h"

#include "items/MonitoredItems.h"
#include "metrics/CpuSamplerFactory.h"
#include "monitor/TrayPlacement.h"

#include <cmath>

namespace korvane {

namespace {
// Rounds to the nearest whole pixel. For example, 3000 twips at 15 twips per pixel gives 200
// pixels.
int pixels(double twips, double twipsPerPixel) {
    return static_cast<int>(std::lround(twips / twipsPerPixel));
}
} // namespace

// `extras_` is declared before `sampler_`, so it is built before the sampler takes a reference to
// it. The sampler starts without a CPU source until `load` sets one. Neither timer runs yet.
Popup::Popup(PopupView& view, TrayContext context)
    : view_(view), context_(context), timer3_(context.scheduler.createTimer()),
      timer4_(context.scheduler.createTimer()),
      catalogue_(context.system.mounts, context.settings.store()), extras_(context.system),
      sampler_({nullptr, context.system.memory, context.system.power, context.system.disks,
                context.system.resources, extras_}) {
    timer3_->setInterval(kTextInterval);
    timer4_->setInterval(kCloseInterval);
    timer3_->onTick([this] { refreshText(); });
    timer4_->onTick([this] { closeCheck(); });
}

Popup::~Popup() = default;

void Popup::load() {
    // A new sampler on every load makes its first CPU figure cover the time since this call.
    // `sampler_` must receive it before the first read.
    cpu_ = createCpuSampler(context_.system.counters);
    sampler_.setCpu(cpu_.get());
    catalogue_.readDrives();
    timer3_->setEnabled(true);
}

void Popup::show() {
    // When the popup is already up, it is hidden and events are pumped so that it reappears in its
    // new place rather than moving while shown.
    if (visible_) {
        view_.hidePanel();
        context_.scheduler.doEvents();
    }
    view_.setText(buildText());
    // Must come before `place`, which takes the panel's size from `layout_`.
    AdjustSize();
    place();
    view_.showWithoutActivating();
    context_.scheduler.doEvents();
    visible_ = true;
    timer4_->setEnabled(true);
}

// A figure that cannot be read shows the last one that could; the battery's line only
// while a battery is present.
std::string Popup::buildText() {
    const SharedValues& shared = context_.state.shared;
    std::vector<CatalogueItem> shown;
    for (CatalogueItem& item : catalogue_.items(
             {shared.windowsVersionIndex, true, context_.system.temperature.present()}))
        if (shared.choices.shown(item.id))
            shown.push_back(std::move(item));
    // The readings run parallel to `shown`, one per item, in the same order.
    const auto readings = sampler_.read(shown);
    const BatteryReading& battery = sampler_.battery();
    std::string text;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // This is a second filter on battery presence, on top of the user's choices.
        if (!itemShown(shown[i].id, true, battery.present))
            continue;
        if (!text.empty())
            text += kLineBreak;
        text += popupLine(captionsOf(shown[i], battery.state).popup, readings[i].text);
    }
    return text;
}

// A line that comes or goes (a battery plugged in) changes the text's size; the panel
// follows it.
void Popup::refreshText() {
    view_.setText(buildText());
    // The panel is refitted only while it is shown, and only when the text grew or shrank.
    if (visible_ && view_.textSize() != textSize_) {
        AdjustSize();
        place();
    }
}

void Popup::AdjustSize() {
    // Cached so that `refreshText` can tell whether the size changed.
    textSize_ = view_.textSize();
    layout_ = popupLayout(textSize_.x, textSize_.y);
    view_.fitLayout(layout_);
}

void Popup::place() {
    const Rect icon = context_.locator.locateIcon();
    const double twips = context_.screen.twipsPerPixel();
    // The layout is in twips, while the screen placement is in pixels.
    view_.moveTo(popupTopLeft(context_.screen.areasAround(icon), icon, pixels(layout_.width, twips),
                              pixels(layout_.height, twips)));
}

void Popup::closeCheck() {
    IconLocator& locator = context_.locator;
    // The popup stays open only while the icon can be located and the cursor lies inside it. If
    // the icon cannot be located, the popup closes on this tick.
    if (locator.iconLocatable() && locator.locateIcon().contains(context_.tray.cursorPos()))
        return;
    // Stops the tray's own popup delay and pointer timers as well.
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
    // Keeps `unload` to one run, whether it is reached from the close tick or from outside.
    if (unloaded_)
        return;
    unloaded_ = true;
    timer3_->setEnabled(false);
    timer4_->setEnabled(false);
    // `cpu_` is still null if `load` never ran.
    if (cpu_)
        cpu_->Terminate();
    visible_ = false;
    view_.closeWindow();
}

} // namespace korvane
