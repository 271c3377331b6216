/*
 * Tabulates where trayPanelEdge, alertTip, popupTopLeft and menuTopLeft place things for a tray
 * icon on a 1280 × 1024 screen. The panel is the gap between the screen and its work area. Rects
 * are inclusive, so a work area ending at row 999 leaves rows 1000 to 1023 for the panel.
 */
#include "monitor/TrayPlacement.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// A 1280 × 1024 screen with a 24-pixel panel at one edge or none.
const Rect kScreen{0, 0, 1279, 1023};
const ScreenAreas kBottomPanel{kScreen, {0, 0, 1279, 999}};
const ScreenAreas kTopPanel{kScreen, {0, 24, 1279, 1023}};
const ScreenAreas kRightPanel{kScreen, {0, 0, 1255, 1023}};
const ScreenAreas kNoPanel{kScreen, kScreen};
// The empty Rect is the case where no icon is found, as the case names say.
const Rect kNone{};

struct PlacementCase {
    const char* name;
    ScreenAreas areas;
    Rect icon;
    PanelEdge edge;
    Point tip;
    Point popup; // for a popup of 200 × 100
    Point menu;  // for a menu of 200 × 100
};

TEST(TrayPlacementTest, BalloonTipPopupAndMenuFollowThePanelHoldingTheIcon) {
    // For the bottom panel the tip is 7 pixels into the icon (1200 + 7) on the panel's top row
    // 1000. A 200 × 100 window ends at the icon's right edge, 1222 − 200 = 1022, and sits above
    // the panel, 1000 − 100 = 900. Near the left end that x, 32 − 200, is held at 0. On the right
    // panel the x is 1256 − 200 = 1056, and the y is the icon's top.
    const PlacementCase cases[] = {
        {"bottom panel",
         kBottomPanel,
         {1200, 1002, 1221, 1023},
         PanelEdge::Bottom,
         {1207, 1000},
         {1022, 900},
         {1022, 900}},
        {"top panel",
         kTopPanel,
         {1200, 0, 1221, 21},
         PanelEdge::Top,
         {1207, 24},
         {1022, 24},
         {1022, 24}},
        {"icon near the left end",
         kBottomPanel,
         {10, 1002, 31, 1023},
         PanelEdge::Bottom,
         {17, 1000},
         {0, 900},
         {0, 900}},
        {"right panel",
         kRightPanel,
         {1258, 900, 1279, 921},
         PanelEdge::Right,
         {1265, 900},
         {1056, 900},
         {1056, 900}},
        {"panel reserving no room, low",
         kNoPanel,
         {1200, 1002, 1221, 1023},
         PanelEdge::Bottom,
         {1207, 1002},
         {1022, 902},
         {1022, 902}},
        {"panel reserving no room, high",
         kNoPanel,
         {1200, 0, 1221, 21},
         PanelEdge::Top,
         {1207, 22},
         {1022, 22},
         {1022, 22}},
        {"no icon, bottom panel",
         kBottomPanel,
         kNone,
         PanelEdge::Bottom,
         {1279, 1000},
         {1080, 900},
         {1080, 900}},
        {"no icon, top panel",
         kTopPanel,
         kNone,
         PanelEdge::Top,
         {1279, 24},
         {1080, 924},
         {1080, 24}},
        {"no icon, right panel",
         kRightPanel,
         kNone,
         PanelEdge::Right,
         {1255, 1024},
         {1056, 924},
         {1056, 924}},
        {"no icon, no panel",
         kNoPanel,
         kNone,
         PanelEdge::Bottom,
         {1279, 1024},
         {1080, 924},
         {1080, 924}},
    };
    // Without a panel the icon itself bounds the window (1002 − 100 = 902, or 21 + 1 = 22).
    // Without an icon the work area's far end takes the icon's place, and with a top panel only
    // the menu stays at 24 while the popup drops to 1024 − 100 = 924. SCOPED_TRACE names the
    // failing case.
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(trayPanelEdge(c.areas, c.icon), c.edge);
        const Point tip = alertTip(c.areas, c.icon);
        EXPECT_EQ(tip.x, c.tip.x);
        EXPECT_EQ(tip.y, c.tip.y);
        const Point popup = popupTopLeft(c.areas, c.icon, 200, 100);
        EXPECT_EQ(popup.x, c.popup.x);
        EXPECT_EQ(popup.y, c.popup.y);
        const Point menu = menuTopLeft(c.areas, c.icon, 200, 100);
        EXPECT_EQ(menu.x, c.menu.x);
        EXPECT_EQ(menu.y, c.menu.y);
    }
}

} // namespace
} // namespace korvane
