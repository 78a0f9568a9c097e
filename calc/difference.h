// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Whether two classified scores differ reliably: the difference of their standard scores
// against the critical difference that measurement error alone would exceed only with a given
// error probability (kritische Differenz). For two scores of one scale and a test taken twice
// with the same reliability this is the reliable change index of Jacobson and Truax (1991).
#pragma once

#include "calc/correction.h"

#include <optional>
#include <span>
#include <vector>

namespace mirelo
{

// Two-sided normal quantiles of the error probabilities offered for a comparison, the
// quantiles of 1 - alpha / 2 (0.95, 0.975 and 0.995) as the usual statistics libraries give
// them: each within two units in the last place of the exact quantile (1.6448536269514727...,
// 1.9599639845400542..., 2.5758293035489008...), so that the program's critical differences
// are the ones a reader recomputes with such a library.
inline constexpr double kZTwoSided10Percent = 1.6448536269514722;
inline constexpr double kZTwoSided5Percent = 1.959963984540054;
inline constexpr double kZTwoSided1Percent = 2.5758293035489004;

struct DifferenceProbability {
    const char* text; // the entry of the selection list
    int percent;
    double z;
};

inline constexpr DifferenceProbability kDifferenceProbabilities[] = {
    {"10%", 10, kZTwoSided10Percent},
    {"5%", 5, kZTwoSided5Percent},
    {"1%", 1, kZTwoSided1Percent},
};
inline constexpr int kDefaultDifferenceProbability = 1; // "5%"

// The difference of two scores as standard scores, each on its own scale:
//   (score1 - mean1) / sd1 - (score2 - mean2) / sd2
// computed in extended precision and stored as a double.
//   StandardScoreDifference(62, 50, 10, 45, 50, 10)  == 1.7    (T 62 against T 45)
//   StandardScoreDifference(45, 50, 10, 62, 50, 10)  == -1.7   (the order gives the sign)
//   StandardScoreDifference(115, 100, 15, 60, 50, 10) == 0     (IQ 115 and T 60: both +1 SD)
// No value when an SD is <= 0 (also -0), an input is NaN or infinite, or the difference lies
// beyond the double range (a score far out on a scale with a tiny SD).
std::optional<double> StandardScoreDifference(double score1, double mean1, double sd1,
                                              double score2, double mean2, double sd2);

// The critical difference of two standard scores for the normal quantile `z`:
//   z * sqrt(2 - reliability1 - reliability2)
// that is, z times the standard error of the difference of two scores whose measurement errors
// are independent, in standard-score units (multiply by the SD for scale points). Computed in
// extended precision with a true square root.
//   CriticalDifference(0.8, 0.8, kZTwoSided5Percent) == 1.2395900646091229
//       Two scores of one scale with SD 10 and reliabilities .80 at 5 %:
//       1.959963984540054 * 10 * sqrt(0.4) = 12.40 scale points.
//   CriticalDifference(1, 1, z)  == 0      (no measurement error: every difference counts)
//   CriticalDifference(0, 0, kZTwoSided5Percent) == 2.7718076486993555  (z * sqrt(2))
// No value when a reliability lies outside [0, 1], z <= 0, an input is NaN or infinite, or the
// product lies beyond the double range.
std::optional<double> CriticalDifference(double reliability1, double reliability2, double z);

// Two scores of one scale in the scale's points: the scores' own difference score1 - score2,
// and a critical difference of standard scores (CriticalDifference) times the scale's SD. Each
// in extended precision and stored as a double.
//   DifferenceInScalePoints(62, 45, 10, 1.0735) == {17, 10.735}   (T 62 against T 45)
//   DifferenceInScalePoints(45, 62, 10, 1.0735) == {-17, 10.735}  (the order gives the sign)
//   DifferenceInScalePoints(62.4, 50, 10, 1.2396) == {12.4, 12.396}
// No value when either lies beyond the double range (or is NaN):
//   DifferenceInScalePoints(1e308, -1e308, 10, 1) has no value
struct ScalePointsDifference {
    double difference = 0.0;
    double critical = 0.0;

    bool operator==(const ScalePointsDifference&) const = default;
};
std::optional<ScalePointsDifference> DifferenceInScalePoints(double score1, double score2,
                                                             double sd, double criticalZ);

// A difference is significant when its absolute value exceeds the critical difference; one
// exactly as large is not. Both in the same units.
//   IsSignificantDifference(1.7, 1.2395900646091229)  == true
//   IsSignificantDifference(-1.7, 1.2395900646091229) == true    (either direction)
//   IsSignificantDifference(1.2, 1.2395900646091229)  == false
//   IsSignificantDifference(0.5, 0.5)                 == false   (equal is not greater)
// A NaN on either side is never significant.
bool IsSignificantDifference(double difference, double critical);

// Many pairs of scores tested together, each by its standard-score difference and the two
// reliabilities, at the error probability `alpha` shared by `correction`:
//   None        each pair as one comparison is tested: the critical difference for the
//               two-sided quantile `z` of alpha (kDifferenceProbabilities), significant when
//               the difference exceeds it (IsSignificantDifference);
//   Bonferroni, Holm
//               the pair's two-sided p = 2 * Phi(-|d| / sqrt(2 - r1 - r2)) (1 when both
//               reliabilities are 1 and d is 0, 0 for any other d then), its adjusted p
//               (AdjustedProbabilities) and its level (CorrectedLevel, ranks by p with ties in
//               the given order); the critical difference is for the quantile of 1 - level / 2,
//               and the pair is significant when its adjusted p lies below alpha, which for
//               Holm is also when the difference exceeds that critical difference and every
//               pair of lower rank was significant.
// All in extended precision; the critical differences are stored as doubles.
//   7 rows give 21 pairs: with Bonferroni at 5 % each is tested at .05 / 21 = .00238,
//   z = 3.0381, so two scores of one scale with SD 10 and reliabilities .80 need a difference
//   above 3.0381 * 10 * sqrt(0.4) = 19.21 points instead of 12.40.
// No value when a reliability lies outside [0, 1], a difference is NaN or infinite, alpha lies
// outside (0, 1) or z is not above 0.
struct PairwiseDifference {
    double difference;
    double reliability1;
    double reliability2;
};
struct PairwiseTest {
    double critical;            // in standard-score units, at the pair's level
    double adjustedProbability; // the pair's p under the correction (its p for None)
    bool significant;
};
std::optional<std::vector<PairwiseTest>> TestPairwise(std::span<const PairwiseDifference> pairs,
                                                      double alpha, double z,
                                                      Correction correction);

} // namespace mirelo
