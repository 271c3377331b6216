/*
 * Stands in for the real monitor window in tests. Each override stores its arguments in a public
 * field or returns one, so a test sets the screen, cursor and frame directly and then reads back
 * the rows, window rectangle, top-most flag, opacity and closing that the code under test
 * produced. Rows live in a map keyed by row number and the setters reach them through at(), so a
 * row must be created before its caption, colours, value or text are set, and using a removed row
 * throws std::out_of_range. Client and bar rectangles are worked out from the stored window and
 * frame rather than stored.
 */
#pragma once
// A monitor window view that keeps what it was told, on a screen of 1024 × 768 pixels
// at 15 twips each with a task bar of 32 pixels below the work area.

#include "monitor/DisplayView.h"

#include <map>
#include <vector>

namespace korvane {

class FakeDisplayView : public DisplayView {
public:
    struct Row {
        TwipsRect label;
        TwipsRect bar;
        std::string caption;
        BarColours colours;
        int value = -1;
        std::string text;
    };
    std::map<int, Row> rows;
    WindowFrame frameSize{300, 60};
    TwipsRect window;
    TwipsRect work{0, 0, 15360, 11040};
    std::vector<TwipsRect> screens{{0, 0, 15360, 11520}};
    TwipsPoint cursor{15000, 100}; // far from the window
    bool onTop = false;
    int opacity = 255;
    bool closed = false;

    void createRow(int row, const TwipsRect& label, const TwipsRect& bar) override {
        // A value of -1 and empty strings mark a row that nothing has been written to yet, and
        // creating an existing row again resets it this way.
        rows[row] = {label, bar, "", {}, -1, ""};
    }
    void removeRow(int row) override { rows.erase(row); }
    void setRowCaption(int row, const std::string& caption) override {
        rows.at(row).caption = caption;
    }
    void setBarColours(int row, BarColours colours) override { rows.at(row).colours = colours; }
    void setBarValue(int row, int percent) override { rows.at(row).value = percent; }
    void setBarText(int row, const std::string& text) override { rows.at(row).text = text; }
    WindowFrame frame() const override { return frameSize; }
    void setOuterSize(double width, double height) override {
        window.width = width;
        window.height = height;
    }
    void moveTo(double left, double top) override {
        window.left = left;
        window.top = top;
    }
    TwipsRect windowRect() const override { return window; }
    // Takes the frame's side width off the left, the right and the bottom, and the caption-and-top
    // height off the top, so the result follows every setOuterSize and moveTo.
    TwipsRect clientRect() const override {
        return {window.left + frameSize.side, window.top + frameSize.captionAndTop,
                window.width - 2 * frameSize.side,
                window.height - frameSize.captionAndTop - frameSize.side};
    }
    TwipsRect barRect(int row) const override {
        const TwipsRect client = clientRect();
        const TwipsRect bar = rows.at(row).bar;
        return {client.left + bar.left, client.top + bar.top, bar.width, bar.height};
    }
    TwipsRect workArea() const override { return work; }
    // The comparisons are strict, so a rectangle that only touches a screen's edge, such as one
    // whose left is 15360, counts as off every screen.
    bool onConnectedScreen(const TwipsRect& r) const override {
        for (const TwipsRect& s : screens)
            if (r.left < s.right() && r.right() > s.left && r.top < s.bottom() &&
                r.bottom() > s.top)
                return true;
        return false;
    }
    TwipsPoint cursorPos() const override { return cursor; }
    void setOnTop(bool on) override { onTop = on; }
    void setOpacity(int alpha) override { opacity = alpha; }
    void closeWindow() override { closed = true; }

    // Puts the pointer on a row's bar.
    void pointAtBar(int row) {
        const TwipsRect bar = barRect(row);
        cursor = {bar.left + 100, bar.top + 100};
    }
};

} // namespace korvane
