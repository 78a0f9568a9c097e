// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/percentile.h"

#include "calc/numbers.h"

#include <cmath>

namespace mirelo
{

std::optional<double> PercentileRank(double value, double mean, double sd)
{
    if (!std::isfinite(value) || !std::isfinite(mean) || !std::isfinite(sd) || !(sd > 0.0)) {
        return std::nullopt;
    }
    // In extended precision neither the difference nor the quotient of finite doubles can
    // overflow.
    const long double z = (static_cast<long double>(value) - mean) / sd;
    const long double sqrt2 = std::sqrt(2.0L);
    return static_cast<double>(50.0L * std::erfc(-z / sqrt2));
}

std::string FormatPercentileRank(double pr)
{
    if (std::isnan(pr)) {
        return {};
    }
    if (pr < 0.5) {
        return "<1";
    }
    if (pr >= 99.5) {
        return ">99";
    }
    // 0.5 <= pr < 99.5: the nearest whole number, a tie to the even one. Both the floor and
    // the remainder are exact for a double of this size.
    double whole = std::floor(pr);
    const double rest = pr - whole;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) {
        whole += 1.0;
    }
    if (whole < 1.0) {
        return "<1";
    }
    return IntToText(static_cast<long long>(whole));
}

} // namespace mirelo
