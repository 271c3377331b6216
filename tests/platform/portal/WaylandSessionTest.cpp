// Which sessions count as Wayland ones, and when the tray program picks XWayland.

#include "platform/portal/WaylandSession.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(WaylandSessionTest, WaylandAndXWaylandChoice) {
    const struct {
        SessionEnvironment environment;
        bool wayland, xwayland;
    } cases[] = {
        {{"wayland-0", "wayland", ":0", ""}, true, true},
        {{"wayland-0", "", ":1", ""}, true, true},
        {{"", "wayland", ":0", ""}, true, true},
        {{"wayland-0", "wayland", "", ""}, true, false},          // no XWayland
        {{"wayland-0", "wayland", ":0", "wayland"}, true, false}, // the user's choice
        {{"", "x11", ":0", ""}, false, false},
        {{"", "", ":0", ""}, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.environment.wayland(), c.wayland) << c.environment.waylandDisplay;
        EXPECT_EQ(c.environment.wantsXWayland(), c.xwayland) << c.environment.qtPlatform;
    }
}

} // namespace
} // namespace korvane
