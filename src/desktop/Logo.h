#pragma once
// The splash screen shown during start-up: its texts and layout in twips, and its
// timer, which closes it three seconds after it was shown.

#include "platform/Scheduler.h"

#include <memory>
#include <string>
#include <vector>

namespace korvane {

struct LogoText {
    std::string text;
    double left, top, width, height; // width 0: as wide as the text
    const char* face;
    double points;
    bool bold, italic;
    unsigned colour; // 0xRRGGBB
    bool centred;
};

inline constexpr double kLogoWidth = 3975, kLogoHeight = 2955;
inline constexpr unsigned kLogoBackground = 0xFF00FF;
// Corner ellipses of the rounded outline, in pixels.
inline constexpr int kLogoCorner = 40;
// The two pictures: the program's gauge and the clock it keeps in time.
inline constexpr double kPictureSize = 720;
inline constexpr double kGaugeLeft = 360, kClockLeft = 2895, kPictureTop = 840;

// The labels in drawing order, for version line `version`.
std::vector<LogoText> logoTexts(const std::string& version);

class LogoView {
public:
    virtual ~LogoView() = default;
    virtual void closeLogo() = 0;
};

class Logo {
public:
    Logo(Scheduler& scheduler, LogoView& view);
    bool unloaded() const { return unloaded_; }
    Timer& Timer1() { return *timer1_; }

private:
    void unload();

    LogoView& view_;
    std::unique_ptr<Timer> timer1_;
    bool unloaded_ = false;
};

} // namespace korvane
