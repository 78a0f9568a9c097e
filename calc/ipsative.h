// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The ipsative analysis of a profile: the person's strengths and weaknesses measured against
// the person's own mean instead of the norm group's. Every score becomes a standard score
// z_i = (score_i - mean_i) / sd_i on its own scale, so scales may be mixed; each z_i is then
// compared with the mean of all k of them, and the deviation is tested against the
// measurement error of the scores (classical test theory, errors independent).
//
// Worked example: IQ scores 118, 107, 77 and 68 (M 100, SD 15, so z = 1.2, 0.4667, -1.5333,
// -2.1333) with reliabilities .96, .95, .94 and .90, no correction, alpha 5 %:
//   the person's mean is z -0.5, IQ 92.5; the deviations are +1.7, +0.9667, -1.0333 and
//   -1.6333, in points (times 15) +25.5, +14.5, -15.5 and -24.5.
//   The sum of the unreliabilities is .04 + .05 + .06 + .10 = .25, so for the first score
//   SE = sqrt(2/4 * .04 + .25 / 16) = 0.18875, 2.831 points.
//   SEs of the four: 0.18875, 0.20156, 0.21360, 0.25617 (2.831, 3.023, 3.204, 3.843 points);
//   the 95 % intervals of the deviations, deviation -/+ 1.96 SE, in points: 19.95 to 31.05,
//   8.57 to 20.43, -21.78 to -9.22 and -32.03 to -16.97.
//   p: 2.1e-19, 1.6e-6, 1.3e-6, 1.8e-10; all four below .05, so directions +1, +1, -1, -1
//   (two strengths, two weaknesses).
//   With Bonferroni every level is .05 / 4 = .0125, z = Phi^-1(1 - .00625) = 2.4977, and the
//   critical deviations are 7.07, 7.55, 8.00 and 9.60 points; the directions stay the same.
#pragma once

#include "calc/correction.h"

#include <optional>
#include <span>
#include <vector>

namespace mirelo
{

// One score of a profile: the score, its scale's mean and standard deviation, and the
// reliability of its test.
struct ProfileScore {
    double score;
    double mean;
    double sd;
    double reliability;
};

// The result for one score, in standard-score (z) units; multiply by the score's SD for
// points on its scale.
struct IpsativeDeviation {
    double deviation;     // z_i minus the mean of all z_j (z_i = (score_i - mean_i) / sd_i)
    double standardError; // sqrt((k-2)/k * (1 - r_i) + (1/k^2) * sum_j (1 - r_j))
    double
        probability; // two-sided p of this deviation alone: 2 * Phi(-|deviation| / standardError)
    double critical; // Phi^-1(1 - level/2) * standardError, at this score's level
    double adjustedProbability; // the correction's adjusted p, compared with alpha
    bool tested;   // false for the scores Holm's step-down did not reach (it stopped before them)
    int direction; // +1 strength, -1 weakness, 0 neither
};

// The ipsative deviations of `scores`, in their order, for the two-sided error probability
// `alpha`. All intermediate values in extended precision.
//   The standard error is that of z_i - mean(z): the measurement error of score i counts with
//   the weight (1 - 1/k)^2 in its own term and 1/k^2 in each other term of the mean, which adds
//   up to the formula above. For k >= 3 and r_i < 1 its first term is positive, so it is
//   never 0 and the p of a deviation 0 is 1, never NaN.
//   The level of a score is alpha, alpha / k or alpha / (k - j + 1) for the three
//   corrections, where j is the score's 1-based rank by p (ties in table order: of two equal
//   p, the earlier score gets the smaller level); its critical deviation is at that level. A
//   score is significant when its adjusted p (AdjustedProbabilities) is below alpha (one equal
//   to alpha is not): the same as its p below its level, with Holm only while every score of
//   lower rank was significant too, and equal ps share their verdict. Its direction is then
//   the sign of its deviation, else 0.
//   Example of the step-down: IQ 109, 91 and 100 (SD 15), each with r .90, at 5 %: deviations
//   +0.6, -0.6 and 0, SE 0.2582 each, p .0201, .0201 and 1. Without correction the first two
//   are significant; with Bonferroni (level .0167) and with Holm (levels .0167, .025 and .05)
//   none is: under Holm the second would pass its own level .025, but the first has already
//   failed. Both have the adjusted p 3 * .0201 = .0603: the second's own 2 * .0201 = .0402 is
//   smaller, so it takes the first's.
// No value with fewer than 3 scores, an SD <= 0 (also -0), a reliability outside [0, 1),
// alpha outside (0, 1), a NaN or infinite input, or a deviation beyond the double range (a
// score far out on a scale with a tiny SD).
std::optional<std::vector<IpsativeDeviation>> IpsativeAnalysis(std::span<const ProfileScore> scores,
                                                               double alpha, Correction correction);

// The analysis as a profile shows it, on an axis of mean `axisMean` and SD `axisSd`: the
// scales' common M and SD when every score shares them (the numbers are then in its points),
// or 0 and 1 (z units) for mixed scales.
//   personMean       the mean of the z_i, summed in the scores' order and divided by k, in
//                    extended precision, put on the axis: axisMean + meanZ * axisSd, stored
//                    as a double;
//   personMeanInSds  the stored person's mean back in SDs from the axis's M, where a picture
//                    of the axis draws it: (personMean - axisMean) / axisSd in extended
//                    precision, stored as a double;
//   rows             per score, in order: IpsativeAnalysis's deviation and critical deviation
//                    (as doubles) times axisSd, in double precision; its p, adjusted p,
//                    whether it was tested and its direction as they are.
// Worked example (the one above, no correction, alpha 5 %, axis M 100, SD 15): the person's
// mean 92.5 (meanZ -0.5), in SDs -0.5, deviations +25.5, +14.5, -15.5 and -24.5 points;
// on the z axis (0, 1) the person's mean -0.5 and the deviations +1.7, +0.9667, -1.0333 and
// -1.6333.
// No value where IpsativeAnalysis has none. The person's mean is not checked: it lies among the
// scores on a common scale, but in z units it is infinite when the z_i lie together beyond the
// double range (their deviations may still be finite), and so is personMeanInSds.
struct IpsativeAxisRow {
    double deviation;
    double critical;
    double probability;
    double adjustedProbability;
    bool tested;
    int direction;
};
struct IpsativeOnAxis {
    double personMean;
    double personMeanInSds;
    std::vector<IpsativeAxisRow> rows;
};
std::optional<IpsativeOnAxis> IpsativeAnalysisOnAxis(std::span<const ProfileScore> scores,
                                                     double alpha, Correction correction,
                                                     double axisMean, double axisSd);

} // namespace mirelo
