#pragma once
// The quick popup: resting the pointer on the tray icon opens a small panel next to
// it listing the shown monitored items as aligned lines, refreshed every 900 ms. It
// closes within three seconds after the pointer has left the icon, and at once where
// the icon cannot be located. Each showing has a fresh CPU sampler, so the first CPU
// figure covers the time since it opened.

#include "items/ItemCatalogue.h"
#include "items/ItemSampler.h"
#include "metrics/CpuSampler.h"
#include "metrics/ExtraReadings.h"
#include "monitor/PopupView.h"
#include "monitor/TrayContext.h"

#include <memory>
#include <string>

namespace korvane {

class Popup {
public:
    static constexpr int kTextInterval = 900;
    static constexpr int kCloseInterval = 3000;

    Popup(PopupView& view, TrayContext context);
    ~Popup();
    Popup(const Popup&) = delete;
    Popup& operator=(const Popup&) = delete;

    void load();
    // Shows the popup, or shows it again in its new place.
    void show();
    void AdjustSize();
    void unload();
    // Keeps the popup open for three seconds from now.
    void restartCloseTimer();
    // The popup-visible flag that the tray handling reads.
    bool visible() const { return visible_; }
    bool unloaded() const { return unloaded_; }

    Timer& Timer3() { return *timer3_; }
    Timer& Timer4() { return *timer4_; }

private:
    std::string buildText();
    void refreshText();
    void place();
    void closeCheck();

    PopupView& view_;
    TrayContext context_;
    std::unique_ptr<CpuSampler> cpu_;
    std::unique_ptr<Timer> timer3_;
    std::unique_ptr<Timer> timer4_;
    ItemCatalogue catalogue_;
    ExtraReadings extras_;
    ItemSampler sampler_;
    TwipsPoint textSize_{};
    PopupLayout layout_;
    bool visible_ = false;
    bool unloaded_ = false;
};

} // namespace korvane
