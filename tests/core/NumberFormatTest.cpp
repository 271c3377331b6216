/*
 * Checks formatNumber against picture strings. '#' is an optional digit and '0' a required one. A
 * comma groups thousands, the digits after '.' fix the decimal places, and '%' is copied as a
 * literal. Rounding goes half to even.
 */
#include "core/NumberFormat.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

struct FormatCase {
    double value;
    const char* pattern;
    const char* expected;
};

class FormatNumber : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumber, FollowsThePicture) {
    const auto& c = GetParam();
    EXPECT_EQ(formatNumber(c.value, c.pattern), c.expected) << c.value << " " << c.pattern;
}

// In these cases 42.5 gives 42 and 43.5 gives 44 (ties to even). 1234 under "000" keeps all four
// digits, since the picture sets a minimum, not a maximum. 40 under "##0%" gives "40%", so the
// value is not scaled by 100. -0.001 rounds to "0.00" with no minus sign.
INSTANTIATE_TEST_SUITE_P(
    Pictures, FormatNumber,
    testing::Values(FormatCase{0, "##0", "0"}, FormatCase{100, "##0", "100"},
                    FormatCase{42.5, "##0", "42"}, FormatCase{43.5, "##0", "44"},
                    FormatCase{7, "#0", "7"}, FormatCase{0, "#0", "0"}, FormatCase{7, "000", "007"},
                    FormatCase{1234, "000", "1234"}, FormatCase{2400, "####0", "2400"},
                    FormatCase{1234, "#,##0", "1,234"}, FormatCase{999, "#,##0", "999"},
                    FormatCase{0, "###,##0", "0"}, FormatCase{16384, "###,##0", "16,384"},
                    FormatCase{1234567.0, "###,##0", "1,234,567"},
                    FormatCase{500107862016.0, "###,###,###,##0", "500,107,862,016"},
                    FormatCase{2.4, "#0.00", "2.40"}, FormatCase{0.5, "#0.00", "0.50"},
                    FormatCase{12.345, "#0.00", "12.35"}, FormatCase{-3, "##0", "-3"},
                    FormatCase{-0.001, "#0.00", "0.00"}, FormatCase{40, "##0%", "40%"},
                    FormatCase{1234.5, "###,##0.00", "1,234.50"}));

} // namespace
} // namespace korvane
