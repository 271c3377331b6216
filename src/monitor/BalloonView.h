#pragma once
// What the balloon component draws: each balloon by its ID, with a rounded body whose
// arrow points down at a spot on the screen. The view reports a balloon the user
// closed (its close button) through `closedByUser`.

#include "core/Geometry.h"
#include "items/BarColours.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

struct FontSpec {
    std::string family;
    double points = 8.25;
    bool bold = false;
};

// The faces of one owner's balloons.
struct BalloonLook {
    FontSpec title;
    FontSpec message;
};

// A line chart under a balloon's message: heights from 0 to 100, the oldest first, each
// point `agesMs` old, over a span of `spanMs` whose right end is now; each point coloured
// as the item's bar at its share (0 to 100), with a line of text below it. Points read
// further apart than `kChartGapMs` are not joined: nothing was read between them.
inline constexpr std::int32_t kChartGapMs = 15000;

struct BalloonChart {
    std::vector<std::int16_t> percents;
    std::vector<std::int16_t> shares;
    std::vector<std::int32_t> agesMs;
    std::int32_t spanMs = 0;
    BarColours colours;
    std::string caption;

    bool operator==(const BalloonChart&) const = default;
};

struct BalloonContent {
    std::string title;
    std::string message; // lines joined by CR LF
    int icon = 0;        // 0 none, 1 information
    bool closeButton = true;
    TwipsPoint tip; // screen twips
    std::optional<BalloonChart> chart;
    bool alert = false; // a warning that assistive technology announces
};

class BalloonView {
public:
    virtual ~BalloonView() = default;
    virtual void showBalloon(std::int16_t id, const BalloonContent& content) = 0;
    virtual void setBalloonMessage(std::int16_t id, const std::string& message) = 0;
    virtual void setBalloonChart(std::int16_t id, const std::optional<BalloonChart>& chart) = 0;
    virtual void hideBalloon(std::int16_t id) = 0;

    std::function<void(std::int16_t id)> closedByUser;
};

} // namespace korvane
