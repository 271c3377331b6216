#pragma once
// Where the alert balloon points and where the quick popup stands, in pixels, from the
// tray icon's rectangle (empty when the tray host does not tell it) and its screen.
// Linux panels do not report whether they hide themselves, so a panel always counts
// as one that stays.

#include "monitor/TrayScreen.h"

namespace korvane {

enum class PanelEdge { Bottom, Top, Left, Right };

// The edge of the panel holding the icon. Without an icon, the edge where the
// available area leaves room for a panel (bottom first, then top, right, left);
// the bottom when no edge does.
PanelEdge trayPanelEdge(const ScreenAreas& areas, const Rect& icon);

// The alert balloon's tip: 7 pixels right of the icon's left edge, on the work area's
// edge toward a bottom or top panel; on the icon's own top (bottom for a top panel)
// where the panel lies over the work area or beside it. Without an icon, the corner
// of the available area nearest to the panel's tray end (right for horizontal
// panels, bottom for vertical ones).
Point alertTip(const ScreenAreas& areas, const Rect& icon);

// The popup's top left: next to the icon toward the work area (above it for a bottom
// panel, below it for a top panel), its right edge at the icon's right; without an
// icon, the bottom right corner of the available area. Always inside the available area.
Point popupTopLeft(const ScreenAreas& areas, const Rect& icon, int width, int height);

// The tray menu's top left when the keys ask for it: next to the icon as the popup;
// without an icon, inside the available area at the corner the alert balloon points at.
Point menuTopLeft(const ScreenAreas& areas, const Rect& icon, int width, int height);

} // namespace korvane
