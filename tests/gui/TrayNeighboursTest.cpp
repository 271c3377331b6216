#include "gui/TrayNeighbours.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// A 1024 x 740 work area above a bottom panel; the earlier window (the popup or the
// alert) stands in its bottom right corner.
TEST(TrayNeighbours, TheLaterWindowStandsBesideTheEarlierWithinTheScreen) {
    const QRect area(0, 0, 1024, 740);
    const QRect earlier(824, 640, 200, 100);
    struct Case {
        QRect later;
        QPoint expected;
        const char* why;
    };
    for (const Case& c : {
             Case{{884, 610, 140, 130}, {680, 610}, "to the left, at its own height"},
             Case{{10, 640, 900, 90}, {10, 546}, "no room to the left: above"},
             Case{{500, 100, 100, 100}, {500, 100}, "clear already: stays"},
             Case{{0, 0, 1024, 740}, {0, 0}, "no side has room: stays"},
         })
        EXPECT_EQ(besideOf(c.later, earlier, area), c.expected) << c.why;
}

} // namespace
} // namespace korvane
