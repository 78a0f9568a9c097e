// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/truescore.h"

#include "calc/normal.h"
#include "tests/calc/normal_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using mirelo::EstimatedTrueScore;
using mirelo::NormalCdf;
using mirelo::NormalQuantile;
using mirelo::StandardErrorOfEstimation;
using mirelo::StandardErrorOfMeasurement;

namespace
{

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// |actual - expected| <= 1e-12 * |expected|; an expected 0 must come out exactly.
::testing::AssertionResult NearRelative(const std::optional<double>& actual, long double expected)
{
    if (!actual) {
        return ::testing::AssertionFailure() << "no value, expected " << expected;
    }
    const long double error = std::fabs(*actual - expected);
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
        EXPECT_NEAR(*se, c.standardError, 5e-5);
        EXPECT_EQ(std::round((*t - *z * *se) * c.factor) / c.factor, c.lower);
        EXPECT_EQ(std::round((*t + *z * *se) * c.factor) / c.factor, c.upper);
    }

    // IQ 65, r .95: T^ 66.75, SE 3.269; P(true score < 70) under the regression hypothesis.
    const std::optional<double> t = EstimatedTrueScore(65, 100, 0.95);
    const std::optional<double> se = StandardErrorOfEstimation(15, 0.95);
    ASSERT_TRUE(t.has_value() && se.has_value());
    EXPECT_NEAR(*t, 66.75, 1e-12);
    EXPECT_NEAR(*se, 3.269, 5e-4);
    EXPECT_NEAR(NormalCdf((70 - *t) / *se), 0.8399, 5e-5);
}

TEST(TrueScore, ReliabilityAtTheEndsOfItsRange)
{
    // r 0: the mean is the estimate and nothing is known of the true score beyond it; r 1: the
    // score is the true score.
    EXPECT_EQ(EstimatedTrueScore(70, 100, 0), 100.0);
    EXPECT_EQ(EstimatedTrueScore(70, 100, 1), 70.0);
    EXPECT_EQ(StandardErrorOfEstimation(15, 0), 0.0);
    EXPECT_EQ(StandardErrorOfEstimation(15, 1), 0.0);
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
        EXPECT_EQ(EstimatedTrueScore(c.score, c.mean, c.reliability).has_value(), c.estimate);
        EXPECT_EQ(StandardErrorOfEstimation(c.sd, c.reliability), std::nullopt);
        EXPECT_EQ(StandardErrorOfMeasurement(c.sd, c.reliability), std::nullopt);
    }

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
    EXPECT_EQ(EstimatedTrueScore(1.7e308, 1.7e308, 0.3), 1.7e308);
    EXPECT_EQ(StandardErrorOfMeasurement(1.7e308, 0), 1.7e308);
    EXPECT_TRUE(NearRelative(StandardErrorOfEstimation(1.7e308, 0.5), 0.85e308L));
}

} // namespace
