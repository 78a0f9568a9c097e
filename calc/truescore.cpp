// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/truescore.h"

#include <cmath>

namespace mirelo
{

namespace
{

// The value as a double, or none when it does not fit one.
std::optional<double> AsDouble(long double value)
{
    const double stored = static_cast<double>(value);
    if (!std::isfinite(stored)) {
        return std::nullopt;
    }
    return stored;
}

bool IsReliability(double r)
{
    return r >= 0.0 && r <= 1.0; // false for NaN
}

bool IsSd(double sd)
{
    return std::isfinite(sd) && sd > 0.0;
}

} // namespace

std::optional<double> EstimatedTrueScore(double score, double mean, double reliability)
{
    if (!std::isfinite(score) || !std::isfinite(mean) || !IsReliability(reliability)) {
        return std::nullopt;
    }
    // The difference of two finite doubles fits the extended range.
    return AsDouble(mean + reliability * (static_cast<long double>(score) - mean));
}

std::optional<double> StandardErrorOfEstimation(double sd, double reliability)
{
    if (!IsSd(sd) || !IsReliability(reliability)) {
        return std::nullopt;
    }
    const long double r = reliability;
    return AsDouble(sd * std::sqrt(r * (1.0L - r)));
}

std::optional<double> StandardErrorOfMeasurement(double sd, double reliability)
{
    if (!IsSd(sd) || !IsReliability(reliability)) {
        return std::nullopt;
    }
    return AsDouble(sd * std::sqrt(1.0L - reliability));
}

} // namespace mirelo
