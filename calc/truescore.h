// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The estimated true score of classical test theory and its standard errors. A test score
// regresses towards the mean by the test's reliability: the best estimate of the true score is
// nearer the mean than the score itself, and the error of that estimate is smaller than the
// error of measurement.
//
// Worked examples (IQ scale, M 100, SD 15; the z of a two-sided 95 % interval is the
// 0.975 quantile 1.96; all three intervals lie around the estimated true score and use the
// standard error of estimation):
//   IQ 140, r .97: T^ = 100 + .97 * 40 = 138.8, SE of estimation 15 * sqrt(.97 * .03) =
//       2.5588; 138.8 -/+ 1.96 * 2.5588 = 133.78 to 143.82, with 0 decimals 134 to 144.
//       (The standard error of measurement, 2.5981, around T^ gives 133.71 to 143.89 and
//       rounds the same; around the score itself it would be 135 to 145.)
//   IQ 65, r .95: T^ = 100 + .95 * (-35) = 66.75, SE of estimation 15 * sqrt(.95 * .05) =
//       3.269. Under the regression hypothesis the true score is normal around T^ with that
//       SE, so P(true score < 70) = Phi((70 - 66.75) / 3.269) = Phi(0.9941) = 0.8399: the
//       true score lies below 70 with probability 84 %.
//   IQ 130, r .88: T^ = 100 + .88 * 30 = 126.4, SE of estimation 15 * sqrt(.88 * .12) =
//       4.8744; 126.4 -/+ 1.96 * 4.8744 = 116.85 to 135.95. (With the standard error of
//       measurement, 5.1962, it would be 116.22 to 136.58.)
#pragma once

#include <optional>

namespace mirelo
{

// One-sided normal quantiles, Phi^-1(0.90), Phi^-1(0.95) and Phi^-1(0.99), as the usual
// statistics libraries give them for the doubles 0.9, 0.95 and 0.99: each within two units in
// the last place of the exact quantile of that double (1.2815515655446005935...,
// 1.6448536269514722843... and 2.3263478740408407676...), and so within the relative error of
// NormalQuantile.
inline constexpr double kZOneSided10Percent = 1.2815515655446004;
inline constexpr double kZOneSided5Percent = 1.6448536269514722;
inline constexpr double kZOneSided1Percent = 2.3263478740408408;

// The estimated true score mean + reliability * (score - mean), in extended precision.
//   EstimatedTrueScore(140, 100, 0.97) ~ 138.8
//   EstimatedTrueScore(65, 100, 0.95)  ~ 66.75
//   EstimatedTrueScore(70, 100, 0)     == 100   (no reliability: the mean is the estimate)
//   EstimatedTrueScore(70, 100, 1)     == 70    (no error: the score is the true score)
// No value when the reliability lies outside [0, 1] or an input is NaN or infinite. (The
// estimate lies between the score and the mean, so it always fits a double.)
std::optional<double> EstimatedTrueScore(double score, double mean, double reliability);

// The standard error of estimation sd * sqrt(reliability * (1 - reliability)): the spread of
// the true score around the estimated true score.
//   StandardErrorOfEstimation(15, 0.95) ~ 3.2691742
//   StandardErrorOfEstimation(15, 0.88) ~ 4.8744230
//   StandardErrorOfEstimation(15, 0)    == 0   and likewise for reliability 1
// No value when sd <= 0 (also -0), the reliability lies outside [0, 1], or an input is NaN or
// infinite. (Both standard errors are at most the SD, so they always fit a double.)
std::optional<double> StandardErrorOfEstimation(double sd, double reliability);

// The standard error of measurement sd * sqrt(1 - reliability): the spread of the score
// around the true score.
//   StandardErrorOfMeasurement(15, 0.97) ~ 2.5980762
//   StandardErrorOfMeasurement(10, 0.75) == 5
//   StandardErrorOfMeasurement(15, 1)    == 0
// No value under the same conditions as StandardErrorOfEstimation.
std::optional<double> StandardErrorOfMeasurement(double sd, double reliability);

// An interval of the true score as a report shows it: centre -/+ z * se, the bounds rounded to
// `decimals` decimals the way Classify rounds the classification's bounds. Steps, in extended
// precision: the half width z * se once; lower = centre - half and upper = half + centre, each
// stored as a double and then RoundToDigit(bound, -decimals).
//   RoundedTrueScoreInterval(138.8, 2.5588, 1.96, 0) == {134, 144}
//       (IQ 140, r .97, around the estimated true score: 133.78 and 143.82)
//   RoundedTrueScoreInterval(126.4, 4.8744, 1.96, 2) == {116.85, 135.95}
//   RoundedTrueScoreInterval(100, 0, 1.96, 0) == {100, 100}   (no spread: r 0 under regression)
// No value when a bound is beyond the double range or NaN, or when its quotient by 10^-decimals
// does not fit a 64-bit integer (RoundToDigit's limit):
//   RoundedTrueScoreInterval(1e300, 1e300, 1.96, 0) has no value
struct TrueScoreInterval {
    double lower = 0.0;
    double upper = 0.0;

    bool operator==(const TrueScoreInterval&) const = default;
};
std::optional<TrueScoreInterval> RoundedTrueScoreInterval(double centre, double se, double z,
                                                          int decimals) noexcept;

// The side of a cut-off on which a true score is tested to lie.
enum class CutoffDirection { Below, Above };

// The test of a true score against a cut-off. The one-sided bound is centre + z * se when the
// true score is tested to lie below the cut-off (its upper bound must lie below it), and
// centre - z * se when it is tested to lie above; the product and the sum in extended
// precision. The true score lies meaningfully beyond the cut-off when that bound, unrounded,
// does: strictly below it, or strictly above it (a bound on the cut-off is not beyond). This is
// the same as the probability beyond the cut-off (ProbabilityBeyondCutoff) exceeding the
// confidence of z. `bound` is the bound stored as a double, for the report to print.
//   T 36 (M 50, SD 10, r .91), 10 %, below 40: 36 + 1.2816 * 3 = 39.845 -> beyond
//       (the bound reads "40" with no decimals: only the unrounded bound decides)
//   IQ 64.93 (SD 15, r .95), 5 %, below 70.43: 64.93 + 1.6449 * 3.3541 = 70.447 -> not beyond
//   IQ 140, regression (138.8, SE 2.5588), 5 %, above 135: 138.8 - 4.2089 = 134.59 -> not
//   IQ 65, 0 spread, below 70: the bound is 65 -> beyond; below 65: on it -> not beyond
// No value when the bound is beyond the double range or an input is NaN.
struct CutoffTest {
    double bound = 0.0;
    bool beyond = false;
};
std::optional<CutoffTest> TestAgainstCutoff(double centre, double se, double zOneSided,
                                            double cutoff, CutoffDirection direction) noexcept;

// The probability that a true score spread normally around `centre` with the standard error
// `se` lies beyond `cutoff` in `direction`: Phi((cutoff - centre) / se) below it,
// Phi((centre - cutoff) / se) above it. The difference and the quotient in extended precision;
// the quotient is stored as a double and handed to NormalCdf.
//   ProbabilityBeyondCutoff(66.75, 3.2692, 70, Below) ~ 0.8399   (Phi(0.9941))
//   ProbabilityBeyondCutoff(138.8, 2.5588, 135, Above) ~ 0.931    (Phi(1.4851))
// Without spread (se not above 0: r 1 for both hypotheses, r 0 under regression) the true score
// is the centre: 1 when it lies beyond the cut-off, 0 when it does not, also when it is on it.
//   ProbabilityBeyondCutoff(65, 0, 70, Below) == 1
//   ProbabilityBeyondCutoff(70, 0, 70, Above) == 0
// An se that is NaN counts as no spread; a NaN centre or cut-off gives NaN, or 0 without spread.
double ProbabilityBeyondCutoff(double centre, double se, double cutoff,
                               CutoffDirection direction) noexcept;

} // namespace mirelo
