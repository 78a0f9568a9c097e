// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/difference.h"

#include "calc/valuechecks.h"

#include <cmath>

namespace mirelo
{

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

} // namespace mirelo
