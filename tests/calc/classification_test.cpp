// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/classification.h"
#include "calc/numbers.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <iterator>
#include <limits>
#include <optional>
#include <string>

using mirelo::CalcError;
using mirelo::ClassificationResult;
using mirelo::Classify;
using mirelo::DecimalsDigitFromMeanText;
using mirelo::kZKl10Percent;
using mirelo::kZKl5Percent;
using mirelo::ParseDecimal;

namespace
{

constexpr const char* kBelow = "unterdurchschnittlich";
constexpr const char* kBelowToAbove = "unterdurchschnittlich - überdurchschnittlich";
constexpr const char* kBelowToAverage = "unterdurchschnittlich - durchschnittlich";
constexpr const char* kAverage = "durchschnittlich";
constexpr const char* kAverageToAbove = "durchschnittlich - überdurchschnittlich";
constexpr const char* kAbove = "überdurchschnittlich";

// One calculation as the window runs it: the three fields' texts through ParseDecimal, the
// reliability in hundredths, the quantile and the decimals in effect.
struct TextCase {
    const char* name;
    const char* tw;
    const char* m;
    const char* sd;
    int reliability;
    double z;
    int decimals;
    const char* left;
    const char* right;
    const char* verdict;
};

void ExpectClassified(const TextCase& c)
{
    SCOPED_TRACE(c.name);
    const ClassificationResult r = Classify(ParseDecimal(c.tw), ParseDecimal(c.m),
                                            ParseDecimal(c.sd), c.reliability, c.z, -c.decimals);
    ASSERT_FALSE(r.error.has_value()) << r.error->what();
    EXPECT_EQ(r.left, c.left);
    EXPECT_EQ(r.right, c.right);
    EXPECT_EQ(r.verdict, c.verdict);
    EXPECT_TRUE(r.ok());
}

const TextCase kReferenceCases[] = {
    {"T 65: left bound 60 equals M + SD", "65", "50", "10", 90, kZKl10Percent, 0, "60", "70",
     kAverageToAbove},
    {"T 75", "75", "50", "10", 90, kZKl10Percent, 0, "70", "80", kAbove},
    {"T 30 at 5%", "30", "50", "10", 90, kZKl5Percent, 0, "24", "36", kBelow},
    {"IQ 100 R=90 at 5%", "100", "100", "15", 90, kZKl5Percent, 0, "91", "109", kAverage},
    {"IQ 100 R=50 at 5%", "100", "100", "15", 50, kZKl5Percent, 0, "79", "121", kBelowToAbove},
    {"T 45.5 one decimal", "45.5", "50", "10", 85, kZKl10Percent, 1, "39.1", "51.9",
     kBelowToAverage},
    {"stanine 5 one decimal", "5", "5", "2", 80, kZKl10Percent, 1, "3.5", "6.5", kAverage},
    {"IQ 68.5 two decimals", "68.5", "100", "15", 95, kZKl10Percent, 2, "62.98", "74.02", kBelow},
};

TEST(Classify, ReferenceTable)
{
    for (const TextCase& c : kReferenceCases) {
        ExpectClassified(c);
    }
}

// The start-up state: every field "0", reliability 10, "10%", no decimals.
TEST(Classify, StartUpFieldsGiveZeroBoundsAndAverage)
{
    ExpectClassified({"start-up", "0", "0", "0", 10, kZKl10Percent, 0, "0", "0", kAverage});
}

// The band [M - SD, M + SD] is closed: a bound on its edge counts as inside, and with an open
// band the rows with a bound on an edge would get a different verdict. R = 63 makes
// s * 1.644810267 just above 1, so the half width is just above SD. With SD 0 the band is a
// single point.
const TextCase kBandEdgeCases[] = {
    {"right bound equals M - SD", "35", "50", "10", 90, kZKl10Percent, 0, "30", "40",
     kBelowToAverage},
    {"left bound equals M + SD", "65", "50", "10", 90, kZKl10Percent, 0, "60", "70",
     kAverageToAbove},
    {"bounds equal M - SD and M + SD", "50", "50", "10", 63, kZKl10Percent, 0, "40", "60",
     kAverage},
    {"left bound equals M - SD, right above M + SD", "52", "50", "10", 63, kZKl5Percent, 0, "40",
     "64", kAverageToAbove},
    {"right bound equals M + SD, left below M - SD", "48", "50", "10", 63, kZKl5Percent, 0, "36",
     "60", kBelowToAverage},
    {"one decimal: bounds equal M - SD and M + SD", "5", "5", "1.5", 63, kZKl10Percent, 1, "3.5",
     "6.5", kAverage},
    {"SD 0: both bounds equal the mean", "7", "7", "0", 90, kZKl10Percent, 0, "7", "7", kAverage},
    {"SD 0: score above the mean", "8", "7", "0", 90, kZKl10Percent, 0, "8", "8", kAbove},
    {"SD 0: score below the mean", "6", "7", "0", 90, kZKl10Percent, 0, "6", "6", kBelow},
    {"R=100: no interval, SD 10", "60", "50", "10", 100, kZKl10Percent, 0, "60", "60", kAverage},
};

TEST(Classify, AverageBandIsClosed)
{
    for (const TextCase& c : kBandEdgeCases) {
        ExpectClassified(c);
    }
}

// The rounded bound is factor * n stored as a double, not the double nearest the decimal
// text, and M - SD, M + SD are exact sums of the doubles in extended precision.
// 68.5 - sqrt(0.05) * (1.644810267 * 15) rounds to 6298 hundredths, one unit in the last place
// above the double nearest 62.98:
//   M = 77.98: M - SD is exactly that bound (the double 77.98 lies above 77.98), so the left
//              bound is on the band's edge;
//   M = 47.98: M + SD is the double nearest 62.98, just below the left bound in binary; but
//              the bound is shown as 62.98, which is M + SD in decimal, so it is on the edge
//              too.
TEST(Classify, BoundOnTheEdgeWhateverTheStoredBits)
{
    EXPECT_EQ(mirelo::RoundToDigit(62.9821, -2), 0x1.f7d70a3d70a3ep+5);
    EXPECT_EQ(62.98, 0x1.f7d70a3d70a3dp+5);
    const TextCase cases[] = {
        {"M - SD equals the left bound", "68.5", "77.98", "15", 95, kZKl10Percent, 2, "62.98",
         "74.02", kAverage},
        {"M + SD one unit below the left bound in binary", "68.5", "47.98", "15", 95, kZKl10Percent,
         2, "62.98", "74.02", kAverageToAbove},
    };
    for (const TextCase& c : cases) {
        ExpectClassified(c);
        const ClassificationResult r =
            Classify(ParseDecimal(c.tw), ParseDecimal(c.m), ParseDecimal(c.sd), c.reliability, c.z,
                     -c.decimals);
        EXPECT_EQ(r.lower, 0x1.f7d70a3d70a3ep+5) << c.name;
    }
}

// Inputs where holding z * SD, s, s * (z * SD) or M -/+ SD as doubles instead of in extended
// precision changes a digit or the verdict. Several bounds are decimal ties, decided by the
// bits of the unrounded bound: 2.741 - 0.8 * (1.96 * 2) = -0.395, 95.83 - 0.8 * 19.6 = 80.15,
// 62.085 - 0.5 * 19.6 = 52.285, 60.355 -/+ 0.9 * 19.6 = 42.715 and 77.995.
const TextCase kExtendedPrecisionCases[] = {
    {"left tie 80.15, one decimal", "95.83", "100", "10", 36, kZKl5Percent, 1, "80.2", "111.5",
     kBelowToAbove},
    {"left tie 52.285", "62.085", "50", "10", 75, kZKl5Percent, 2, "52.29", "71.89",
     kAverageToAbove},
    {"both bounds ties, R=19", "60.355", "50", "10", 19, kZKl5Percent, 2, "42.71", "77.99",
     kAverageToAbove},
    {"left bound on a decimal tie", "2.741", "8.5", "2", 36, kZKl5Percent, 2, "-0.39", "5.88",
     kBelow},
    {"left bound near a tie, R=84", "33.039", "57.37", "11", 84, kZKl5Percent, 2, "24.42", "41.66",
     kBelow},
    {"left bound near a tie, R=19", "9.683", "5", "2", 19, kZKl5Percent, 2, "6.16", "13.21",
     kAverageToAbove},
};

// Bounds shown equal to a band edge that in binary lie on the wrong side of it: M - SD (or
// M + SD) in extended precision just above (below) the rounded bound. Shown, the bound is the
// edge, so it counts as inside the band.
const TextCase kShownOnTheEdgeCases[] = {
    {"issue case: M 0.3, SD 0.1, both bounds on the edges", "0.3", "0.3", "0.1", 90, kZKl10Percent,
     1, "0.2", "0.4", kAverage},
    {"issue case: T-scale, five decimals, left bound 60.00000", "64.65223", "50", "10", 92,
     kZKl10Percent, 5, "60.00000", "69.30446", kAverageToAbove},
    {"M - SD just above the right bound in binary", "76.013", "80.7", "2.76", 82, kZKl10Percent, 2,
     "74.09", "77.94", kBelowToAverage},
    {"M + SD just below the right bound in binary", "65", "56.93", "12.22", 97, kZKl5Percent, 2,
     "60.85", "69.15", kAverage},
    {"M + SD against the right bound, SD 0.7", "7.64", "7.64", "0.7", 74, kZKl5Percent, 2, "6.94",
     "8.34", kAverage},
    {"right bound on M - SD 0.2, left bound below", "0.15", "0.3", "0.1", 90, kZKl10Percent, 1,
     "0.1", "0.2", kBelowToAverage},
    {"left bound on M + SD 0.4, right bound above", "0.45", "0.3", "0.1", 90, kZKl10Percent, 1,
     "0.4", "0.5", kAverageToAbove},
    {"negative edge: M -0.3, SD 0.1", "-0.3", "-0.3", "0.1", 90, kZKl10Percent, 1, "-0.4", "-0.2",
     kAverage},
    {"mean with more decimals than the bounds", "0.3", "0.30", "0.1", 90, kZKl10Percent, 1, "0.2",
     "0.4", kAverage},
    {"fine SD on a large mean", "1000.3", "1000.3", "0.1", 90, kZKl10Percent, 1, "1000.2", "1000.4",
     kAverage},
};

TEST(Classify, BoundShownOnAnEdgeIsInside)
{
    for (const TextCase& c : kShownOnTheEdgeCases) {
        ExpectClassified(c);
    }
}

// Where no bound is shown equal to an edge, the binary values decide as before: bounds one
// digit off an edge, and bounds whose text shows fewer digits than the value has.
const TextCase kNextToTheEdgeCases[] = {
    {"both bounds a few hundredths inside the band", "0.31", "0.3", "0.1", 90, kZKl10Percent, 2,
     "0.26", "0.36", kAverage},
    {"right bound one hundredth above M + SD", "0.36", "0.3", "0.1", 90, kZKl10Percent, 2, "0.31",
     "0.41", kAverageToAbove},
    {"right bound one hundredth below M - SD", "0.14", "0.3", "0.1", 90, kZKl10Percent, 2, "0.09",
     "0.19", kBelow},
    {"edge between the value and its nine digits", "100.12345675", "100.1234567", "0", 90,
     kZKl10Percent, 7, "100.1234570", "100.1234570", kAbove},
};

TEST(Classify, BoundNextToAnEdgeKeepsItsSide)
{
    for (const TextCase& c : kNextToTheEdgeCases) {
        ExpectClassified(c);
    }
}

TEST(Classify, ExtendedPrecisionDecidesCloseCases)
{
    for (const TextCase& c : kExtendedPrecisionCases) {
        ExpectClassified(c);
    }
}

// Results of a billion or more have more integer digits than the precision of 9 and are
// written in exponent notation; the decimals in effect do not change that.
const TextCase kExponentCases[] = {
    {"ten digits", "1234567890", "0", "0", 90, kZKl10Percent, 0, "1.23456789E+9", "1.23456789E+9",
     kAbove},
    {"ten digits, two decimals", "1234567890.5", "0", "0", 90, kZKl10Percent, 2, "1.23456789E+9",
     "1.23456789E+9", kAbove},
    {"rounds up to a billion", "999999999.7", "0", "0", 90, kZKl10Percent, 0, "1E+9", "1E+9",
     kAbove},
    {"nine digits stay fixed", "999999999.4", "0", "0", 90, kZKl10Percent, 0, "999999999",
     "999999999", kAbove},
    {"negative, near the 64-bit limit", "-9e18", "0", "0", 90, kZKl10Percent, 0, "-9E+18", "-9E+18",
     kBelow},
    {"interval across the exponent limit", "1e9", "1e9", "1e6", 90, kZKl5Percent, 0, "999380194",
     "1.00061981E+9", kAverage},
};

TEST(Classify, LargeBoundsUseExponentNotation)
{
    for (const TextCase& c : kExponentCases) {
        ExpectClassified(c);
    }
}

// Seven decimals come from a mean typed with seven decimals; the precision of 9 significant
// digits still limits what is shown, the remaining places are padded with zeros.
TEST(Classify, SevenDecimals)
{
    const int digit = DecimalsDigitFromMeanText("0.1234567");
    ASSERT_EQ(digit, -7);
    const TextCase cases[] = {
        {"small values show all seven", "0.12345675", "0.1234567", "0.000001", 90, kZKl10Percent, 7,
         "0.1234562", "0.1234573", kAverage},
        {"three integer digits leave six", "100.12345675", "100.1234567", "0", 90, kZKl10Percent, 7,
         "100.1234570", "100.1234570", kAbove},
    };
    for (const TextCase& c : cases) {
        ExpectClassified(c);
    }
}

// A negative standard deviation is rejected before anything is computed; zero (also a typed
// "-0") is valid.
TEST(Classify, NegativeStandardDeviationIsMalformed)
{
    for (const double sd : {-10.0, -DBL_TRUE_MIN, -std::numeric_limits<double>::infinity()}) {
        const ClassificationResult r = Classify(50, 50, sd, 90, kZKl10Percent, 0);
        ASSERT_TRUE(r.error.has_value()) << sd;
        EXPECT_EQ(r.error->kind(), CalcError::Kind::MalformedText) << sd;
        EXPECT_STREQ(r.error->what(), "Die Standardabweichung darf nicht negativ sein");
        EXPECT_FALSE(r.left || r.right || r.verdict || r.lower || r.upper) << sd;
    }
    ExpectClassified(
        {"SD typed as -0", "50", "50", "-0", 90, kZKl10Percent, 0, "50", "50", kAverage});
}

// A fault ends the calculation in the step where it happens; what earlier steps produced is
// kept, nothing of the failing step or later ones is set.
struct FaultCase {
    const char* name;
    double tw;
    double m;
    double sd;
    int reliability;
    double z;
    int digit;
    std::optional<std::string> left;
    std::optional<std::string> right;
    CalcError::Kind kind;
};

TEST(Classify, FaultKeepsTheStepsBeforeIt)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 1.96 * 1.5 is exact in a double, so with s = 0.5 (R = 75) the half width
    // 0.5 * (1.96 * 0x1.8p+1023) is exactly this double, and the left bound is exactly 0.
    const double halfWidth = 0x1.7851eb851eb85p+1023;
    const FaultCase cases[] = {
        {"reliability above 100: square root of a negative number", 50, 50, 10, 101, kZKl10Percent,
         0, std::nullopt, std::nullopt, CalcError::Kind::InvalidOperation},
        {"left bound 1e12 with seven decimals exceeds a 64-bit quotient", 1e12, 0, 1, 90,
         kZKl10Percent, -7, std::nullopt, std::nullopt, CalcError::Kind::InvalidOperation},
        {"left bound beyond the double range", -DBL_MAX, 0, 1e308, 90, kZKl5Percent, 0,
         std::nullopt, std::nullopt, CalcError::Kind::Overflow},
        {"only the right bound exceeds a 64-bit quotient", 9.2e11, 0, 1e10, 75, kZKl5Percent, -7,
         "9.102E+11", std::nullopt, CalcError::Kind::InvalidOperation},
        {"only the right bound exceeds the double range", halfWidth, 0, 0x1.8p+1023, 75,
         kZKl5Percent, 0, "0", std::nullopt, CalcError::Kind::Overflow},
        {"NaN standard deviation", 50, 50, nan, 90, kZKl10Percent, 0, std::nullopt, std::nullopt,
         CalcError::Kind::InvalidOperation},
        {"NaN mean: both bounds, no verdict", 50, nan, 10, 90, kZKl10Percent, 0, "45", "55",
         CalcError::Kind::InvalidOperation},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClassificationResult r;
        EXPECT_NO_THROW(r = Classify(c.tw, c.m, c.sd, c.reliability, c.z, c.digit));
        ASSERT_TRUE(r.error.has_value());
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.error->kind(), c.kind);
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.lower.has_value(), c.left.has_value());
        EXPECT_EQ(r.right, c.right);
        EXPECT_EQ(r.upper.has_value(), c.right.has_value());
        EXPECT_FALSE(r.verdict.has_value());
    }
}

// Every sign and order of the bounds against the band gives exactly one verdict.
TEST(Classify, EveryNonNegativeInputHasAVerdict)
{
    const double values[] = {-1e6, -15.5, -1, -0.0, 0, 0.3, 1, 9.75, 50, 100, 1e6};
    const double sds[] = {0, 0.25, 1, 10, 15, 1e5};
    for (const double tw : values) {
        for (const double m : values) {
            for (const double sd : sds) {
                for (const int reliability : {1, 50, 99}) {
                    const ClassificationResult r =
                        Classify(tw, m, sd, reliability, kZKl10Percent, -1);
                    ASSERT_TRUE(r.ok()) << tw << ' ' << m << ' ' << sd;
                    ASSERT_TRUE(r.verdict.has_value()) << tw << ' ' << m << ' ' << sd;
                    EXPECT_LE(*r.lower, *r.upper);
                }
            }
        }
    }
}

struct DigitCase {
    const char* text;
    int digit;
};

TEST(DecimalsDigitFromMeanText, CaseTable)
{
    const DigitCase cases[] = {
        {"100.25", -2},
        {"3.", 0},              // a point as the last character
        {"1.2.3", -3},          // everything after the first point counts
        {"0", 0},               // no point
        {"", 0},                // empty field
        {".", 0},               // a lone point is also the last character
        {".5", -1},             // point as the first character
        {"-0.50", -2},          // trailing zeros count
        {"1.1234567", -7},      // beyond the decimals field's 5
        {"1e-5", 0},            // the exponent is no point
        {"1.5e3", -3},          // characters, not the value's decimals
        {"1.\xC3\xA4", -1},     // one character of two bytes
        {"1.\xE2\x82\xAC", -1}, // one character of three bytes
        {"1.5 ", -2},           // a trailing blank is a character
    };
    for (const DigitCase& c : cases) {
        EXPECT_EQ(DecimalsDigitFromMeanText(c.text), c.digit) << c.text;
    }
}

// "1.2.3" sets three decimals, and the calculation then fails on the mean's text.
TEST(DecimalsDigitFromMeanText, MalformedMeanStillSetsDecimals)
{
    EXPECT_EQ(DecimalsDigitFromMeanText("1.2.3"), -3);
    try {
        ParseDecimal("1.2.3");
        ADD_FAILURE() << "1.2.3 was accepted";
    } catch (const CalcError& e) {
        EXPECT_EQ(e.kind(), CalcError::Kind::MalformedText);
    }
}

// The presets fill the mean and SD fields with texts the calculation reads, and none of their
// means has decimals.
TEST(ScalePresets, TextsAreNumbersWithoutDecimals)
{
    ASSERT_EQ(std::size(mirelo::kScalePresets), 5U);
    EXPECT_TRUE(mirelo::kScalePresets[0].userDefined);
    for (const mirelo::ScalePreset& preset : mirelo::kScalePresets) {
        SCOPED_TRACE(preset.name);
        EXPECT_EQ(DecimalsDigitFromMeanText(preset.mean), 0);
        EXPECT_GE(ParseDecimal(preset.sd), 0.0);
        EXPECT_NO_THROW(ParseDecimal(preset.mean));
    }
}

// A bound against a number the user typed: equal as read in decimal is on it, otherwise the
// binary values decide.
TEST(SideOfBound, CaseTable)
{
    struct SideCase {
        double bound;
        const char* boundText;
        double value;
        const char* valueText;
        int side;
    };
    const SideCase cases[] = {
        {69.99, "69.99", 70, "70", -1},
        {70, "70", 70, "70.0", 0},
        {70.5, "70.5", 70, "70", 1},
        // 0.1 + 0.2 in binary lies above the double 0.3; typed "0.3" it is the same number.
        {0.3, "0.3", 0.1 + 0.2, "0.3", 0},
        {0.3, "0.3", 0.1 + 0.2, "0.30000000000000004", -1},
        {-5, "-5", -5, "-5", 0},
        {-5, "-5", -4.5, "-4.5", -1},
        // A value text that is no decimal counts as the shortest text of its value.
        {70, "70", 70, " 70", 0},
        {70, "70", 70.25, "x", -1},
    };
    for (const SideCase& c : cases) {
        SCOPED_TRACE(std::string(c.boundText) + " against " + c.valueText);
        EXPECT_EQ(mirelo::SideOfBound(c.bound, c.boundText, c.value, c.valueText), c.side);
    }
}

TEST(AverageBand, EdgesOrNothingBeyondTheDoubleRange)
{
    const auto iq = mirelo::AverageBand(100, 15);
    ASSERT_TRUE(iq.has_value());
    EXPECT_EQ(iq->low, 85.0);
    EXPECT_EQ(iq->high, 115.0);
    // The sum overflows a double; the difference alone would not.
    EXPECT_FALSE(mirelo::AverageBand(1e308, 1e308).has_value());
    EXPECT_FALSE(mirelo::AverageBand(-1e308, 1e308).has_value());
    // The caller's floating-point flags stay as they were.
    std::feclearexcept(FE_ALL_EXCEPT);
    mirelo::AverageBand(1e308, 1e308);
    EXPECT_EQ(std::fetestexcept(FE_OVERFLOW), 0);
}

} // namespace
