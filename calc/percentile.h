// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Percentile ranks on a normal scale: where a score stands among the population the scale was
// normed on, as a report gives it next to a score or an interval bound.
#pragma once

#include <optional>
#include <string>

namespace mirelo
{

// The percentile rank of `value` on a normal scale with mean `mean` and standard deviation
// `sd`: 100 * Phi((value - mean) / sd), Phi the standard normal distribution function.
//   PercentileRank(60, 50, 10)  == 84.1344746068543    (one SD above the mean)
//   PercentileRank(70, 50, 10)  == 97.72498680518208   (two SDs above)
//   PercentileRank(50, 50, 10)  == 50                  (exactly)
//   PercentileRank(20, 50, 10)  == 0.13498980316300946 (three SDs below)
//   PercentileRank(-8, 0, 1)    == 6.220960574271784e-14
//   PercentileRank(1, 1, 0)     has no value           (no spread, no ranks)
// Computed in extended precision as 50 * erfc(-z / sqrt(2)) with z = (value - mean) / sd, so
// that the lower tail keeps its relative accuracy (1e-12 or better) instead of cancelling in
// 1 - Phi: down to z = -37.5 (about 5e-306) the result is a normal double. Below that it
// fades through the subnormal doubles to 0 (from about z = -38.7 on); in the upper tail it
// rounds to 100 from about z = 8.3 on.
// No value when `sd` <= 0 or an input is NaN or infinite.
std::optional<double> PercentileRank(double value, double mean, double sd);

// A percentile rank as a report writes it: the nearest whole number, a tie going to the even
// neighbour; a rank that would read 0 is "<1", one that would read 100 is ">99", since no
// score lies below everyone or above everyone.
//   FormatPercentileRank(84.1344746068543) == "84"
//   FormatPercentileRank(97.72498680518208) == "98"
//   FormatPercentileRank(2.5)   == "2"     (tie: to even)
//   FormatPercentileRank(1.5)   == "2"     (tie: to even)
//   FormatPercentileRank(0.5)   == "<1"    (tie to 0)
//   FormatPercentileRank(0.13)  == "<1"
//   FormatPercentileRank(99.5)  == ">99"   (tie to 100)
//   FormatPercentileRank(98.5)  == "98"
// A rank below 0 reads "<1" and one above 100 ">99"; NaN gives empty text.
std::string FormatPercentileRank(double pr);

} // namespace mirelo
