// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/truescore.h"

#include "calc/normal.h"
#include "calc/numbers.h"
#include "calc/valuechecks.h"

#include <cmath>

namespace mirelo
{

namespace
{

// Both zeros fail the strict comparison, so a negative zero is refused as well.
bool IsSd(double sd)
{
    return std::isfinite(sd) && sd > 0.0;
}

// A bound stored as a double and rounded to `decimals` decimals; nothing beyond the double
// range or a 64-bit quotient.
std::optional<double> Rounded(long double bound, int decimals) noexcept
{
    // The bound is narrowed to a double before the decimal rounding, so a tie is decided on the
    // stored double and not on the extended value.
    const std::optional<double> stored = AsFiniteDouble(bound);
    if (!stored) {
        return std::nullopt;
    }
    // The sign flips because RoundedToDigit takes a power of ten: 2 decimals become digit -2, a
    // multiple of 0.01.
    return RoundedToDigit(*stored, -decimals);
}

} // namespace

std::optional<double> EstimatedTrueScore(double score, double mean, double reliability)
{
    if (!std::isfinite(score) || !std::isfinite(mean) || !IsReliabilityCoefficient(reliability)) {
        return std::nullopt;
    }
    // The difference of two finite doubles fits the extended range.
    return AsFiniteDouble(mean + reliability * (static_cast<long double>(score) - mean));
}

std::optional<double> StandardErrorOfEstimation(double sd, double reliability)
{
    if (!IsSd(sd) || !IsReliabilityCoefficient(reliability)) {
        return std::nullopt;
    }
    // Widening first keeps the subtraction and the product in extended precision. With 0.95 the
    // root of 0.0475 is about 0.2179, and an sd of 15 gives about 3.269.
    const long double r = reliability;
    return AsFiniteDouble(sd * std::sqrt(r * (1.0L - r)));
}

std::optional<double> StandardErrorOfMeasurement(double sd, double reliability)
{
    if (!IsSd(sd) || !IsReliabilityCoefficient(reliability)) {
        return std::nullopt;
    }
    return AsFiniteDouble(sd * std::sqrt(1.0L - reliability));
}

std::optional<TrueScoreInterval> RoundedTrueScoreInterval(double centre, double se, double z,
                                                          int decimals) noexcept
{
    // As Classify: the half width z * SE once, in extended precision.
    const long double half = static_cast<long double>(z) * se;
    const std::optional<double> lower = Rounded(centre - half, decimals);
    const std::optional<double> upper = Rounded(half + centre, decimals);
    // One failed bound discards the other too, so a caller never gets half an interval.
    if (!lower || !upper) {
        return std::nullopt;
    }
    return TrueScoreInterval{*lower, *upper};
}

std::optional<CutoffTest> TestAgainstCutoff(double centre, double se, double zOneSided,
                                            double cutoff, CutoffDirection direction) noexcept
{
    // A NaN cut-off never enters the bound, and both comparisons below would be false for it,
    // which would read as a valid "not beyond".
    if (std::isnan(cutoff)) {
        return std::nullopt;
    }
    const long double reach = static_cast<long double>(zOneSided) * se;
    const long double bound = direction == CutoffDirection::Below ? centre + reach : centre - reach;
    const std::optional<double> stored = AsFiniteDouble(bound);
    if (!stored) {
        return std::nullopt;
    }
    // This compares the extended bound, not the stored one, since narrowing could move it onto the
    // cut-off or off it.
    const bool beyond = direction == CutoffDirection::Below ? bound < cutoff : bound > cutoff;
    return CutoffTest{*stored, beyond};
}

double ProbabilityBeyondCutoff(double centre, double se, double cutoff,
                               CutoffDirection direction) noexcept
{
    // Positive when the centre lies on the tested side, so one NormalCdf call serves both
    // directions: below 70 from 66.75 gives 3.25.
    const long double towards = direction == CutoffDirection::Below
                                    ? static_cast<long double>(cutoff) - centre
                                    : static_cast<long double>(centre) - cutoff;
    // The negated test also catches a NaN se, and it keeps a zero se out of the division.
    if (!(se > 0.0)) {
        return towards > 0 ? 1.0 : 0.0;
    }
    return NormalCdf(static_cast<double>(towards / se));
}

} // namespace mirelo
