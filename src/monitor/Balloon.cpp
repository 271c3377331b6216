/*
 * Keeps the settings for the next balloon and a map of open balloons by ID. Each show copies those
 * settings into an OpenBalloon and draws it through the view; the view's close report removes the
 * entry and passes the ID on to AfterHide.
 */
#include "monitor/Balloon.h"

#include <limits>

namespace korvane {

void OpenBalloon::setBalloonMessage(const std::string& message) {
    // The text is stored as well as drawn, so balloonMessage reads back what is shown.
    content_.message = message;
    view_->setBalloonMessage(id_, message);
}

void OpenBalloon::setBalloonChart(const std::optional<BalloonChart>& chart) {
    content_.chart = chart;
    view_->setBalloonChart(id_, chart);
}

Balloon::Balloon(BalloonView& view) : view_(view) {
    next_.icon = 1;
    next_.tip = {135, 0};
    // Only a balloon still in the map is reported, so an ID already hidden raises no AfterHide.
    view_.closedByUser = [this](std::int16_t id) {
        if (open_.erase(id) && AfterHide)
            AfterHide(id);
    };
}

Balloon::~Balloon() {
    // Cleared first, since the view's callback captures this object.
    view_.closedByUser = nullptr;
    for (const auto& [id, balloon] : open_)
        view_.hideBalloon(id);
}

void Balloon::SetXYAtControl(const TwipsRect& control, Corner) {
    next_.tip = {control.left, control.top};
}

std::int16_t Balloon::ShowBalloon() {
    return show(next_);
}

std::int16_t Balloon::ShowBalloon2(std::string_view title, std::string_view message, double x,
                                   double y) {
    // A copy, so the settings for the next ShowBalloon stay as they were.
    BalloonContent content = next_;
    if (title != kKeep)
        content.title = title;
    if (message != kKeep)
        content.message = message;
    content.tip = {x, y};
    return show(std::move(content));
}

std::int16_t Balloon::show(BalloonContent content) {
    const std::int16_t id = nextFreeId();
    view_.showBalloon(id, content);
    open_.emplace(id, OpenBalloon(view_, id, std::move(content)));
    return id;
}

// IDs run from 1 upwards, skipping those still open, and start again after 32767.
std::int16_t Balloon::nextFreeId() {
    do {
        // Example: after 32767 the next candidate is 1; an ID still open is passed over.
        lastId_ = lastId_ == std::numeric_limits<std::int16_t>::max()
                      ? 1
                      : static_cast<std::int16_t>(lastId_ + 1);
    } while (open_.contains(lastId_));
    return lastId_;
}

void Balloon::HideBalloon(std::int16_t id) {
    // Hiding through here does not call AfterHide.
    if (open_.erase(id))
        view_.hideBalloon(id);
}

OpenBalloon* Balloon::OpenBalloons(std::int16_t id) {
    const auto found = open_.find(id);
    return found == open_.end() ? nullptr : &found->second;
}

} // namespace korvane
