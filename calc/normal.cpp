// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/normal.h"

#include <cmath>

namespace mirelo
{

namespace
{

constexpr long double kSqrt2 = 1.414213562373095048801688724209698079L;
constexpr long double kSqrt2Pi = 2.506628274631000502415765284811045253L;

// The start of the quantile: P. J. Acklam's rational approximation of Phi^-1 (relative error
// below 1.2e-9 over the whole double range), for 0 < q <= 1/2.
long double StartingQuantile(long double q)
{
    constexpr long double a[] = {-3.969683028665376e+01L, 2.209460984245205e+02L,
                                 -2.759285104469687e+02L, 1.383577518672690e+02L,
                                 -3.066479806614716e+01L, 2.506628277459239e+00L};
    constexpr long double b[] = {-5.447609879822406e+01L, 1.615858368580409e+02L,
                                 -1.556989798598866e+02L, 6.680131188771972e+01L,
                                 -1.328068155288572e+01L};
    constexpr long double c[] = {-7.784894002430293e-03L, -3.223964580411365e-01L,
                                 -2.400758277161838e+00L, -2.549732539343734e+00L,
                                 4.374664141464968e+00L,  2.938163982698783e+00L};
    constexpr long double d[] = {7.784695709041462e-03L, 3.224671290700398e-01L,
                                 2.445134137142996e+00L, 3.754408661907416e+00L};
    if (q < 0.02425L) {
        const long double t = std::sqrt(-2.0L * std::log(q));
        return (((((c[0] * t + c[1]) * t + c[2]) * t + c[3]) * t + c[4]) * t + c[5]) /
               ((((d[0] * t + d[1]) * t + d[2]) * t + d[3]) * t + 1.0L);
    }
    const long double s = q - 0.5L;
    const long double t = s * s;
    return (((((a[0] * t + a[1]) * t + a[2]) * t + a[3]) * t + a[4]) * t + a[5]) * s /
           (((((b[0] * t + b[1]) * t + b[2]) * t + b[3]) * t + b[4]) * t + 1.0L);
}

// Phi(x) - q for x <= 0, with as many correct digits as the difference allows. Far below the
// mean Phi is erfc of a large argument; near the mean, where x is tiny and Phi(x) and q are
// both close to 1/2, the difference is taken as erf(x / sqrt(2)) / 2 - (q - 1/2), whose terms
// keep their relative precision however small x is (q - 1/2 is exact).
long double CdfResidual(long double x, long double q)
{
    if (x < -1.0L) {
        return std::erfc(-x / kSqrt2) / 2.0L - q;
    }
    return std::erf(x / kSqrt2) / 2.0L - (q - 0.5L);
}

} // namespace

double NormalCdf(double x)
{
    if (std::isnan(x)) {
        return x;
    }
    return static_cast<double>(std::erfc(-static_cast<long double>(x) / kSqrt2) / 2.0L);
}

namespace detail
{

long double TwoSidedProbability(long double value, long double se)
{
    return std::erfc(std::fabs(value) / se / kSqrt2);
}

long double TwoSidedQuantile(long double level)
{
    return -LowerTailQuantile(level / 2.0L);
}

long double LowerTailQuantile(long double q)
{
    long double x = StartingQuantile(q);
    // Halley's steps on Phi(x) - q: each roughly triples the correct digits, so two reach the
    // extended precision from the start's nine; the others only make sure.
    for (int step = 0; step < 4; ++step) {
        // (Phi(x) - q) / phi(x); exp(x^2 / 2) stays within the extended range for every
        // double q (|x| < 39).
        const long double u = CdfResidual(x, q) * kSqrt2Pi * std::exp(x * x / 2.0L);
        const long double change = u / (1.0L + x * u / 2.0L);
        x -= change;
        if (std::fabs(change) <= 1e-19L * std::fabs(x)) {
            break;
        }
    }
    return x;
}

} // namespace detail

std::optional<double> NormalQuantile(double p)
{
    if (!(p > 0.0 && p < 1.0)) { // also false for NaN
        return std::nullopt;
    }
    if (p <= 0.5) {
        return static_cast<double>(detail::LowerTailQuantile(p));
    }
    // 1 - p is exact for 1/2 < p < 1.
    return static_cast<double>(-detail::LowerTailQuantile(1.0L - p));
}

} // namespace mirelo
