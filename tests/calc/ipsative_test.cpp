// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/ipsative.h"

#include "tests/calc/ipsative_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <vector>

using mirelo::AdjustedProbabilities;
using mirelo::Correction;
using mirelo::IpsativeAnalysis;
using mirelo::IpsativeAnalysisOnAxis;
using mirelo::IpsativeDeviation;
using mirelo::ProfileScore;

namespace
{

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// |actual - expected| <= tolerance * |expected|; an expected 0 must come out exactly.
::testing::AssertionResult NearRelative(const char* what, double actual, long double expected,
                                        long double tolerance)
{
    const long double error = std::fabs(actual - expected);
    if (error <= tolerance * std::fabs(expected)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << what << " " << actual << " expected " << static_cast<double>(expected)
           << " (relative error " << error / std::fabs(expected) << ")";
}

// The worked example: IQ 118, 107, 77 and 68 with reliabilities .96, .95, .94 and .90.
const ProfileScore kWorkedExample[] = {
    {118, 100, 15, 0.96},
    {107, 100, 15, 0.95},
    {77, 100, 15, 0.94},
    {68, 100, 15, 0.90},
};

TEST(IpsativeAnalysis, MatchesReferenceProfiles)
{
    // Profiles of 3 to 100 scores on mixed scales, each with all three corrections.
    for (const IpsativeReferenceCase& c : kIpsativeReferenceCases) {
        SCOPED_TRACE(c.name);
        const std::span<const ProfileScore> profile(kIpsativeReferenceScores + c.firstScore,
                                                    c.scoreCount);
        const auto result = IpsativeAnalysis(profile, c.alpha, c.correction);
        ASSERT_TRUE(result.has_value());
        ASSERT_EQ(result->size(), c.scoreCount);
        for (std::size_t i = 0; i < c.scoreCount; ++i) {
            SCOPED_TRACE(testing::Message() << "score " << i + 1);
            const IpsativeDeviation& got = (*result)[i];
            const IpsativeReferenceRow& want = kIpsativeReferenceRows[c.firstRow + i];
            EXPECT_TRUE(NearRelative("deviation", got.deviation, want.deviation, 1e-12L));
            EXPECT_TRUE(
                NearRelative("standard error", got.standardError, want.standardError, 1e-12L));
            EXPECT_TRUE(NearRelative("p", got.probability, want.probability, 1e-10L));
            EXPECT_TRUE(NearRelative("critical", got.critical, want.critical, 1e-12L));
            EXPECT_EQ(got.direction, want.direction);
        }
    }
}

TEST(IpsativeAnalysis, WorkedExampleInPoints)
{
    const auto plain = IpsativeAnalysis(kWorkedExample, 0.05, Correction::None);
    const auto bonferroni = IpsativeAnalysis(kWorkedExample, 0.05, Correction::Bonferroni);
    ASSERT_TRUE(plain.has_value() && bonferroni.has_value());
    struct Expected {
        double deviation, lower, upper, bonferroniCritical;
        int direction;
    };
    const Expected expected[] = {
        {25.5, 19.95, 31.05, 7.07, 1},
        {14.5, 8.57, 20.43, 7.55, 1},
        {-15.5, -21.78, -9.22, 8.00, -1},
        {-24.5, -32.03, -16.97, 9.60, -1},
    };
    // The person's mean, IQ 92.5, is every score minus its deviation.
    const double sd = 15;
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "IQ " << kWorkedExample[i].score);
        const IpsativeDeviation& d = (*plain)[i];
        const Expected& e = expected[i];
        EXPECT_NEAR(kWorkedExample[i].score - d.deviation * sd, 92.5, 1e-12);
        EXPECT_NEAR(d.deviation * sd, e.deviation, 1e-12);
        // Without a correction the critical deviation is the 95 % half-width, 1.96 SE.
        EXPECT_NEAR((d.deviation - d.critical) * sd, e.lower, 0.005);
        EXPECT_NEAR((d.deviation + d.critical) * sd, e.upper, 0.005);
        EXPECT_NEAR(d.critical / d.standardError, 1.959963984540054, 1e-12);
        EXPECT_EQ(d.direction, e.direction);

        const IpsativeDeviation& b = (*bonferroni)[i];
        EXPECT_NEAR(b.critical * sd, e.bonferroniCritical, 0.005);
        EXPECT_NEAR(b.critical / b.standardError, 2.4977, 5e-5);
        EXPECT_EQ(b.direction, e.direction);
    }
}

// IQ 109, 91 and 100 with r .90: deviations +0.6, -0.6 and 0 with one SE, so the first two
// have the same p (.0201), which lies between alpha / 3 and alpha / 2 at 5 %.
const ProfileScore kTiedPair[] = {
    {109, 100, 15, 0.9},
    {91, 100, 15, 0.9},
    {100, 100, 15, 0.9},
};

TEST(IpsativeAnalysis, CorrectionsDecideOnTheSameDeviations)
{
    struct Case {
        const char* name;
        std::span<const ProfileScore> profile;
        double alpha;
        Correction correction;
        std::vector<int> directions;
    };
    // The worked example at 1 %: p 2.1e-19, 1.6e-6, 1.3e-6 and 1.8e-10 stay below every level.
    // A profile where Holm finds more than Bonferroni: IQ 65, 100, 97 and 98 (the person's
    // mean 90) with r .90 have p 1.2e-9, .0149, .088 and .051; at 5 % Bonferroni's .0125
    // keeps only the first, Holm's second level .0167 lets the second through, and the third
    // in order of p (IQ 98, level .025) stops the step-down.
    static const ProfileScore holmFindsMore[] = {
        {65, 100, 15, 0.9},
        {100, 100, 15, 0.9},
        {97, 100, 15, 0.9},
        {98, 100, 15, 0.9},
    };
    const Case cases[] = {
        {"tied pair, no correction", kTiedPair, 0.05, Correction::None, {1, -1, 0}},
        {"tied pair, Bonferroni", kTiedPair, 0.05, Correction::Bonferroni, {0, 0, 0}},
        // The second of the pair is below its own level .025, but the first, tested at
        // .0167, has already failed: the step-down stops there.
        {"tied pair, Holm", kTiedPair, 0.05, Correction::Holm, {0, 0, 0}},
        {"tied pair at 10 %, Holm", kTiedPair, 0.10, Correction::Holm, {1, -1, 0}},
        {"worked example at 1 %, Holm", kWorkedExample, 0.01, Correction::Holm, {1, 1, -1, -1}},
        {"Holm finds more, Bonferroni", holmFindsMore, 0.05, Correction::Bonferroni, {-1, 0, 0, 0}},
        {"Holm finds more, Holm", holmFindsMore, 0.05, Correction::Holm, {-1, 1, 0, 0}},
        {"Holm finds more, no correction", holmFindsMore, 0.05, Correction::None, {-1, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = IpsativeAnalysis(c.profile, c.alpha, c.correction);
        ASSERT_TRUE(result.has_value());
        std::vector<int> directions;
        for (const IpsativeDeviation& d : *result) {
            directions.push_back(d.direction);
        }
        EXPECT_EQ(directions, c.directions);
    }
}

TEST(IpsativeAnalysis, TiesTakeTheirRanksInTableOrder)
{
    // Holm at 5 %: the earlier of two equal p gets rank 1 (level .05 / 3), the later rank 2
    // (.05 / 2), the deviation 0 (p 1) rank 3 (.05); the critical values follow the levels.
    const auto result = IpsativeAnalysis(kTiedPair, 0.05, Correction::Holm);
    ASSERT_TRUE(result.has_value());
    const IpsativeDeviation& first = (*result)[0];
    const IpsativeDeviation& second = (*result)[1];
    const IpsativeDeviation& third = (*result)[2];
    EXPECT_EQ(first.deviation, -second.deviation);
    EXPECT_EQ(first.probability, second.probability);
    // Phi^-1 of 1 - .05/6, 1 - .05/4 and 1 - .05/2.
    EXPECT_NEAR(first.critical / first.standardError, 2.3939797998185095, 1e-12);
    EXPECT_NEAR(second.critical / second.standardError, 2.2414027276049454, 1e-12);
    EXPECT_NEAR(third.critical / third.standardError, 1.959963984540054, 1e-12);
}

// Each correction's adjusted p, in the order of the ps given: Holm's step-down takes the
// largest so far, so equal ps get equal adjusted ps whatever their order; capped at 1.
TEST(AdjustedProbabilities, PerCorrection)
{
    struct Case {
        const char* name;
        std::vector<long double> p;
        Correction correction;
        std::vector<long double> adjusted;
    };
    const Case cases[] = {
        {"none", {0.01L, 0.04L, 0.03L}, Correction::None, {0.01L, 0.04L, 0.03L}},
        {"Bonferroni", {0.01L, 0.04L, 0.03L}, Correction::Bonferroni, {0.03L, 0.12L, 0.09L}},
        {"Holm", {0.01L, 0.04L, 0.03L}, Correction::Holm, {0.03L, 0.06L, 0.06L}},
        {"Holm, a tie", {0.02L, 0.02L, 1.0L}, Correction::Holm, {0.06L, 0.06L, 1.0L}},
        {"Bonferroni capped", {0.5L, 0.2L, 0.9L}, Correction::Bonferroni, {1.0L, 0.6L, 1.0L}},
        {"Holm capped", {0.5L, 0.2L, 0.9L}, Correction::Holm, {1.0L, 0.6L, 1.0L}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<long double> adjusted = AdjustedProbabilities(c.p, c.correction);
        ASSERT_EQ(adjusted.size(), c.adjusted.size());
        for (std::size_t i = 0; i < adjusted.size(); ++i)
            EXPECT_NEAR(static_cast<double>(adjusted[i]), static_cast<double>(c.adjusted[i]),
                        1e-15);
    }
}

// Holm on two equal deviations: the step-down stops at the first, so the second is not
// tested; both share the adjusted p and so the verdict, whichever comes first.
TEST(IpsativeAnalysis, TiesShareTheirVerdict)
{
    const ProfileScore swapped[] = {kTiedPair[1], kTiedPair[0], kTiedPair[2]};
    for (const auto& scores :
         {std::span<const ProfileScore>(kTiedPair), std::span<const ProfileScore>(swapped)}) {
        const auto result = IpsativeAnalysis(scores, 0.05, Correction::Holm);
        ASSERT_TRUE(result.has_value());
        EXPECT_TRUE((*result)[0].tested);
        EXPECT_FALSE((*result)[1].tested);
        EXPECT_FALSE((*result)[2].tested);
        EXPECT_EQ((*result)[0].adjustedProbability, (*result)[1].adjustedProbability);
        EXPECT_NEAR((*result)[0].adjustedProbability, 0.060410255, 1e-8);
        EXPECT_EQ((*result)[2].adjustedProbability, 1.0);
        for (const IpsativeDeviation& d : *result)
            EXPECT_EQ(d.direction, 0);
    }
    // At 10 % both pass: .0604 < .10.
    const auto result = IpsativeAnalysis(kTiedPair, 0.10, Correction::Holm);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ((*result)[0].direction, 1);
    EXPECT_EQ((*result)[1].direction, -1);
    EXPECT_TRUE((*result)[1].tested);
}

TEST(IpsativeAnalysis, NoDeviationIsProbabilityOneNotNaN)
{
    // All scores at the same standing, even with the lowest reliability: deviations 0,
    // standard errors above 0, p exactly 1.
    const ProfileScore level[] = {
        {60, 50, 10, 0},
        {115, 100, 15, 0},
        {7, 5, 2, 0},
    };
    const auto result = IpsativeAnalysis(level, 0.05, Correction::Holm);
    ASSERT_TRUE(result.has_value());
    for (const IpsativeDeviation& d : *result) {
        EXPECT_EQ(d.deviation, 0.0);
        EXPECT_GT(d.standardError, 0.0);
        EXPECT_EQ(d.probability, 1.0);
        EXPECT_TRUE(std::isfinite(d.critical));
        EXPECT_EQ(d.direction, 0);
    }
    // Reliabilities just below 1 leave a tiny but positive standard error.
    const ProfileScore nearlyExact[] = {
        {60, 50, 10, 0x1.fffffffffffffp-1},
        {115, 100, 15, 0x1.fffffffffffffp-1},
        {8, 5, 2, 0x1.fffffffffffffp-1},
    };
    const auto tiny = IpsativeAnalysis(nearlyExact, 0.05, Correction::None);
    ASSERT_TRUE(tiny.has_value());
    for (const IpsativeDeviation& d : *tiny) {
        EXPECT_GT(d.standardError, 0.0);
        EXPECT_FALSE(std::isnan(d.probability));
    }
    EXPECT_EQ((*tiny)[0].probability, 0.0); // deviation -1/6 against an SE of 8.6e-9
    EXPECT_EQ((*tiny)[2].direction, 1);
}

TEST(IpsativeAnalysis, NoValueOutsideTheDomain)
{
    const ProfileScore ok = {110, 100, 15, 0.9};
    struct Case {
        const char* name;
        std::vector<ProfileScore> scores;
        double alpha = 0.05;
    };
    const Case cases[] = {
        {"no scores", {}},
        {"one score", {ok}},
        {"two scores", {ok, ok}},
        {"SD 0", {ok, ok, {110, 100, 0, 0.9}}},
        {"SD -0", {ok, {110, 100, -0.0, 0.9}, ok}},
        {"negative SD", {{110, 100, -15, 0.9}, ok, ok}},
        {"reliability 1", {ok, ok, {110, 100, 15, 1}}},
        {"reliability above 1", {ok, ok, {110, 100, 15, 1.5}}},
        {"reliability below 0", {ok, ok, {110, 100, 15, -0.01}}},
        {"reliability in percent", {ok, ok, {110, 100, 15, 90}}},
        {"NaN score", {ok, {kNaN, 100, 15, 0.9}, ok}},
        {"NaN mean", {ok, {110, kNaN, 15, 0.9}, ok}},
        {"NaN SD", {ok, {110, 100, kNaN, 0.9}, ok}},
        {"NaN reliability", {ok, {110, 100, 15, kNaN}, ok}},
        {"infinite score", {ok, ok, {kInf, 100, 15, 0.9}}},
        {"infinite mean", {ok, ok, {110, -kInf, 15, 0.9}}},
        {"infinite SD", {ok, ok, {110, 100, kInf, 0.9}}},
        {"deviation beyond the double range", {ok, ok, {1e300, 0, 1e-300, 0.9}}},
        {"alpha 0", {ok, ok, ok}, 0},
        {"alpha 1", {ok, ok, ok}, 1},
        {"alpha negative", {ok, ok, ok}, -0.05},
        {"alpha in percent", {ok, ok, ok}, 5},
        {"alpha NaN", {ok, ok, ok}, kNaN},
        {"alpha infinite", {ok, ok, ok}, kInf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Correction correction :
             {Correction::None, Correction::Bonferroni, Correction::Holm}) {
            EXPECT_EQ(IpsativeAnalysis(c.scores, c.alpha, correction), std::nullopt);
        }
    }
}

// The analysis on a profile's axis: the person's mean on it and in its SDs, the deviations and
// critical deviations in its units; p and direction as IpsativeAnalysis gives them.
TEST(IpsativeAnalysisOnAxis, PersonsMeanAndDeviationsOnTheAxis)
{
    const std::vector<ProfileScore> iq = {
        {118, 100, 15, 0.96}, {107, 100, 15, 0.95}, {77, 100, 15, 0.94}, {68, 100, 15, 0.90}};
    const std::vector<ProfileScore> tScores = {
        {62.5, 50, 10, 0.90}, {45.25, 50, 10, 0.80}, {50.1, 50, 10, 0.85}};
    const std::vector<ProfileScore> mixed = {
        {130, 100, 15, 0.95}, {50, 50, 10, 0.90}, {30, 50, 10, 0.90}};
    // z about 1e600 on three scales: the deviations are 0, the person's mean is no double.
    const std::vector<ProfileScore> farOut = {
        {1e300, 0, 1e-300, 0.9}, {1e300, 1, 1e-300, 0.9}, {1e300, 2, 1e-300, 0.9}};
    struct Case {
        const char* name;
        const std::vector<ProfileScore>& scores;
        double alpha;
        Correction correction;
        double axisMean, axisSd;
        double personMean, personMeanInSds;
        std::vector<double> deviations;
        std::vector<double> critical;
    };
    const Case cases[] = {
        {"worked example in IQ points, Bonferroni",
         iq,
         0.05,
         Correction::Bonferroni,
         100,
         15,
         92.5,
         -0.5,
         {25.5, 14.5, -0x1.f000000000001p+3, -24.5},
         {0x1.c49305cbe5c6ep+2, 0x1.e34a9eed5f594p+2, 0x1.0015b95411fafp+3,
          0x1.33205a756ca67p+3}}, // 7.07, 7.55, 8.00, 9.60
        {"worked example in z units, no correction",
         iq,
         0.05,
         Correction::None,
         0,
         1,
         -0.5,
         -0.5,
         {0x1.b333333333333p+0, 0x1.eeeeeeeeeeeefp-1, -0x1.0888888888889p+0,
          -0x1.a222222222222p+0}, // 1.7, 0.9667, -1.0333, -1.6333
         {0x1.7ad0439d331ccp-2, 0x1.94863fd3841c5p-2, 0x1.acb2309ed800fp-2, 0x1.01121e70e96c2p-1}},
        // The person's mean 52.6167 back in SDs is not the mean z 0.261666... stored, but the
        // stored mean's own distance from 50.
        {"T scores with decimals, Holm at 10 %",
         tScores,
         0.10,
         Correction::Holm,
         50,
         10,
         0x1.a4eeeeeeeeeefp+5,
         0x1.0bf258bf258cp-2,
         {0x1.3c44444444444p+3, -0x1.d777777777778p+2, -0x1.422222222222p+1},
         {0x1.892929f43a153p+2, 0x1.ac73881185098p+2, 0x1.4ce51ca37b4a8p+2}},
        {"mixed scales in z units",
         mixed,
         0.05,
         Correction::None,
         0,
         1,
         0,
         0,
         {2, 0, -2},
         {0x1.a71d085a971cdp-2, 0x1.f024faaebfc5ap-2, 0x1.f024faaebfc5ap-2}},
        {"far out in z units",
         farOut,
         0.05,
         Correction::None,
         0,
         1,
         kInf,
         kInf,
         {0, 0, 0},
         {0x1.031a5d7737f4fp-1, 0x1.031a5d7737f4fp-1, 0x1.031a5d7737f4fp-1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto onAxis =
            IpsativeAnalysisOnAxis(c.scores, c.alpha, c.correction, c.axisMean, c.axisSd);
        const auto inZ = IpsativeAnalysis(c.scores, c.alpha, c.correction);
        ASSERT_TRUE(onAxis.has_value() && inZ.has_value());
        EXPECT_EQ(onAxis->personMean, c.personMean);
        EXPECT_EQ(onAxis->personMeanInSds, c.personMeanInSds);
        ASSERT_EQ(onAxis->rows.size(), c.deviations.size());
        for (std::size_t i = 0; i < c.deviations.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(onAxis->rows[i].deviation, c.deviations[i]);
            EXPECT_EQ(onAxis->rows[i].critical, c.critical[i]);
            EXPECT_EQ(onAxis->rows[i].probability, (*inZ)[i].probability);
            EXPECT_EQ(onAxis->rows[i].direction, (*inZ)[i].direction);
        }
    }

    // No value where the analysis has none.
    const std::vector<ProfileScore> two = {{118, 100, 15, 0.96}, {107, 100, 15, 0.95}};
    EXPECT_FALSE(IpsativeAnalysisOnAxis(two, 0.05, Correction::None, 100, 15).has_value());
}

} // namespace
