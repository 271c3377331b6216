/*
 * Records what NumberBox tells its text box. setText puts the caret after the new text with
 * nothing selected, as a real box would. The selection, alignment, enabled, locked and sunken
 * states and the two colours sit in public fields that tests read and set.
 */
#pragma once
// A text box that keeps what the numeric entry field shows and selects.

#include "options/NumberBox.h"

namespace korvane {

class FakeNumberBoxView : public NumberBoxView {
public:
    std::string shown;
    int start = 0, length = 0;
    bool rightAligned = false, enabled = true, locked = false, sunken = false;
    std::uint32_t back = 0, fore = 0;

    std::string text() const override { return shown; }
    void setText(const std::string& text) override {
        shown = text;
        // Leaving the caret at the end lets the test helpers type after text the field has set.
        start = static_cast<int>(text.size());
        length = 0;
    }
    int selectionStart() const override { return start; }
    int selectionLength() const override { return length; }
    void select(int from, int count) override {
        start = from;
        length = count;
    }
    void setRightAligned(bool right) override { rightAligned = right; }
    void setBoxEnabled(bool value) override { enabled = value; }
    void setBoxLocked(bool value) override { locked = value; }
    void setColors(std::uint32_t b, std::uint32_t f) override {
        back = b;
        fore = f;
    }
    void setSunken(bool value) override { sunken = value; }
};

} // namespace korvane
