// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/truescore.h"

#include "calc/valuechecks.h"

#include <cmath>

namespace mirelo
{

namespace
{

bool IsSd(double sd)
{
    return std::isfinite(sd) && sd > 0.0;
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

} // namespace mirelo
