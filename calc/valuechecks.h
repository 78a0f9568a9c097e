// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the number core's calculations share at their borders: a result that must fit a
// double, and a reliability that must lie in [0, 1].
#pragma once

#include <cmath>
#include <optional>

namespace mirelo
{

// The value as a double, or none when it does not fit one (overflow, NaN).
//   AsFiniteDouble(1.5L) == 1.5,  AsFiniteDouble(1e400L) has no value
inline std::optional<double> AsFiniteDouble(long double value)
{
    const double stored = static_cast<double>(value);
    if (!std::isfinite(stored))
        return std::nullopt;
    return stored;
}

// A reliability coefficient: 0 <= r <= 1; false for NaN.
inline bool IsReliabilityCoefficient(double r)
{
    return r >= 0.0 && r <= 1.0;
}

} // namespace mirelo
