// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/percentile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using mirelo::FormatPercentileRank;
using mirelo::PercentileRank;

namespace
{

// Checks the percentile rank of a normally distributed score, 100 * Phi((value - mean) / sd), and
// the short text made from it. One table compares ranks with reference values by relative error,
// others cover saturation at both ends and input that has no rank. PercentileRank reports such
// input as an empty optional, so the tests look for a value before they read it, except where the
// arguments are plainly valid. FormatPercentileRank takes a bare double and is tested apart from
// the calculation.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct RankCase {
    const char* name;
    double value;
    double mean;
    double sd;
    double expected; // 100 * Phi(z) to 300 bits, rounded to the nearest double
};

// Reference values computed independently with arbitrary-precision arithmetic from the same
// double inputs (62.98 is the double nearest 62.98, not the decimal).
const RankCase kRankCases[] = {
    {"mean itself", 0, 0, 1, 0x1.9p+5},
    {"+1 SD", 1, 0, 1, 0x1.5089b3b61a53ap+6},
    {"-1 SD", -1, 0, 1, 0x1.fbb2624f2d631p+3},
    {"+2 SD", 2, 0, 1, 0x1.86e662f0e9278p+6},
    {"-2 SD", -2, 0, 1, 0x1.2333a1e2db10bp+1},
    {"z 1.96", 1.96, 0, 1, 0x1.8600372d6bd29p+6},
    {"+3 SD", 3, 0, 1, 0x1.8f75c53ba87c5p+6},
    {"-3 SD", -3, 0, 1, 0x1.147588af0761p-3},
    {"+5 SD", 5, 0, 1, 0x1.8ffff87c50597p+6},
    {"+8 SD: one step below 100", 8, 0, 1, 0x1.8fffffffffffcp+6},
    {"-5 SD", -5, 0, 1, 0x1.e0ebe9a3e07cdp-16},
    {"-8 SD", -8, 0, 1, 0x1.182acad126b09p-44},
    {"-10 SD", -10, 0, 1, 0x1.cc9783afc84a5p-71},
    {"-20 SD", -20, 0, 1, 0x1.5e93b3cb245dep-288},
    {"-30 SD", -30, 0, 1, 0x1.256cef2c9efcep-649},
    {"-37 SD", -37, 0, 1, 0x1.7f6ffb45efa08p-988},
    {"-37.5 SD: the last normal doubles", -37.5, 0, 1, 0x1.9df358d8d2eb6p-1015},
    {"T 60", 60, 50, 10, 0x1.5089b3b61a53ap+6},
    {"T 65", 65, 50, 10, 0x1.7546f14d952fap+6},
    {"T 70", 70, 50, 10, 0x1.86e662f0e9278p+6},
    {"T 39.1", 39.1, 50, 10, 0x1.b9241a933408ep+3},
    {"T 51.9", 51.9, 50, 10, 0x1.cc46beba87143p+5},
    {"IQ 130", 130, 100, 15, 0x1.86e662f0e9278p+6},
    {"IQ 62.98", 62.98, 100, 15, 0x1.5bd3f9014ae3cp-1},
    {"IQ 74.02", 74.02, 100, 15, 0x1.0a79b3cd473a8p+2},
    {"stanine 3.5", 3.5, 5, 2, 0x1.6a9a9043bc58dp+4},
    {"inexact quotient 0.1 / 0.3", 0.1, 0, 0.3, 0x1.f87269dd2721bp+5},
};

TEST(PercentileRank, MatchesReferenceToRelative1e12)
{
    for (const RankCase& c : kRankCases) {
        SCOPED_TRACE(c.name);
        const std::optional<double> pr = PercentileRank(c.value, c.mean, c.sd);
        ASSERT_TRUE(pr.has_value());
        // The tolerance scales with the expected rank because the table reaches down to about
        // 1e-305. At -10 SD the rank is near 7.6e-22, and an absolute limit of 1e-12 would accept
        // 0 there.
        EXPECT_LE(std::fabs(*pr - c.expected), 1e-12 * c.expected)
            << std::hexfloat << *pr << " expected " << c.expected;
    }
}

TEST(PercentileRank, ExtremesSaturateWithoutFaults)
{
    struct Case {
        const char* name;
        double value;
        double mean;
        double sd;
        // A negative number is no rank but a marker: the result must be positive and subnormal,
        // with no exact value asked for.
        double expected;
    };
    // 1.7e308 - (-1.7e308) exceeds the double range, and dividing by 4.9e-324 enlarges it further,
    // yet the rank must end at exactly 100 or 0. In the last row both tiny numbers are equal, so z
    // is 1 and the rank is that of +1 SD.
    const Case cases[] = {
        {"+9 SD rounds to 100", 9, 0, 1, 100.0},
        {"-38 SD is subnormal", -38, 0, 1, -1.0},
        {"-40 SD is 0", -40, 0, 1, 0.0},
        {"-200 SD is 0", -200, 0, 1, 0.0},
        {"widest spread of doubles, upper", 1.7e308, -1.7e308, 4.9e-324, 100.0},
        {"widest spread of doubles, lower", -1.7e308, 1.7e308, 4.9e-324, 0.0},
        {"tiny difference on a tiny SD", 4.9e-324, 0, 4.9e-324, 0x1.5089b3b61a53ap+6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<double> pr = PercentileRank(c.value, c.mean, c.sd);
        ASSERT_TRUE(pr.has_value());
        if (c.expected < 0) {
            EXPECT_GT(*pr, 0.0);
            // min() is the smallest positive normal double, not the most negative one.
            EXPECT_LT(*pr, std::numeric_limits<double>::min());
        } else {
            EXPECT_EQ(*pr, c.expected);
        }
    }
}

TEST(PercentileRank, NoValueWithoutSpreadOrForNonFiniteInput)
{
    struct Case {
        const char* name;
        double value;
        double mean;
        double sd;
    };
    // With SD 0 and a score on the mean the quotient would be 0 / 0. Infinite input is refused as
    // well, although an infinite score would have an obvious limit.
    const Case cases[] = {
        {"SD 0", 50, 50, 0},
        {"SD -0", 50, 50, -0.0},
        {"negative SD", 60, 50, -10},
        {"NaN value", kNaN, 50, 10},
        {"NaN mean", 60, kNaN, 10},
        {"NaN SD", 60, 50, kNaN},
        {"infinite value", kInf, 50, 10},
        {"infinite mean", 60, -kInf, 10},
        {"infinite SD", 60, 50, kInf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PercentileRank(c.value, c.mean, c.sd), std::nullopt);
    }
}

TEST(PercentileRank, BandBoundsAreSymmetric)
{
    // Phi(-z) + Phi(z) == 1: the two sides of the average band add up to 100.
    for (double z : {0.5, 1.0, 1.644810267, 2.0, 3.0}) {
        SCOPED_TRACE(z);
        // Both optionals are read unchecked, which holds because the SD is 10 and the scores are
        // finite. For z = 1 the scores are 60 and 40, with ranks of about 84.13 and 15.87.
        const double sum =
            *PercentileRank(50 + 10 * z, 50, 10) + *PercentileRank(50 - 10 * z, 50, 10);
        EXPECT_NEAR(sum, 100.0, 1e-13);
    }
}

TEST(FormatPercentileRank, WholeNumbersTiesToEvenAndTheEnds)
{
    struct Case {
        double pr;
        const char* text;
    };
    // The rank is rounded first and the ends are chosen from the rounded number: 0.5 goes to 0 and
    // reads <1, 99.5 goes to 100 and reads >99, while 99.49999999999999 still reads 99. Ranks
    // outside 0 to 100 join the nearer end. NaN compares false with everything, so it needs its
    // own answer, the empty text.
    const Case cases[] = {
        {0x1.5089b3b61a53ap+6, "84"}, // T 60
        {0x1.86e662f0e9278p+6, "98"}, // T 70
        {50.0, "50"},
        {84.5, "84"}, // tie down to even
        {85.5, "86"}, // tie up to even
        {2.5, "2"},
        {1.5, "2"},
        {3.5, "4"},
        {98.5, "98"},
        {0.5, "<1"}, // tie to 0
        {0.49999999999999994, "<1"},
        {0.5000000000000001, "1"},
        {1.0, "1"},
        {0.13498980316300946, "<1"},
        {0.0, "<1"},
        {-0.0, "<1"},
        {4.9e-324, "<1"},
        {-3.0, "<1"},
        {99.49999999999999, "99"},
        {99.5, ">99"}, // tie to 100
        {99.99999999999994, ">99"},
        {100.0, ">99"},
        {250.0, ">99"},
        {kInf, ">99"},
        {-kInf, "<1"},
        {kNaN, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pr);
        EXPECT_EQ(FormatPercentileRank(c.pr), c.text);
    }
}

} // namespace
