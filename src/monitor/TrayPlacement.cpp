/*
 * Places the tray windows. `trayPanelEdge` picks the panel's screen edge: from where the icon lies
 * against the available area or, with no icon, from which side the available area falls short of
 * the screen. `alertTip` and `popupTopLeft` build on that edge, and `menuTopLeft` reuses both.
 * `clampInto` pulls a result back inside the available area.
 */
#include "monitor/TrayPlacement.h"

#include <algorithm>

namespace korvane {

namespace {
PanelEdge edgeOfIcon(const ScreenAreas& areas, const Rect& icon) {
    const Rect& work = areas.available;
    // An icon lying wholly outside the work area names the panel's edge. The checks run bottom,
    // top, right, then left.
    if (icon.top > work.bottom)
        return PanelEdge::Bottom;
    if (icon.bottom < work.top)
        return PanelEdge::Top;
    if (icon.left > work.right)
        return PanelEdge::Right;
    if (icon.right < work.left)
        return PanelEdge::Left;
    // A panel that reserves no room: the nearer half of the screen decides.
    return icon.top + icon.bottom > areas.screen.top + areas.screen.bottom ? PanelEdge::Bottom
                                                                           : PanelEdge::Top;
}

PanelEdge edgeOfReservedRoom(const ScreenAreas& areas) {
    const Rect& screen = areas.screen;
    const Rect& work = areas.available;
    if (work.bottom < screen.bottom)
        return PanelEdge::Bottom;
    if (work.top > screen.top)
        return PanelEdge::Top;
    if (work.right < screen.right)
        return PanelEdge::Right;
    if (work.left > screen.left)
        return PanelEdge::Left;
    return PanelEdge::Bottom;
}

int clampInto(int start, int size, int low, int high) {
    // The bounds are inclusive. For a start of 1900, a size of 200 and an area from 0 to 1919, the
    // result is min(1900, 1720) = 1720. When the size exceeds the area, `low` wins.
    return std::max(low, std::min(start, high + 1 - size));
}
} // namespace

PanelEdge trayPanelEdge(const ScreenAreas& areas, const Rect& icon) {
    return icon.empty() ? edgeOfReservedRoom(areas) : edgeOfIcon(areas, icon);
}

Point alertTip(const ScreenAreas& areas, const Rect& icon) {
    const Rect& work = areas.available;
    const PanelEdge edge = trayPanelEdge(areas, icon);
    if (icon.empty()) {
        const int x = edge == PanelEdge::Left ? work.left : work.right;
        // One past the available area's bottom edge, which puts the tip on the panel's side.
        return {x, edge == PanelEdge::Top ? work.top : work.bottom + 1};
    }
    // A panel that reserves no room lies over the work area: the icon's own edge then.
    if (edge == PanelEdge::Top)
        return {icon.left + 7, std::max(work.top, icon.bottom + 1)};
    return {icon.left + 7, std::min(work.bottom + 1, icon.top)};
}

Point popupTopLeft(const ScreenAreas& areas, const Rect& icon, int width, int height) {
    const Rect& work = areas.available;
    if (icon.empty())
        return {work.right + 1 - width, work.bottom + 1 - height};
    // For a bottom panel, the popup's right edge meets the icon's right edge and its bottom sits
    // just above the icon.
    Point place{icon.right + 1 - width, icon.top - height};
    switch (trayPanelEdge(areas, icon)) {
    case PanelEdge::Bottom:
        break;
    case PanelEdge::Top:
        place.y = icon.bottom + 1;
        break;
    case PanelEdge::Left:
        // For a left panel, the popup sits just right of the icon, with its top level with the
        // icon's top.
        place = {icon.right + 1, icon.top};
        break;
    case PanelEdge::Right:
        place = {icon.left - width, icon.top};
        break;
    }
    return {clampInto(place.x, width, work.left, work.right),
            clampInto(place.y, height, work.top, work.bottom)};
}

Point menuTopLeft(const ScreenAreas& areas, const Rect& icon, int width, int height) {
    if (!icon.empty())
        return popupTopLeft(areas, icon, width, height);
    const Rect& work = areas.available;
    const Point corner = alertTip(areas, icon);
    // Without an icon, the menu's bottom right corner sits at the tip before clamping.
    return {clampInto(corner.x + 1 - width, width, work.left, work.right),
            clampInto(corner.y - height, height, work.top, work.bottom)};
}

} // namespace korvane
