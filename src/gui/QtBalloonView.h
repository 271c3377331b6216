#pragma once
// The balloon component's view on Qt: one BalloonWindow per open balloon, in the faces
// of its owner.

#include "gui/BalloonWindow.h"
#include "monitor/BalloonView.h"

#include <map>
#include <memory>

namespace korvane {

class QtBalloonView : public BalloonView {
public:
    explicit QtBalloonView(BalloonLook look) : look_(std::move(look)) {}

    void showBalloon(std::int16_t id, const BalloonContent& content) override;
    void setBalloonMessage(std::int16_t id, const std::string& message) override;
    void setBalloonChart(std::int16_t id, const std::optional<BalloonChart>& chart) override;
    void hideBalloon(std::int16_t id) override;

    // The window of an open balloon, or null.
    BalloonWindow* window(std::int16_t id) const;

private:
    BalloonLook look_;
    std::map<std::int16_t, std::unique_ptr<BalloonWindow>> windows_;
};

} // namespace korvane
