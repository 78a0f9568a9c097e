// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The standard normal distribution: its distribution function Phi and its quantile function
// Phi^-1, both to a relative error of at most 1e-12 over the whole range a double can show,
// far into either tail.
#pragma once

#include <optional>

namespace mirelo
{

// Phi(x), the probability that a standard normal variable is at most x:
//   Phi(x) = erfc(-x / sqrt(2)) / 2
// computed in extended precision. The lower tail is computed as such (erfc of a large
// argument), never as 1 minus the upper tail, so the tiny probabilities far below the mean
// keep their digits:
//   NormalCdf(0)     == 0.5
//   NormalCdf(1.96)  ~ 0.97500210485177956
//   NormalCdf(-1)    ~ 0.15865525393145705
//   NormalCdf(-10)   ~ 7.6198530241605261e-24
//   NormalCdf(-37)   ~ 5.7255712225245768e-300
// Relative error at most 1e-12 wherever Phi(x) >= 1e-300 (x >= -37.04). Further out the
// value is soon a subnormal double with fewer digits (from x = -37.5) and 0 from about
// x = -38.5 on. Above x = 8.3 the value is 1 (the nearest double). NormalCdf(-inf) == 0,
// NormalCdf(+inf) == 1, and a NaN gives a NaN back.
double NormalCdf(double x);

// Phi^-1(p), the x with Phi(x) == p, for 0 < p < 1:
//   NormalQuantile(0.5)       == 0
//   NormalQuantile(0.975)     ~ 1.9599639845400539   (of the double nearest 0.975, which
//                                                     lies below 0.975)
//   NormalQuantile(0.05)      ~ -1.6448536269514727
//   NormalQuantile(1e-300)    ~ -37.047096299361199
//   NormalQuantile(1 - 2^-53) ~ 8.2095361516013869   (the largest double below 1)
// Relative error at most 1e-12 for p from 1e-300 up to 1 - 2^-53; smaller p (down to the
// smallest subnormal, -38.47) still give a value. Computed on the smaller tail min(p, 1 - p)
// (1 - p is exact for p >= 1/2), so a p near 1 loses nothing but what its double already
// lost, and Phi^-1(1 - p) == -Phi^-1(p) whenever both p and 1 - p are doubles.
// No value for p <= 0, p >= 1 or a NaN.
std::optional<double> NormalQuantile(double p);

namespace detail
{

// For the number core's own calculations, in extended precision:
// Phi^-1(q) for 0 < q <= 1/2 (so the result is <= 0); the caller checks the range.
long double LowerTailQuantile(long double q);
// The two-sided p of `value` against a normal spread `se` > 0: 2 * Phi(-|value| / se), as
// erfc(|value| / se / sqrt(2)).
long double TwoSidedProbability(long double value, long double se);
// The two-sided quantile of the level `level` (0 < level <= 1): Phi^-1(1 - level / 2), as
// -Phi^-1(level / 2).
long double TwoSidedQuantile(long double level);

} // namespace detail

} // namespace mirelo
