// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/truescore.h"

#include "calc/classification.h"
#include "calc/difference.h"
#include "calc/normal.h"
#include "tests/calc/normal_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using mirelo::CutoffDirection;
using mirelo::CutoffTest;
using mirelo::EstimatedTrueScore;
using mirelo::kZKl5Percent;
using mirelo::kZOneSided1Percent;
using mirelo::kZOneSided5Percent;
using mirelo::kZTwoSided1Percent;
using mirelo::NormalCdf;
using mirelo::NormalQuantile;
using mirelo::ProbabilityBeyondCutoff;
using mirelo::RoundedTrueScoreInterval;
using mirelo::StandardErrorOfEstimation;
using mirelo::StandardErrorOfMeasurement;
using mirelo::TestAgainstCutoff;

namespace
{

// Checks the estimate of a true score from an observed score and a reliability, and what is built
// on it: standard errors, rounded confidence intervals, the test against a cut-off and the
// probability of lying beyond it. The first tests establish the quantiles, estimates and standard
// errors against reference values and worked examples. The later ones start from stored doubles of
// those examples, which a test of their own ties back to the functions. Reliability is a fraction
// from 0 to 1 throughout.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// |actual - expected| <= 1e-12 * |expected|; an expected 0 must come out exactly.
::testing::AssertionResult NearRelative(const std::optional<double>& actual, long double expected)
{
    // An empty optional must be caught here, since reading it below would be undefined.
    if (!actual) {
        return ::testing::AssertionFailure() << "no value, expected " << expected;
    }
    // The subtraction runs in long double, so where that type is wider than double the reference
    // keeps its extra digits.
    const long double error = std::fabs(*actual - expected);
    // A NaN result makes the error NaN, the comparison false, and so ends in the failure below.
    if (error <= 1e-12L * std::fabs(expected)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << *actual << " expected " << expected << " (relative error "
           << error / std::fabs(expected) << ")";
}

TEST(OneSidedQuantiles, AreTheQuantilesOfNormalQuantile)
{
    struct Case {
        double p;
        double constant;
    };
    const Case cases[] = {
        {0.90, mirelo::kZOneSided10Percent},
        {0.95, mirelo::kZOneSided5Percent},
        {0.99, mirelo::kZOneSided1Percent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "p = " << c.p);
        const std::optional<double> z = NormalQuantile(c.p);
        ASSERT_TRUE(z.has_value());
        EXPECT_NEAR(*z, c.constant, 1e-12 * c.constant);
        // And no further off than two units in the last place.
        EXPECT_LE(std::fabs(*z - c.constant), 2 * (std::nextafter(c.constant, kInf) - c.constant));
    }
}

TEST(TrueScore, MatchesReference)
{
    // The estimate is mean + r * (score - mean), the standard error of estimation sd * sqrt(r * (1
    // - r)) and that of measurement sd * sqrt(1 - r). With SD 15 and r .97 the last two are 2.5588
    // and 2.5981.
    for (const TrueScoreReference& c : kTrueScoreReference) {
        SCOPED_TRACE(testing::Message() << "score " << c.score << ", mean " << c.mean << ", SD "
                                        << c.sd << ", r " << c.reliability);
        EXPECT_TRUE(NearRelative(EstimatedTrueScore(c.score, c.mean, c.reliability), c.estimated));
        EXPECT_TRUE(
            NearRelative(StandardErrorOfEstimation(c.sd, c.reliability), c.estimationError));
        EXPECT_TRUE(
            NearRelative(StandardErrorOfMeasurement(c.sd, c.reliability), c.measurementError));
    }
}

// The three worked examples, the way a report shows them: the interval T^ -/+ z * SE of
// estimation at 95 %, rounded to the decimals the example gives.
TEST(TrueScore, WorkedExamples)
{
    // The upper 97.5 % point leaves 2.5 % on each side, which makes the interval a two-sided one
    // at 95 %.
    const std::optional<double> z = NormalQuantile(0.975);
    ASSERT_TRUE(z.has_value());
    struct Case {
        double score, reliability;
        double estimated, standardError;
        double factor; // 1 for whole points, 100 for hundredths
        double lower, upper;
    };
    const Case cases[] = {
        {140, 0.97, 138.8, 2.5588, 1, 134, 144},
        {130, 0.88, 126.4, 4.8744, 100, 116.85, 135.95},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "IQ " << c.score);
        const std::optional<double> t = EstimatedTrueScore(c.score, 100, c.reliability);
        const std::optional<double> se = StandardErrorOfEstimation(15, c.reliability);
        ASSERT_TRUE(t.has_value() && se.has_value());
        EXPECT_NEAR(*t, c.estimated, 1e-12);
        // The example gives four decimals, so half a unit of the fourth is all that can be asked.
        EXPECT_NEAR(*se, c.standardError, 5e-5);
        // For IQ 130 the lower bound is 126.4 - 1.96 * 4.8744 = 116.846; times 100 and rounded
        // that is 11685, and dividing by 100 gives the double nearest 116.85. Exact comparison
        // with the decimal literal works for that reason, unlike with the bounds
        // RoundedTrueScoreInterval returns.
        EXPECT_EQ(std::round((*t - *z * *se) * c.factor) / c.factor, c.lower);
        EXPECT_EQ(std::round((*t + *z * *se) * c.factor) / c.factor, c.upper);
    }

    // IQ 65, r .95: T^ 66.75, SE 3.269; P(true score < 70) under the regression hypothesis.
    const std::optional<double> t = EstimatedTrueScore(65, 100, 0.95);
    const std::optional<double> se = StandardErrorOfEstimation(15, 0.95);
    ASSERT_TRUE(t.has_value() && se.has_value());
    EXPECT_NEAR(*t, 66.75, 1e-12);
    EXPECT_NEAR(*se, 3.269, 5e-4);
    // (70 - 66.75) / 3.2692 is about 0.994, and Phi of that is 0.8399.
    EXPECT_NEAR(NormalCdf((70 - *t) / *se), 0.8399, 5e-5);
}

TEST(TrueScore, ReliabilityAtTheEndsOfItsRange)
{
    // r 0: the mean is the estimate and nothing is known of the true score beyond it; r 1: the
    // score is the true score.
    EXPECT_EQ(EstimatedTrueScore(70, 100, 0), 100.0);
    EXPECT_EQ(EstimatedTrueScore(70, 100, 1), 70.0);
    // The error of estimation vanishes at both ends because r * (1 - r) does; its largest value,
    // half the SD, is at r = .5.
    EXPECT_EQ(StandardErrorOfEstimation(15, 0), 0.0);
    EXPECT_EQ(StandardErrorOfEstimation(15, 1), 0.0);
    // The error of measurement has no such symmetry: it falls from the whole SD at r 0 to 0 at r
    // 1.
    EXPECT_EQ(StandardErrorOfMeasurement(15, 0), 15.0);
    EXPECT_EQ(StandardErrorOfMeasurement(15, 1), 0.0);
}

TEST(TrueScore, NoValueOutsideTheDomain)
{
    struct Case {
        const char* name;
        double score, mean, sd, reliability;
        bool estimate; // whether EstimatedTrueScore has a value (it takes no SD)
    };
    // The limits are sharp: the doubles next to 0 and 1 on the outer side are already refused. 90
    // fails too, so hundredths such as ReliabilityOnExit returns have to be divided by 100 first.
    const Case cases[] = {
        {"reliability below 0", 110, 100, 15, -0.01, false},
        {"reliability just below 0", 110, 100, 15, -0x1p-1074, false},
        {"reliability above 1", 110, 100, 15, 1.01, false},
        {"reliability just above 1", 110, 100, 15, 0x1.0000000000001p+0, false},
        {"reliability in percent", 110, 100, 15, 90, false},
        {"NaN reliability", 110, 100, 15, kNaN, false},
        {"infinite reliability", 110, 100, 15, kInf, false},
        {"SD 0", 110, 100, 0, 0.9, true},
        {"SD -0", 110, 100, -0.0, 0.9, true},
        {"negative SD", 110, 100, -15, 0.9, true},
        {"NaN SD", 110, 100, kNaN, 0.9, true},
        {"infinite SD", 110, 100, kInf, 0.9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the reliability rows lose the estimate; a bad SD takes away just the two standard
        // errors.
        EXPECT_EQ(EstimatedTrueScore(c.score, c.mean, c.reliability).has_value(), c.estimate);
        EXPECT_EQ(StandardErrorOfEstimation(c.sd, c.reliability), std::nullopt);
        EXPECT_EQ(StandardErrorOfMeasurement(c.sd, c.reliability), std::nullopt);
    }

    // A bad score or mean matters to the estimate alone, since neither standard error takes them.
    const Case estimateCases[] = {
        {"NaN score", kNaN, 100, 15, 0.9, false},
        {"NaN mean", 110, kNaN, 15, 0.9, false},
        {"infinite score", kInf, 100, 15, 0.9, false},
        {"infinite mean", 110, -kInf, 15, 0.9, false},
    };
    for (const Case& c : estimateCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EstimatedTrueScore(c.score, c.mean, c.reliability), std::nullopt);
    }

    // Extremes that stay in range: the estimate lies between the score and the mean, and the
    // standard errors are at most the SD.
    EXPECT_TRUE(NearRelative(EstimatedTrueScore(1.7e308, -1.7e308, 0.9), 1.36e308L));
    // With the score on the mean the difference is 0, so the result must be exact even though 0.3
    // has no exact double.
    EXPECT_EQ(EstimatedTrueScore(1.7e308, 1.7e308, 0.3), 1.7e308);
    // Squaring this SD would overflow, so the result can only come out if the root is taken of the
    // reliability term alone.
    EXPECT_EQ(StandardErrorOfMeasurement(1.7e308, 0), 1.7e308);
    EXPECT_TRUE(NearRelative(StandardErrorOfEstimation(1.7e308, 0.5), 0.85e308L));
}

// The estimated true scores and standard errors of the worked examples as EstimatedTrueScore,
// StandardErrorOfEstimation and StandardErrorOfMeasurement store them (IQ scale, M 100, SD 15).
constexpr double kEstimate140 = 0x1.159999999999ap+7; // 138.8, r .97
constexpr double kSee140 = 0x1.478707e9cd82p+1;       // 2.5588
constexpr double kSem140 = 0x1.4c8dc2e423982p+1;      // 2.5981
constexpr double kEstimate130 = 0x1.f99999999999ap+6; // 126.4, r .88
constexpr double kSee130 = 0x1.37f68c10e7674p+2;      // 4.8744
constexpr double kEstimate65 = 0x1.0bp+6;             // 66.75, r .95
constexpr double kSee95 = 0x1.a2744ce9674f8p+1;       // 3.2692
constexpr double kSem95 = 0x1.ad5336963eeffp+1;       // 3.3541

// Ties the constants above to the functions to the last bit. If this test fails, the later tests
// that use them start from the wrong input, so look here first.
TEST(RoundedTrueScoreInterval, InputsAreTheStoredWorkedExamples)
{
    EXPECT_EQ(EstimatedTrueScore(140, 100, 0.97), kEstimate140);
    EXPECT_EQ(StandardErrorOfEstimation(15, 0.97), kSee140);
    EXPECT_EQ(StandardErrorOfMeasurement(15, 0.97), kSem140);
    EXPECT_EQ(EstimatedTrueScore(130, 100, 0.88), kEstimate130);
    EXPECT_EQ(StandardErrorOfEstimation(15, 0.88), kSee130);
    EXPECT_EQ(EstimatedTrueScore(65, 100, 0.95), kEstimate65);
    EXPECT_EQ(StandardErrorOfEstimation(15, 0.95), kSee95);
    EXPECT_EQ(StandardErrorOfMeasurement(15, 0.95), kSem95);
}

// The intervals of the score check: both bounds stored and rounded to the decimals asked for.
// The bounds with decimals are the doubles RoundToDigit makes of whole hundredths (or
// hundred-thousandths), not the doubles nearest the decimals written in the comments.
TEST(RoundedTrueScoreInterval, BoundsRoundedLikeTheClassification)
{
    using Interval = mirelo::TrueScoreInterval;
    struct Case {
        const char* name;
        double centre, se, z;
        // Digits after the point, so 2 here corresponds to digit -2 of RoundToDigit.
        int decimals;
        // Empty where no interval may come out; one bound that can't be formed or rounded is
        // enough for that.
        std::optional<Interval> expected;
    };
    // IQ 140 at 5 % gives 138.8 -/+ 5.015, that is 133.785 and 143.815, rounded to 134 and 144.
    // The row with five decimals is fine enough to tell the factor 1.96 from the quantile
    // 1.959964, which would make the lower bound 116.84631 instead of 116.84613.
    const Case cases[] = {
        {"IQ 140, r .97, 5 %", kEstimate140, kSee140, kZKl5Percent, 0, Interval{134, 144}},
        {"IQ 140, r .97, 1 %", kEstimate140, kSee140, kZTwoSided1Percent, 0, Interval{132, 145}},
        {"IQ 130, r .88, 2 decimals", kEstimate130, kSee130, kZKl5Percent, 2,
         Interval{0x1.d366666666667p+6, 0x1.0fe6666666666p+7}}, // 116.85, 135.95
        {"IQ 130, r .88, 5 decimals", kEstimate130, kSee130, kZKl5Percent, 5,
         Interval{0x1.d3626fe718a88p+6, 0x1.0fe861a60d457p+7}}, // 116.84613, 135.95387
        {"IQ 65, r .95", kEstimate65, kSee95, kZKl5Percent, 0, Interval{60, 73}},
        {"no spread", 100, 0, kZKl5Percent, 0, Interval{100, 100}},
        {"bound beyond the double range", 1e308, 1e308, kZKl5Percent, 0, std::nullopt},
        {"quotient beyond a 64-bit integer", 1e300, 1, kZKl5Percent, 2, std::nullopt},
        {"NaN centre", kNaN, 1, kZKl5Percent, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two optionals are equal when both are empty or when both bounds match exactly, so one
        // comparison covers the rows with and without an interval.
        EXPECT_EQ(RoundedTrueScoreInterval(c.centre, c.se, c.z, c.decimals), c.expected);
    }
}

// The bound tested against a cut-off: the upper one when testing below it, the lower one above;
// the unrounded bound decides, and one on the cut-off is not beyond it.
TEST(TestAgainstCutoff, UnroundedBoundDecides)
{
    constexpr double z5 = kZOneSided5Percent;
    constexpr double z10 = mirelo::kZOneSided10Percent;
    constexpr auto below = CutoffDirection::Below;
    constexpr auto above = CutoffDirection::Above;
    struct Case {
        const char* name;
        double centre, se, z, cutoff;
        CutoffDirection direction;
        // Formed in long double from the same inputs and rounded to double only in the comparison
        // below.
        long double bound;
        bool beyond;
    };
    // The regression rows centre on the estimated score and use the standard error of estimation;
    // the equivalence rows centre on the observed score and use that of measurement. The choice
    // can change the answer: for IQ 140 above 135 the bounds are 134.59, which is not beyond, and
    // 135.73, which is.
    const Case cases[] = {
        // 36 + 1.2816 * 3 = 39.845: reads 40 with no decimals, but lies below 40.
        {"T 36 below 40 at 10 %", 36, 3, z10, 40, below, 36 + 3.0L * z10, true},
        // 64.93 + 1.6449 * 3.3541 = 70.447: reads 70, but lies above 70.43.
        {"IQ 64.93 below 70.43", 64.93, kSem95, z5, 70.43, below,
         64.93L + z5 * static_cast<long double>(kSem95), false},
        {"IQ 65, regression, below 70", kEstimate65, kSee95, z5, 70, below,
         kEstimate65 + z5 * static_cast<long double>(kSee95), false}, // 72.13
        {"IQ 65, regression, below 73", kEstimate65, kSee95, z5, 73, below,
         kEstimate65 + z5 * static_cast<long double>(kSee95), true},
        {"IQ 140, regression, above 135", kEstimate140, kSee140, z5, 135, above,
         kEstimate140 - z5 * static_cast<long double>(kSee140), false}, // 134.59
        {"IQ 140, equivalence, above 135", 140, kSem140, z5, 135, above,
         140 - z5 * static_cast<long double>(kSem140), true}, // 135.73
        {"no spread, below", 65, 0, z5, 70, below, 65, true},
        {"no spread, on the cut-off", 65, 0, z5, 65, below, 65, false},
        {"no spread, above, on the cut-off", 70, 0, z5, 70, above, 70, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<CutoffTest> test =
            TestAgainstCutoff(c.centre, c.se, c.z, c.cutoff, c.direction);
        // Stops this test before the optional is read if there is no result.
        ASSERT_TRUE(test.has_value());
        EXPECT_EQ(test->bound, static_cast<double>(c.bound));
        EXPECT_EQ(test->beyond, c.beyond);
    }
    // The bound would be about -3.3e308, beyond the double range. EXPECT_FALSE asks here whether
    // the optional is empty, not whether the bound misses the cut-off.
    EXPECT_FALSE(TestAgainstCutoff(-1e308, 1e308, kZOneSided1Percent, 0, above));
    // The bound could be formed here, but no comparison with a NaN cut-off means anything, so
    // there is no result at all.
    EXPECT_FALSE(TestAgainstCutoff(65, 3, z5, kNaN, below));
    EXPECT_FALSE(TestAgainstCutoff(kNaN, 3, z5, 70, below));
}

// The probability that the true score lies beyond the cut-off, and without spread whether the
// centre does.
TEST(ProbabilityBeyondCutoff, NormalAroundTheCentreOrTheCentreItself)
{
    struct Case {
        const char* name;
        double centre, se, cutoff;
        CutoffDirection direction;
        double expected;
    };
    // With spread the two directions are complementary: for the estimate of IQ 140 against 135
    // they give 93.1 % and 6.9 %. Without spread the answer is a strict comparison, so a centre on
    // the cut-off gives 0 both ways. A distance of 1e300 over 1e-300 overflows to infinity, which
    // has to end as 1 or 0 and not as NaN.
    const Case cases[] = {
        {"IQ 65, regression, below 70", kEstimate65, kSee95, 70, CutoffDirection::Below,
         0x1.ae0a2d205cefbp-1}, // 84.0 %
        {"IQ 65, equivalence, below 70", 65, kSem95, 70, CutoffDirection::Below,
         0x1.dd2cabb7b53eep-1}, // 93.2 %
        {"IQ 140, regression, above 135", kEstimate140, kSee140, 135, CutoffDirection::Above,
         0x1.dccb143262531p-1}, // 93.1 %
        {"IQ 140, regression, below 135", kEstimate140, kSee140, 135, CutoffDirection::Below,
         0x1.19a75e6ced67bp-4}, // 6.9 %
        {"IQ 140, equivalence, above 135", 140, kSem140, 135, CutoffDirection::Above,
         0x1.f219ee44b96cap-1}, // 97.3 %
        {"no spread, beyond", 65, 0, 70, CutoffDirection::Below, 1},
        {"no spread, short of it", 100, 0, 70, CutoffDirection::Below, 0},
        {"no spread, on it, above", 70, 0, 70, CutoffDirection::Above, 0},
        {"no spread, on it, below", 70, 0, 70, CutoffDirection::Below, 0},
        {"NaN standard error counts as none", 65, kNaN, 70, CutoffDirection::Below, 1},
        {"quotient beyond the double range", 0, 1e-300, 1e300, CutoffDirection::Below, 1},
        {"quotient beyond it, other side", 0, 1e-300, 1e300, CutoffDirection::Above, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProbabilityBeyondCutoff(c.centre, c.se, c.cutoff, c.direction), c.expected);
    }
    // The function returns a plain double, so NaN stands for no answer; NaN never equals itself,
    // which rules out EXPECT_EQ.
    EXPECT_TRUE(std::isnan(ProbabilityBeyondCutoff(kNaN, 1, 70, CutoffDirection::Below)));
}

} // namespace
