// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/difference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using mirelo::CriticalDifference;
using mirelo::DifferenceInScalePoints;
using mirelo::IsSignificantDifference;
using mirelo::kZTwoSided10Percent;
using mirelo::kZTwoSided1Percent;
using mirelo::kZTwoSided5Percent;
using mirelo::StandardScoreDifference;

namespace
{

constexpr double kInf = std::numeric_limits<double>::infinity();
// NaN is unequal even to itself, so it serves only as an input in the tables below. The outcome
// expected for it is an empty optional or false, which can be compared.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// |actual - expected| <= 1e-12 * |expected|; an expected 0 must come out exactly.
::testing::AssertionResult NearRelative(double actual, long double expected)
{
    // The long double reference promotes actual, so the subtraction and std::fabs run in long
    // double and the reference is not first rounded to a double.
    const long double error = std::fabs(actual - expected);
    // The comparison is <= and not <, so an exact result for an expected 0 passes as 0 <= 0. A NaN
    // actual makes the error NaN, the comparison is false and the check fails as it should.
    if (error <= 1e-12L * std::fabs(expected)) {
        return ::testing::AssertionSuccess();
    }
    // Hexfloat prints the exact bits, so values that differ only in the last place still look
    // different. The stream goes back to the default format for the relative error, which is
    // easier to read in decimal.
    return ::testing::AssertionFailure()
           << std::hexfloat << actual << " expected " << static_cast<double>(expected)
           << std::defaultfloat << " (relative error " << error / std::fabs(expected) << ")";
}

TEST(DifferenceQuantiles, AreTheTwoSidedQuantilesOfTheStatisticsLibraries)
{
    // The values the statistics libraries give, digit for digit.
    EXPECT_EQ(kZTwoSided10Percent, 0x1.a515209676abbp+0);
    EXPECT_EQ(kZTwoSided5Percent, 0x1.f5c0331eeff84p+0);
    EXPECT_EQ(kZTwoSided1Percent, 0x1.49b4c64d69160p+1);
    // Each within two units in the last place of sqrt(2) * erfinv(1 - alpha), to 25 digits,
    // computed with 300-bit arithmetic.
    EXPECT_NEAR(kZTwoSided10Percent, 1.644853626951472714863849, 4.5e-16);
    EXPECT_NEAR(kZTwoSided5Percent, 1.959963984540054235524594, 4.5e-16);
    // The tolerance is doubled because doubles from 2 to 4 lie 4.44e-16 apart, twice the spacing
    // between 1 and 2. Two units in the last place are therefore about 8.9e-16 here and 4.4e-16
    // for the other two.
    EXPECT_NEAR(kZTwoSided1Percent, 2.575829303548900760978577, 9e-16);
    // The default is an index into the probabilities table, so reordering the table without moving
    // the index fails here.
    EXPECT_STREQ(mirelo::kDifferenceProbabilities[mirelo::kDefaultDifferenceProbability].text,
                 "5%");
}

// The expected value is (score1 - mean1) / sd1 - (score2 - mean2) / sd2. For T 62 against T 45
// that is 1.2 - (-0.5) = 1.7, and swapping the two scores flips the sign.
struct StandardCase {
    const char* name;
    double score1, mean1, sd1, score2, mean2, sd2;
    long double expected;
};

// Reference values computed independently with 300-bit arithmetic from the same double inputs
// (39.1 is the double nearest 39.1, not the decimal), given to 21 significant digits.
const StandardCase kStandardCases[] = {
    {"T 62 against T 45", 62, 50, 10, 45, 50, 10, 1.7L},
    {"T 45 against T 62", 45, 50, 10, 62, 50, 10, -1.7L},
    {"T 39.1 against IQ 74.02", 39.1, 50, 10, 74.02, 100, 15, 0.642000000000000407378L},
    {"stanine 3.5 against Z 112", 3.5, 5, 2, 112, 100, 10, -1.95L},
    {"IQ 87.3 against IQ 121.9", 87.3, 100, 15, 121.9, 100, 15, -2.3066666666666672351L},
    {"inexact quotients 0.1 / 0.3 and -0.2 / 0.7", 0.1, 0, 0.3, -0.2, 0, 0.7,
     0.619047619047619112445L},
    {"user scale with decimals", 12.345, 10.5, 2.25, 9.875, 10.5, 2.25, 1.09777777777777806199L},
    {"scores far out on a wide scale", 1e300, 0, 1e299, -1e300, 0, 1e299, 20.0L},
    {"tiny SDs", 1e-300, 0, 3e-301, 0, 0, 1e-300, 3.33333333333333342543L},
    {"nearly equal large standard scores", 1e17, 0, 1, 99999999999999984, 0, 1, 16.0L},
};

// The last rows strain the arithmetic: 1e300 / 1e299 against its negative gives 10 + 10 = 20, and
// at 1e17 neighbouring doubles are 16 apart, so the smallest possible difference there must come
// out as 16.
TEST(StandardScoreDifference, MatchesReferenceToRelative1e12)
{
    for (const StandardCase& c : kStandardCases) {
        SCOPED_TRACE(c.name);
        const std::optional<double> d =
            StandardScoreDifference(c.score1, c.mean1, c.sd1, c.score2, c.mean2, c.sd2);
        // ASSERT leaves the test here, so an empty optional is not dereferenced on the next line.
        // The rows after a failing one are then not run.
        ASSERT_TRUE(d.has_value());
        EXPECT_TRUE(NearRelative(*d, c.expected));
    }
}

// The expected 0.0 is compared exactly, without a tolerance. It also demands a value, since an
// empty optional is unequal to any number.
TEST(StandardScoreDifference, EqualStandingOnDifferentScalesIsNoDifference)
{
    // IQ 115 and T 60 both stand one SD above their means.
    EXPECT_EQ(StandardScoreDifference(115, 100, 15, 60, 50, 10), 0.0);
    EXPECT_EQ(StandardScoreDifference(50, 50, 10, 50, 50, 10), 0.0);
}

TEST(StandardScoreDifference, NoValueOutsideItsDomain)
{
    struct Case {
        const char* name;
        double score1, mean1, sd1, score2, mean2, sd2;
    };
    // Checking the result alone would not catch every row: an infinite SD makes its quotient 0 and
    // a negative one gives -1.2, both ordinary numbers. In the last row each quotient fits a
    // double, but their difference of 3.4e308 does not.
    const Case cases[] = {
        {"first SD 0", 62, 50, 0, 45, 50, 10},
        {"second SD 0", 62, 50, 10, 45, 50, 0},
        {"SD -0", 62, 50, -0.0, 45, 50, 10},
        {"negative SD", 62, 50, -10, 45, 50, 10},
        {"NaN score", kNaN, 50, 10, 45, 50, 10},
        {"NaN mean", 62, 50, 10, 45, kNaN, 10},
        {"NaN SD", 62, 50, 10, 45, 50, kNaN},
        {"infinite score", 62, 50, 10, kInf, 50, 10},
        {"infinite mean", 62, -kInf, 10, 45, 50, 10},
        {"infinite SD", 62, 50, kInf, 45, 50, 10},
        {"beyond the double range", 1e300, 0, 1e-300, 0, 0, 1},
        {"opposite extremes add up beyond the range", 1.7e308, 0, 1, -1.7e308, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StandardScoreDifference(c.score1, c.mean1, c.sd1, c.score2, c.mean2, c.sd2),
                  std::nullopt);
    }
}

struct CriticalCase {
    const char* name;
    double reliability1, reliability2, z;
    long double expected;
};

// Reference values as above: z * sqrt(2 - r1 - r2) with 300-bit arithmetic.
const CriticalCase kCriticalCases[] = {
    {"r .80 .80 at 5%: the worked example", 0.8, 0.8, kZTwoSided5Percent, 1.23959006460912314725L},
    {"r .90 .70 at 10%", 0.9, 0.7, kZTwoSided10Percent, 1.04029677575111506405L},
    {"r .85 .91 at 1%", 0.85, 0.91, kZTwoSided1Percent, 1.26189349164067395053L},
    {"r 0 and 0: the lower end", 0, 0, kZTwoSided5Percent, 2.7718076486993559414L},
    {"r 1 and 0", 1, 0, kZTwoSided5Percent, 1.95996398454005427148L},
    {"r .01 and .99", 0.01, 0.99, kZTwoSided10Percent, 1.64485362695147264314L},
    {"r .99 and .99", 0.99, 0.99, kZTwoSided1Percent, 0.364277273543690105893L},
    {"r .999999 and 1: near the upper end", 0.999999, 1, kZTwoSided5Percent,
     0.00195996398456823430488L},
    // 2 - r1 is 1 + 2^-53, which a double would round to 1 and leave nothing under the root.
    {"r 1 - 2^-53 and 1", 0x1.fffffffffffffp-1, 1, kZTwoSided5Percent,
     0.0000000206515762858044798777L},
    {"z 3.1 with r .5 and .6", 0.5, 0.6, 3.1, 2.9409182239565928993L},
};

TEST(CriticalDifference, MatchesReferenceToRelative1e12)
{
    for (const CriticalCase& c : kCriticalCases) {
        SCOPED_TRACE(c.name);
        const std::optional<double> critical =
            CriticalDifference(c.reliability1, c.reliability2, c.z);
        ASSERT_TRUE(critical.has_value());
        // The relative tolerance matters for the rows near the upper end: an absolute 1e-12 would
        // accept a result of about 2e-8 with only its first few digits right.
        EXPECT_TRUE(NearRelative(*critical, c.expected));
    }
}

TEST(CriticalDifference, WorkedExampleInScalePoints)
{
    // Two scores of one scale with SD 10 and reliabilities .80 at 5 %: 12.40 points.
    const std::optional<double> critical = CriticalDifference(0.8, 0.8, kZTwoSided5Percent);
    ASSERT_TRUE(critical.has_value());
    // The product is 12.3959, and the tolerance of 0.005 accepts what rounds to 12.40.
    EXPECT_NEAR(*critical * 10, 12.40, 0.005);
    // Both arguments must be in the same unit. The critical difference comes in standard score
    // units, so it is multiplied by the SD of 10 before it meets a difference in points.
    EXPECT_TRUE(IsSignificantDifference(17, *critical * 10));
    EXPECT_FALSE(IsSignificantDifference(12, *critical * 10));
}

// With both reliabilities 1 the root is sqrt(2 - 1 - 1) = 0, so the result is exactly 0 even for a
// z of 1e300. This is a valid value, unlike the empty result for input outside the domain.
TEST(CriticalDifference, PerfectReliabilitiesLeaveNoMargin)
{
    EXPECT_EQ(CriticalDifference(1, 1, kZTwoSided1Percent), 0.0);
    EXPECT_EQ(CriticalDifference(1, 1, 1e300), 0.0);
}

TEST(CriticalDifference, NoValueOutsideItsDomain)
{
    struct Case {
        const char* name;
        double reliability1, reliability2, z;
    };
    // Both ends, 0 and 1, are valid, as the reference table shows, and the nearest doubles beyond
    // them are not. Each reliability has to be checked by itself: with 0.8 as the other one, a
    // value just above 1 still leaves about 0.2 under the root, and -2^-1074 vanishes in the sum.
    const Case cases[] = {
        {"first reliability below 0", -0.01, 0.8, kZTwoSided5Percent},
        {"second reliability above 1", 0.8, 1.01, kZTwoSided5Percent},
        {"reliability just above 1", 0x1.0000000000001p+0, 0.8, kZTwoSided5Percent},
        {"reliability just below 0", 0.8, -0x1p-1074, kZTwoSided5Percent},
        {"reliability in percent", 80, 80, kZTwoSided5Percent},
        {"NaN reliability", kNaN, 0.8, kZTwoSided5Percent},
        {"infinite reliability", 0.8, -kInf, kZTwoSided5Percent},
        {"z 0", 0.8, 0.8, 0},
        {"z -0", 0.8, 0.8, -0.0},
        {"negative z", 0.8, 0.8, -1.96},
        {"NaN z", 0.8, 0.8, kNaN},
        {"infinite z", 0.8, 0.8, kInf},
        {"product beyond the double range", 0, 0, 1.7e308},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CriticalDifference(c.reliability1, c.reliability2, c.z), std::nullopt);
    }
}

TEST(IsSignificantDifference, GreaterThanTheCriticalDifferenceInEitherDirection)
{
    struct Case {
        double difference;
        double critical;
        bool significant;
    };
    // Comparisons with NaN are false, so a NaN on either side is not significant. Rewriting the
    // test as the negation of "less than or equal" would turn those two rows true.
    const Case cases[] = {
        {1.7, 1.2395900646091231, true},
        {-1.7, 1.2395900646091231, true},
        {1.2, 1.2395900646091231, false},
        {-1.2, 1.2395900646091231, false},
        {0.5, 0.5, false}, // equal is not greater
        {-0.5, 0.5, false},
        {std::nextafter(0.5, 1.0), 0.5, true},
        {0.0, 0.0, false},
        {1e-300, 0.0, true}, // perfect reliabilities: any difference counts
        {kNaN, 1.0, false},
        {1.0, kNaN, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.difference << " against " << c.critical);
        EXPECT_EQ(IsSignificantDifference(c.difference, c.critical), c.significant);
    }
}

// Two scores of one scale in its points: the scores' own difference and the critical difference
// times the SD, each stored as a double.
TEST(DifferenceInScalePoints, ScoresOwnDifferenceAndCriticalTimesSd)
{
    using Points = mirelo::ScalePointsDifference;
    // CriticalDifference(.90, .80) and (.80, .80) at 5 %, as they are stored.
    constexpr double kCritical9080 = 0x1.12d1f9f813715p+0; // 1.0735
    constexpr double kCritical8080 = 0x1.3d55c643f1557p+0; // 1.2396
    struct Case {
        const char* name;
        double score1, score2, sd, criticalZ;
        // Both numbers or neither: in the row with SD 1e308 the difference of 1 is fine, but 1e308
        // * 10 overflows and the whole result is empty.
        std::optional<Points> expected;
    };
    const Case cases[] = {
        {"T 62 against T 45", 62, 45, 10, kCritical9080, Points{17, 0x1.57867876184dap+3}},
        {"the order gives the sign", 45, 62, 10, kCritical9080, Points{-17, 0x1.57867876184dap+3}},
        // 62.4 - 50 is exact in extended precision; stored, it is the double below 12.4.
        {"T 62.4 against T 50", 62.4, 50, 10, kCritical8080,
         Points{0x1.8ccccccccccccp+3, 0x1.8cab37d4edaadp+3}},
        {"difference beyond the double range", 1e308, -1e308, 10, 1, std::nullopt},
        {"critical beyond the double range", 1, 0, 1e308, 10, std::nullopt},
        {"NaN score", kNaN, 1, 1, 1, std::nullopt},
        {"NaN critical", 1, 1, 1, kNaN, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Equality is exact here, with no tolerance, so the expected points are written in hex
        // where a decimal literal could name a neighbouring double.
        EXPECT_EQ(DifferenceInScalePoints(c.score1, c.score2, c.sd, c.criticalZ), c.expected);
    }
    // The critical differences above are the stored CriticalDifference.
    EXPECT_EQ(CriticalDifference(0.9, 0.8, kZTwoSided5Percent), kCritical9080);
    // This ties the constants fed to the table to what CriticalDifference returns, so a change in
    // its last bit shows up here and the rows do not go on using an outdated input.
    EXPECT_EQ(CriticalDifference(0.8, 0.8, kZTwoSided5Percent), kCritical8080);
}

} // namespace
