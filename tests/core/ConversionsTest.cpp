/*
 * Checks the text-to-number conversions. Integer conversions round ties to even, trim surrounding
 * spaces, accept a sign and an exponent, and return an empty optional for text that is not a
 * number, for infinity, NaN or overflow. Boolean text is read case-insensitively as a word or a
 * number. Single-precision values print so that reading them back gives the same float.
 */
#include "core/Conversions.h"

#include <gtest/gtest.h>

#include <optional>

namespace korvane {
namespace {

// An empty expected value means the conversion must fail.
struct Int16Case {
    const char* text;
    std::optional<std::int16_t> expected;
};

class ToInt16 : public testing::TestWithParam<Int16Case> {};

TEST_P(ToInt16, RoundsTiesToEvenAndFailsOnBadText) {
    EXPECT_EQ(toInt16(GetParam().text), GetParam().expected) << GetParam().text;
}

// 32767.5 fails because the tie rounds to the even 32768, one past the int16 maximum, while
// 12.4999 is below the tie and gives 12.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToInt16,
    testing::Values(Int16Case{"12.5", 12}, Int16Case{"13.5", 14}, Int16Case{"-2.5", -2},
                    Int16Case{"-3.5", -4}, Int16Case{" 75 ", 75}, Int16Case{"+7", 7},
                    Int16Case{"12.4999", 12}, Int16Case{"1e2", 100}, Int16Case{"32767", 32767},
                    Int16Case{"32767.5", std::nullopt}, Int16Case{"-32768", -32768},
                    Int16Case{"-32769", std::nullopt}, Int16Case{"word", std::nullopt},
                    Int16Case{"", std::nullopt}, Int16Case{"12abc", std::nullopt},
                    Int16Case{"inf", std::nullopt}, Int16Case{"nan", std::nullopt}));

TEST(ToInt32, CoversTheWiderRange) {
    // 100000.5 is a tie and goes to the even 100000. 2147483648 is one past the int32 maximum.
    EXPECT_EQ(toInt32("100000.5"), 100000);
    EXPECT_EQ(toInt32("2147483647"), 2147483647);
    EXPECT_EQ(toInt32("2147483648"), std::nullopt);
}

struct BoolCase {
    const char* text;
    std::optional<bool> expected;
};

class ToBool : public testing::TestWithParam<BoolCase> {};

TEST_P(ToBool, AcceptsWordsInAnyCaseAndNumbers) {
    EXPECT_EQ(toBool(GetParam().text), GetParam().expected) << GetParam().text;
}

// Any non-zero number is true, including -1 and 2.5. Only zero is false, and other words such as
// "yes" fail.
INSTANTIATE_TEST_SUITE_P(Cases, ToBool,
                         testing::Values(BoolCase{"True", true}, BoolCase{"fALSE", false},
                                         BoolCase{"TRUE", true}, BoolCase{"0", false},
                                         BoolCase{"1", true}, BoolCase{"-1", true},
                                         BoolCase{"2.5", true}, BoolCase{"yes", std::nullopt},
                                         BoolCase{"", std::nullopt}));

TEST(ToSingle, ReadsDecimalTextAndRejectsOverflow) {
    EXPECT_FLOAT_EQ(*toSingle("1234.5"), 1234.5f);
    EXPECT_FLOAT_EQ(*toSingle("-0.25"), -0.25f);
    // 1e39 lies beyond the float range. A comma is not accepted as the decimal separator.
    EXPECT_EQ(toSingle("1e39"), std::nullopt);
    EXPECT_EQ(toSingle("1,5"), std::nullopt);
}

TEST(SingleText, RoundTripsThroughToSingle) {
    // The loop covers a value with many digits (3.3333333) and a large exponent, so the printed
    // text must carry enough digits to restore the exact float.
    for (const float value : {0.0f, 1234.5f, -7.125f, 3.3333333f, 1e20f})
        EXPECT_EQ(*toSingle(singleText(value)), value);
    // A whole number prints with no decimal point or trailing zeros.
    EXPECT_EQ(singleText(9165.0f), "9165");
}

TEST(RoundHalfEven, BreaksTiesTowardEven) {
    EXPECT_EQ(roundHalfEven(0.5), 0.0);
    EXPECT_EQ(roundHalfEven(1.5), 2.0);
    EXPECT_EQ(roundHalfEven(2.5), 2.0);
    EXPECT_EQ(roundHalfEven(-0.5), 0.0);
    EXPECT_EQ(roundHalfEven(-1.5), -2.0);
    // Only an exact .5 is a tie: 2.5000001 lies above it and rounds up to 3. 62.5 goes down to the
    // even 62, and 87.5 goes up to the even 88.
    EXPECT_EQ(roundHalfEven(2.5000001), 3.0);
    EXPECT_EQ(roundHalfEven(62.5), 62.0);
    EXPECT_EQ(roundHalfEven(87.5), 88.0);
}

} // namespace
} // namespace korvane
