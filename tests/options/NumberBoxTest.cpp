/*
 * Tests the free functions behind NumberBox (sanitiseNumber, leadingNumber, formatPicture and
 * maxTypedLength), then NumberBox itself over a FakeNumberBoxView, a fake clipboard and a virtual
 * scheduler. The fixture's type helper plays the text box: keyPress may veto each key, the helper
 * edits the fake view's text and caret, and then it calls textChanged. Tests therefore see the
 * field's filtering and its Change events in the order a text box would give them. Entering and
 * leaving focus switch between typed text and the formatted picture.
 */
#include "options/NumberBox.h"
#include "options/FakeNumberBoxView.h"
#include "platform/fake/FakeClipboard.h"
#include "platform/fake/VirtualScheduler.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(NumberPicture, Sanitising) {
    struct Case {
        const char* text;
        bool positiveOnly;
        const char* expected;
        bool negative;
    };
    // Sanitising keeps digits and the first decimal point. Parentheses mark a negative and commas
    // drop out. A minus counts only at the very start, so "5-" and "$-3" lose it, and positiveOnly
    // drops it too. "-0" keeps its text but is not flagged negative.
    const Case cases[] = {
        {" 1a2.3.4 ", false, "12.34", false},
        {"(1,234.50)", false, "-1234.50", true},
        {"-5", true, "5", false},
        {"40%", false, "40", false},
        {"", false, "", false},
        {"5-", false, "5", false},
        {"-0", false, "-0", false},
        {"$-3", false, "3", false},
    };
    for (const auto& c : cases) {
        const auto number = sanitiseNumber(c.text, c.positiveOnly);
        EXPECT_EQ(number.text, c.expected) << c.text;
        EXPECT_EQ(number.negative, c.negative) << c.text;
    }
}

TEST(NumberPicture, LeadingNumber) {
    // Only the leading number counts. A comma ends it (1,234.50 → 1), an opening parenthesis or
    // empty text gives 0, and a bare leading point still reads (.5 → 0.5).
    EXPECT_EQ(leadingNumber("40%"), 40);
    EXPECT_EQ(leadingNumber("1,234.50"), 1);
    EXPECT_EQ(leadingNumber("(5)"), 0);
    EXPECT_EQ(leadingNumber(""), 0);
    EXPECT_EQ(leadingNumber("-12.5x"), -12.5);
    EXPECT_EQ(leadingNumber("40."), 40);
    EXPECT_EQ(leadingNumber(".5"), 0.5);
}

TEST(NumberPicture, Formatting) {
    struct Case {
        const char* number;
        const char* format;
        bool positiveOnly;
        const char* expected;
    };
    const char* standard = NumberBox::kDefaultFormat;
    // The standard picture keeps two decimals, cut rather than rounded (12.345 → 12.34), groups
    // thousands and puts negatives in parentheses, while #,##0.00 shows a minus. A number wider
    // than its picture keeps all its digits (12345 with ##0% → 12345%), and positiveOnly drops the
    // minus before formatting.
    const Case cases[] = {
        {"1234.5", standard, false, "1,234.50"},
        {"-1234.5", standard, false, "(1,234.50)"},
        {"0", standard, false, "0.00"},
        {"0.5", standard, false, "0.50"},
        {"", standard, false, "0.00"},
        {"40", "##0%", false, "40%"},
        {"0", "##0%", false, "0%"},
        {"100", "##0%", false, "100%"},
        {"7", "#0", false, "7"},
        {"-1234.5", "#,##0.00", false, "-1,234.50"},
        {"12.345", standard, false, "12.34"},
        {"123", "#0", false, "123"},
        {"1234567", standard, false, "1,234,567.00"},
        {"-1234567", standard, false, "(1,234,567.00)"},
        {"12345", "##0%", false, "12345%"},
        {"-5", "#0", true, "5"},
        {"5.", "#0", false, "5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatPicture(sanitiseNumber(c.number, c.positiveOnly), c.format, c.positiveOnly),
                  c.expected)
            << c.number << " with " << c.format;
}

TEST(NumberPicture, MaxTypedLength) {
    // ##0% allows 4 characters and #0 allows 2, while an empty picture allows none.
    EXPECT_EQ(maxTypedLength(NumberBox::kDefaultFormat), 10);
    EXPECT_EQ(maxTypedLength("##0%"), 4);
    EXPECT_EQ(maxTypedLength("#0"), 2);
    EXPECT_EQ(maxTypedLength("#0;(###,##0.00)"), 11);
    EXPECT_EQ(maxTypedLength(""), 0);
}

class NumberBoxTest : public testing::Test {
protected:
    FakeNumberBoxView view;
    FakeClipboard clipboard;
    VirtualScheduler scheduler;
    NumberBox box{view, clipboard, scheduler};
    int changes = 0;

    void SetUp() override {
        // Counts every Change event the field raises.
        box.Change = [this] { ++changes; };
    }

    // Types a key as the text box would: the field filters it, then the selection
    // is replaced (or one character erased for Backspace) and the text change reported.
    void type(const std::string& keys) {
        for (const char key : keys) {
            // A zero from keyPress means the field refused the key, so the text stays as it was.
            if (box.keyPress(key) == 0)
                continue;
            std::string& text = view.shown;
            if (key == NumberBox::kBackspace) {
                if (view.length > 0)
                    text.erase(view.start, view.length);
                else if (view.start > 0)
                    text.erase(--view.start, 1);
            } else {
                text.replace(view.start, view.length, 1, key);
                ++view.start;
            }
            // Each key leaves no selection, and textChanged runs only after the edit, as a text
            // box reports its change.
            view.length = 0;
            box.textChanged();
        }
    }
};

TEST_F(NumberBoxTest, TypingRefusesWhatIsNoNumberAndPastingIsSanitised) {
    // The letter and the second decimal point are refused as typed, which gives 12.34. On leaving,
    // the box turns right-aligned.
    box.focusEntered();
    type("1a2.3.4");
    box.focusLeft();
    EXPECT_EQ(view.shown, "12.34");
    EXPECT_TRUE(view.rightAligned);

    clipboard.contents = "1a2.3.4";
    box.focusEntered();
    // keyDown with 'V' and 2 pastes: the clipboard text is sanitised to 12.34 and left selected,
    // five characters long.
    box.keyDown('V', 2);
    EXPECT_EQ(view.shown, "12.34");
    EXPECT_EQ(view.length, 5) << "the pasted text is selected";
}

TEST_F(NumberBoxTest, LimitsClampWhenLeaving) {
    // With limits on, a typed 250 is clamped on leaving to the maximum, 100%. Text erased to
    // nothing reads as 0 and shows as 0%.
    box.setFormat("##0%");
    box.setMaxValue("100");
    box.setUseMaxMinValues(true);
    box.focusEntered();
    type("250");
    box.focusLeft();
    EXPECT_EQ(view.shown, "100%");
    box.focusEntered();
    view.select(0, static_cast<int>(view.shown.size()));
    type("\b");
    box.focusLeft();
    EXPECT_EQ(view.shown, "0%");
}

TEST_F(NumberBoxTest, PositiveOnlyRefusesTheMinus) {
    box.setPositiveOnly(true);
    box.focusEntered();
    // With positiveOnly a typed minus is refused outright, while a pasted -5 loses its minus and
    // reads 5.
    type("-");
    EXPECT_EQ(view.shown, "");
    clipboard.contents = "-5";
    box.keyDown('V', 2);
    EXPECT_EQ(box.value(), 5);
}

TEST_F(NumberBoxTest, MinusOnlyAtTheStart) {
    box.focusEntered();
    type("12");
    // The minus is refused with the caret after 12 and accepted once the caret is at the start.
    // Leaving shows the negative in parentheses with two decimals.
    type("-");
    EXPECT_EQ(view.shown, "12");
    view.select(0, 0);
    type("-");
    EXPECT_EQ(view.shown, "-12");
    box.focusLeft();
    EXPECT_EQ(view.shown, "(12.00)");
    EXPECT_EQ(box.value(), -12);
}

TEST_F(NumberBoxTest, ShortPatternTakesTwoCharactersUnlessAllIsSelected) {
    box.setFormat("#0");
    box.focusEntered();
    view.select(0, static_cast<int>(view.shown.size()));
    // #0 allows two typed characters, so the 3 is refused. With the whole text selected a key
    // replaces it, so 9 gets in, and the point is refused.
    type("123");
    EXPECT_EQ(view.shown, "12");
    view.select(0, 2);
    type("9");
    EXPECT_EQ(view.shown, "9");
    type(".");
    EXPECT_EQ(view.shown, "9") << "no decimal point in the pattern";
}

TEST_F(NumberBoxTest, AssigningAValueShowsItAndRaisesChangeOnce) {
    box.setFormat("##0%");
    // setValue shows the formatted 40% and raises Change exactly once, and propertiesChanged turns
    // true.
    box.setValue(40);
    EXPECT_EQ(view.shown, "40%");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(box.value(), 40);
    EXPECT_TRUE(box.propertiesChanged());
}

TEST_F(NumberBoxTest, ChangeFollowsTheNumberNotTheText) {
    // Empty text sets 0, shown as 0.00. Entering focus selects all four characters, left-aligns
    // the text and sinks the box. The keys 4 and 0 each change the number, but the trailing point
    // leaves 40 unchanged and raises nothing.
    box.setValue("");
    EXPECT_EQ(view.shown, "0.00");
    changes = 0;
    box.focusEntered();
    EXPECT_EQ(view.shown, "0.00");
    EXPECT_EQ(view.length, 4);
    EXPECT_FALSE(view.rightAligned);
    EXPECT_TRUE(view.sunken);
    type("4");
    EXPECT_EQ(changes, 1);
    type("0");
    EXPECT_EQ(changes, 2);
    type(".");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(view.shown, "40.");
}

TEST_F(NumberBoxTest, LimitsKeepTheirOrder) {
    // A minimum of 50, above the maximum of 20, is lowered to 20. A maximum of 10, below that
    // minimum, leaves MaxValue at 999999.99.
    box.setMaxValue("20");
    box.setMinValue("50");
    EXPECT_EQ(box.MinValue(), 20);
    box.setMaxValue("10");
    EXPECT_EQ(box.MaxValue(), 999999.99);
}

TEST_F(NumberBoxTest, TurningLimitsOnClampsTheKeptValue) {
    box.setFormat("#0");
    // Turning limits on clamps the kept 3 up to 25. Setting the maximum again clamps 120 down to
    // 95.
    box.setValue(3);
    box.setMinValue("25");
    box.setMaxValue("95");
    box.setUseMaxMinValues(true);
    EXPECT_EQ(view.shown, "25");
    box.setValue(120);
    box.setMaxValue("95");
    EXPECT_EQ(view.shown, "95");
}

TEST_F(NumberBoxTest, LockedFieldRefusesEveryKey) {
    // A locked field stays right-aligned on focus, and every key returns 0, Backspace included.
    box.setLocked(true);
    box.focusEntered();
    EXPECT_TRUE(view.rightAligned);
    for (const char key : std::string("1.-\b"))
        EXPECT_EQ(box.keyPress(key), 0) << key;
}

TEST_F(NumberBoxTest, CopyAndCut) {
    box.setValue(12);
    box.focusEntered();
    // Copy takes the shown text 12.00 as it is. Cut empties the box, and the value then reads 0.
    box.keyDown('C', 2);
    EXPECT_EQ(clipboard.contents, "12.00");
    box.keyDown('X', 2);
    EXPECT_EQ(view.shown, "");
    EXPECT_EQ(box.value(), 0);
}

TEST_F(NumberBoxTest, ColoursAreHexLiterals) {
    // Colours are &H…& hex literals, parsed to 0xFF8000 and given back in the same form. Bad or
    // empty text throws std::invalid_argument and leaves the colour at &H00000000&, while plain
    // decimal 255 is accepted.
    box.setBackColor("&H00FF8000&");
    EXPECT_EQ(view.back, 0xFF8000u);
    EXPECT_EQ(box.BackColor(), "&H00FF8000&");
    EXPECT_THROW(box.setForeColor("&HXYZ&"), std::invalid_argument);
    EXPECT_THROW(box.setForeColor(""), std::invalid_argument);
    EXPECT_EQ(box.ForeColor(), "&H00000000&");
    box.setForeColor("255");
    EXPECT_EQ(view.fore, 255u);
}

TEST_F(NumberBoxTest, PropertiesRoundTripWithDefaults) {
    PropertyBag fresh;
    // An empty bag gives the defaults. Writing them back yields ten entries, with BackColor white
    // as &H00FFFFFF&.
    box.readProperties(fresh);
    EXPECT_EQ(box.Format(), NumberBox::kDefaultFormat);
    EXPECT_EQ(box.MaxValue(), 999999.99);
    EXPECT_EQ(view.shown, "0.00");
    box.writeProperties(fresh);
    EXPECT_EQ(fresh.size(), 10u);
    EXPECT_EQ(fresh["BackColor"], "&H00FFFFFF&");

    PropertyBag bag{{"Format", "#0"},
                    {"Value", "75"},
                    {"MinValue", "25"},
                    {"MaxValue", "95"},
                    {"UseMaxMinValues", "True"},
                    {"PositiveOnly", "True"}};
    // Reading the bag applies the #0 format, so 75 shows without decimals and two characters can
    // be typed. Writing back yields each key with the same text, True included.
    box.readProperties(bag);
    EXPECT_EQ(view.shown, "75");
    EXPECT_EQ(box.maxTypedLength(), 2);
    PropertyBag written;
    box.writeProperties(written);
    for (const auto& [key, value] : bag)
        EXPECT_EQ(written[key], value) << key;
}

} // namespace
} // namespace korvane
