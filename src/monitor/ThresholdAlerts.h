#pragma once
// The threshold alerts of the hidden main form: while monitoring is on, every tick of
// its Timer1 checks the items that have a level and keeps one balloon at the tray icon
// listing those that violate it. The text follows the figures in place; a changed
// number of lines gets a fresh balloon; the balloon goes when nothing violates. A
// balloon the user closes pauses the checks for a minute.

#include "items/ItemCatalogue.h"
#include "items/ItemSampler.h"
#include "metrics/ExtraReadings.h"
#include "monitor/Balloon.h"
#include "monitor/TrayContext.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace korvane {

class ThresholdAlerts {
public:
    static const BalloonLook& balloonLook();

    ThresholdAlerts(BalloonView& view, TrayContext context);

    // One tick of the main form's Timer1.
    void check();
    void HideBalloon();

    std::int16_t balloonId() const { return balloonId_; }
    const std::string& alertText() const { return alertText_; }

private:
    void buildAlertText();
    void addIfViolating(const CatalogueItem& item, const ItemReading& reading, int level);
    void showBalloon();
    void afterHide();

    Balloon balloon_;
    TrayContext context_;
    ItemCatalogue catalogue_;
    ExtraReadings extras_;
    ItemSampler sampler_;
    std::int16_t balloonId_ = -1;
    std::string alertText_;
    int violationCount_ = 0;
    int shownCount_ = 0;
    // Set while the check replaces its own balloon, so that no pause follows.
    bool suppressed_ = false;
};

} // namespace korvane
