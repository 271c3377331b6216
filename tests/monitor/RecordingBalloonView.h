#pragma once
// A balloon view that keeps what is on the screen, for tests of the balloon's owners.

#include "monitor/BalloonView.h"

#include <map>

namespace korvane {

class RecordingBalloonView : public BalloonView {
public:
    std::map<std::int16_t, BalloonContent> shown;
    int hides = 0;

    void showBalloon(std::int16_t id, const BalloonContent& content) override {
        shown[id] = content;
    }
    void setBalloonMessage(std::int16_t id, const std::string& message) override {
        shown.at(id).message = message;
    }
    void setBalloonChart(std::int16_t id, const std::optional<BalloonChart>& chart) override {
        shown.at(id).chart = chart;
    }
    void hideBalloon(std::int16_t id) override {
        shown.erase(id);
        ++hides;
    }
    // The user clicks the close button.
    void close(std::int16_t id) {
        shown.erase(id);
        closedByUser(id);
    }
};

} // namespace korvane
