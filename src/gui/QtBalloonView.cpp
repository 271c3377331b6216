/*
 * Keeps one BalloonWindow per balloon id, owned in a map, and forwards message and chart updates
 * to the window for that id. Updates for ids with no open window do nothing, and hiding destroys
 * the window right away.
 */
#include "gui/QtBalloonView.h"

namespace korvane {

void QtBalloonView::showBalloon(std::int16_t id, const BalloonContent& content) {
    auto window = std::make_unique<BalloonWindow>(look_, content);
    // The user's close removes the balloon, then tells the owner through closedByUser.
    window->closeClicked = [this, id] {
        // The window whose click this is must outlive the click's handling.
        if (auto found = windows_.find(id); found != windows_.end()) {
            // Released and deleted later because this runs inside the window's own click handling;
            // erasing the map entry then destroys nothing.
            found->second.release()->deleteLater();
            windows_.erase(found);
        }
        if (closedByUser)
            closedByUser(id);
    };
    window->show();
    // A second balloon with the same id replaces the earlier one, whose window is destroyed here.
    windows_[id] = std::move(window);
}

void QtBalloonView::setBalloonMessage(std::int16_t id, const std::string& message) {
    if (BalloonWindow* shown = window(id))
        shown->setMessage(message);
}

void QtBalloonView::setBalloonChart(std::int16_t id, const std::optional<BalloonChart>& chart) {
    if (BalloonWindow* shown = window(id))
        shown->setChart(chart);
}

void QtBalloonView::hideBalloon(std::int16_t id) {
    // Destroys the window at once; an unknown id erases nothing.
    windows_.erase(id);
}

BalloonWindow* QtBalloonView::window(std::int16_t id) const {
    const auto found = windows_.find(id);
    return found == windows_.end() ? nullptr : found->second.get();
}

} // namespace korvane
