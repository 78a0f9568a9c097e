// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/difference.h"

#include "calc/normal.h"
#include "calc/valuechecks.h"

#include <cmath>

namespace mirelo
{

// Measures how far two scores lie apart and decides whether measurement error could explain it.
// Single comparisons go through CriticalDifference and IsSignificantDifference; TestPairwise
// reuses both when no correction applies, and otherwise turns the differences into ps, adjusts
// them together and judges each pair by its adjusted p. Unusable input or a result too large for a
// double gives an empty optional, so callers have to test for a value before reading one.
std::optional<double> StandardScoreDifference(double score1, double mean1, double sd1,
                                              double score2, double mean2, double sd2)
{
    for (const double input : {score1, mean1, sd1, score2, mean2, sd2}) {
        if (!std::isfinite(input)) {
            return std::nullopt;
        }
    }
    if (!(sd1 > 0.0) || !(sd2 > 0.0)) {
        return std::nullopt;
    }
    // The extended range holds the differences and quotients of any finite doubles with a
    // positive SD; only the result can be too large for a double.
    const long double z1 = (static_cast<long double>(score1) - mean1) / sd1;
    const long double z2 = (static_cast<long double>(score2) - mean2) / sd2;
    return AsFiniteDouble(z1 - z2);
}

std::optional<double> CriticalDifference(double reliability1, double reliability2, double z)
{
    // The reliabilities are checked before the root is taken, which keeps its argument from going
    // negative. Infinity would pass z > 0, hence the separate test for finiteness.
    if (!IsReliabilityCoefficient(reliability1) || !IsReliabilityCoefficient(reliability2) ||
        !std::isfinite(z) || !(z > 0.0)) {
        return std::nullopt;
    }
    const long double unreliability = 2.0L - reliability1 - reliability2; // in [0, 2]
    return AsFiniteDouble(z * std::sqrt(unreliability));
}

std::optional<ScalePointsDifference> DifferenceInScalePoints(double score1, double score2,
                                                             double sd, double criticalZ)
{
    const std::optional<double> difference =
        AsFiniteDouble(static_cast<long double>(score1) - score2);
    const std::optional<double> critical = AsFiniteDouble(static_cast<long double>(criticalZ) * sd);
    if (!difference || !critical) {
        return std::nullopt;
    }
    return ScalePointsDifference{*difference, *critical};
}

bool IsSignificantDifference(double difference, double critical)
{
    return std::fabs(difference) > critical;
}

namespace
{

// The two-sided p of a standard-score difference with the standard error `se`.
long double PairProbability(long double difference, long double se)
{
    // Two reliabilities of 1 give se 0. Dividing by it would turn a zero difference into 0 / 0, a
    // NaN that cannot be ranked, so both cases are answered directly.
    if (!(se > 0.0L)) {
        return difference == 0.0L ? 1.0L : 0.0L;
    }
    return detail::TwoSidedProbability(difference, se);
}

} // namespace

std::optional<std::vector<PairwiseTest>> TestPairwise(std::span<const PairwiseDifference> pairs,
                                                      double alpha, double z, Correction correction)
{
    if (!(alpha > 0.0 && alpha < 1.0) || !std::isfinite(z) || !(z > 0.0)) {
        return std::nullopt;
    }
    // No pairs is valid input and yields an empty vector, not an empty optional.
    const std::size_t count = pairs.size();
    std::vector<long double> probabilities(count);
    for (std::size_t i = 0; i < count; ++i) {
        const PairwiseDifference& pair = pairs[i];
        // One bad pair voids the whole result, since under a correction each p can depend on the
        // others.
        if (!std::isfinite(pair.difference) || !IsReliabilityCoefficient(pair.reliability1) ||
            !IsReliabilityCoefficient(pair.reliability2)) {
            return std::nullopt;
        }
        probabilities[i] = PairProbability(pair.difference,
                                           std::sqrt(2.0L - pair.reliability1 - pair.reliability2));
    }
    const std::vector<long double> adjusted = AdjustedProbabilities(probabilities, correction);
    std::vector<PairwiseTest> tests(count);
    // Same function and same ps as inside AdjustedProbabilities, so the ranks match the adjusted
    // values. The loop runs by rank but writes to tests[i], which keeps the results in the order
    // of the pairs.
    const std::vector<std::size_t> order = RanksByProbability(probabilities);
    for (std::size_t rank = 1; rank <= count; ++rank) {
        const std::size_t i = order[rank - 1];
        const PairwiseDifference& pair = pairs[i];
        PairwiseTest& test = tests[i];
        test.adjustedProbability = static_cast<double>(adjusted[i]);
        // Here z alone decides and alpha is not used, so the caller has to pass a z that belongs
        // to alpha.
        if (correction == Correction::None) {
            const std::optional<double> critical =
                CriticalDifference(pair.reliability1, pair.reliability2, z);
            if (!critical) {
                return std::nullopt;
            }
            test.critical = *critical;
            test.significant = IsSignificantDifference(pair.difference, *critical);
            continue;
        }
        const long double level = CorrectedLevel(alpha, count, rank, correction);
        const long double quantile = detail::TwoSidedQuantile(level);
        test.critical =
            static_cast<double>(quantile * std::sqrt(2.0L - pair.reliability1 - pair.reliability2));
        // Comparing with test.critical instead would miss Holm's stepping down: with ps .01, .03,
        // .04 at alpha .05 the third is tested at level .05 and passes it, but its adjusted p is
        // .06 because the second failed at .025.
        test.significant = adjusted[i] < alpha;
    }
    return tests;
}

} // namespace mirelo
