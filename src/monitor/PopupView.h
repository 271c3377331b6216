#pragma once
// What the quick popup draws: a borderless panel that never takes the focus and
// stays above other windows. Sizes are in twips, the place on the screen in pixels.

#include "core/Geometry.h"
#include "monitor/PopupLayout.h"

#include <string>

namespace korvane {

class PopupView {
public:
    virtual ~PopupView() = default;
    // Lines joined by CR LF, in the fixed-pitch face.
    virtual void setText(const std::string& text) = 0;
    // The size the text takes, in twips.
    virtual TwipsPoint textSize() const = 0;
    virtual void fitLayout(const PopupLayout& layout) = 0;
    virtual void moveTo(Point topLeft) = 0;
    virtual void showWithoutActivating() = 0;
    virtual void hidePanel() = 0;
    virtual void closeWindow() = 0;
};

} // namespace korvane
