#pragma once
// Screen points and rectangles: in pixels, and in twips for window layouts.

namespace korvane {

struct Point {
    int x = 0;
    int y = 0;
};

// Edges are inclusive; a rectangle whose right edge lies left of its left edge (the
// empty one) contains no point.
struct Rect {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;

    bool contains(Point p) const {
        return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
    }
    bool empty() const { return right < left || bottom < top; }
    bool operator==(const Rect&) const = default;
};

struct TwipsPoint {
    double x = 0;
    double y = 0;

    bool operator==(const TwipsPoint&) const = default;
};

struct TwipsRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    double right() const { return left + width; }
    double bottom() const { return top + height; }
    // Edges included.
    bool contains(TwipsPoint p) const {
        return p.x >= left && p.x <= right() && p.y >= top && p.y <= bottom();
    }
    bool operator==(const TwipsRect&) const = default;
};

} // namespace korvane
