#pragma once
// Screen points and rectangles in pixels.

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

} // namespace korvane
