#pragma once
// The balloon component shared by the monitor window and the threshold alerts. Its
// settings (title, message, icon, close button, target point) apply to the next
// balloon shown; each balloon shown gets a 16-bit ID by which it is changed or hidden.
// AfterHide tells the owner of a balloon that went away other than through HideBalloon.

#include "monitor/BalloonView.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace korvane {

class Balloon;

// An open balloon, as OpenBalloons returns it.
class OpenBalloon {
public:
    // Changes the text of the balloon on the screen.
    void setBalloonMessage(const std::string& message);
    const std::string& balloonMessage() const { return content_.message; }
    void setBalloonChart(const std::optional<BalloonChart>& chart);

private:
    friend class Balloon;
    OpenBalloon(BalloonView& view, std::int16_t id, BalloonContent content)
        : view_(&view), id_(id), content_(std::move(content)) {}

    BalloonView* view_;
    std::int16_t id_;
    BalloonContent content_;
};

class Balloon {
public:
    // A title or message passed to ShowBalloon2 as this text keeps the current setting.
    static constexpr std::string_view kKeep = "\xC3\xB8"; // "ø"
    // Corners of a control a balloon can point at.
    enum class Corner { UpperLeft = 1 };

    explicit Balloon(BalloonView& view);
    ~Balloon();
    Balloon(const Balloon&) = delete;
    Balloon& operator=(const Balloon&) = delete;

    void setBalloonTitle(std::string title) { next_.title = std::move(title); }
    void setBalloonMessage(std::string message) { next_.message = std::move(message); }
    void setBalloonIcon(int icon) { next_.icon = icon; }
    void setShowCloseButton(bool shown) { next_.closeButton = shown; }
    void setBalloonAlert(bool alert) { next_.alert = alert; }
    void setBalloonChart(std::optional<BalloonChart> chart) { next_.chart = std::move(chart); }
    // The next balloon points at this corner of the control (screen twips).
    void SetXYAtControl(const TwipsRect& control, Corner corner);

    std::int16_t ShowBalloon();
    // Shows a balloon at x, y (screen twips) without changing the settings; the arrow
    // points down, the only direction the program uses.
    std::int16_t ShowBalloon2(std::string_view title, std::string_view message, double x, double y);
    void HideBalloon(std::int16_t id);
    // The open balloon with this ID, or null.
    OpenBalloon* OpenBalloons(std::int16_t id);

    std::function<void(std::int16_t id)> AfterHide;

private:
    std::int16_t show(BalloonContent content);
    std::int16_t nextFreeId();

    BalloonView& view_;
    BalloonContent next_;
    std::map<std::int16_t, OpenBalloon> open_;
    std::int16_t lastId_ = 0;
};

} // namespace korvane
