/*
 * Tests a balloon manager that draws through a recording view. Title, message and place are
 * settings held on the manager and copied into each balloon it shows, under a new 16-bit id. An
 * open balloon can be changed through its id. AfterHide fires only for a balloon that the view
 * itself closed, never for one hidden by the caller.
 */
#include "monitor/Balloon.h"
#include "monitor/RecordingBalloonView.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvane {
namespace {

// Each test starts with a fresh view and manager; SetUp wires AfterHide so that every id it
// reports lands in afterHide, in order.
class BalloonTest : public testing::Test {
protected:
    RecordingBalloonView view;
    Balloon balloon{view};
    std::vector<std::int16_t> afterHide;

    void SetUp() override {
        balloon.AfterHide = [this](std::int16_t id) { afterHide.push_back(id); };
    }
};

TEST_F(BalloonTest, ShowsTheSettingsAtTheControlCornerUnderANewId) {
    balloon.setBalloonTitle("Physical Memory");
    balloon.setBalloonMessage("512 of\r\n1,024 MB");
    // The rect is left 2070, top 1500, width 1815, height 255; the upper-left corner puts the tip
    // at (2070, 1500), which is checked below.
    balloon.SetXYAtControl({2070, 1500, 1815, 255}, Balloon::Corner::UpperLeft);
    const std::int16_t first = balloon.ShowBalloon();
    // Showing twice with unchanged settings still gives two distinct ids, so the view ends up
    // holding two entries.
    const std::int16_t second = balloon.ShowBalloon();

    EXPECT_NE(first, second);
    ASSERT_EQ(view.shown.size(), 2u);
    const BalloonContent& content = view.shown.at(first);
    EXPECT_EQ(content.title, "Physical Memory");
    EXPECT_EQ(content.message, "512 of\r\n1,024 MB");
    EXPECT_EQ(content.tip, (TwipsPoint{2070, 1500}));
    EXPECT_EQ(content.icon, 1) << "information icon by design";
    EXPECT_TRUE(content.closeButton);
}

TEST_F(BalloonTest, ShowBalloon2KeepsWhatIsMarkedAndLeavesTheSettings) {
    balloon.setBalloonTitle("Computer Threshold Violations");
    balloon.setBalloonMessage("old");
    // kKeep as the title keeps the title set on the manager, while the given message and place
    // apply to this balloon only.
    const std::int16_t id = balloon.ShowBalloon2(Balloon::kKeep, "CPU 95%", 300, 400);
    EXPECT_EQ(view.shown.at(id).title, "Computer Threshold Violations");
    EXPECT_EQ(view.shown.at(id).message, "CPU 95%");
    EXPECT_EQ(view.shown.at(id).tip, (TwipsPoint{300, 400}));

    // Here the title is given and the message kept, and the kept message is still "old": the
    // earlier call never wrote "CPU 95%" back into the settings.
    const std::int16_t again = balloon.ShowBalloon2("Other", Balloon::kKeep, 0, 0);
    EXPECT_EQ(view.shown.at(again).title, "Other");
    EXPECT_EQ(view.shown.at(again).message, "old") << "the settings were left as they were";
}

TEST_F(BalloonTest, ChangesTheTextOfAnOpenBalloonInPlace) {
    const std::int16_t id = balloon.ShowBalloon();
    ASSERT_NE(balloon.OpenBalloons(id), nullptr);
    // Setting the message through the pointer from OpenBalloons updates what the view shows at
    // once, without a new id.
    balloon.OpenBalloons(id)->setBalloonMessage("new text");
    EXPECT_EQ(view.shown.at(id).message, "new text");
    EXPECT_EQ(balloon.OpenBalloons(id)->balloonMessage(), "new text");
    // An id that was never issued gives nullptr.
    EXPECT_EQ(balloon.OpenBalloons(static_cast<std::int16_t>(id + 1)), nullptr);
}

TEST_F(BalloonTest, AfterHideOnlyWhenTheBalloonWentAwayByItself) {
    const std::int16_t hidden = balloon.ShowBalloon();
    const std::int16_t closed = balloon.ShowBalloon();
    // HideBalloon removes a balloon without calling AfterHide; view.close stands for the balloon
    // going away by itself, and only that path reports through AfterHide.
    balloon.HideBalloon(hidden);
    view.close(closed);

    EXPECT_TRUE(view.shown.empty());
    EXPECT_EQ(afterHide, std::vector<std::int16_t>{closed});
    EXPECT_EQ(balloon.OpenBalloons(hidden), nullptr);
    EXPECT_EQ(balloon.OpenBalloons(closed), nullptr);
    balloon.HideBalloon(closed); // no longer open: nothing to do
    // Only the first HideBalloon reached the view; the one for an id the user had already closed
    // did nothing.
    EXPECT_EQ(view.hides, 1);
}

TEST_F(BalloonTest, IdsWrapAtSixteenBitsAndSkipOpenOnes) {
    const std::int16_t kept = balloon.ShowBalloon(); // 1 stays open
    // Each pass shows and hides at once, so the loop uses ids 2 to 32767 and leaves only id 1
    // open.
    for (int i = 0; i < 32766; ++i)
        balloon.HideBalloon(balloon.ShowBalloon());
    const std::int16_t wrapped = balloon.ShowBalloon();
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(wrapped, 2) << "after 32767 comes 1, which is still open";
}

// Destroying the manager hides each balloon still open, and the view records none of them as
// closed by the user.
TEST(BalloonLifetime, HidesItsBalloonsWhenItGoes) {
    RecordingBalloonView view;
    {
        Balloon balloon(view);
        balloon.ShowBalloon();
        balloon.ShowBalloon();
    }
    EXPECT_TRUE(view.shown.empty());
    EXPECT_FALSE(view.closedByUser);
}

} // namespace
} // namespace korvane
