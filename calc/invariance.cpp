// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/invariance.h"

#include "calc/fpfaults.h"
#include "calc/numbers.h"

#include <cmath>

namespace mirelo
{

namespace
{

using detail::Checked;
using detail::StoreDouble;
using detail::StoreFloat;

// tanh(t) = (e^2t - 1) / (e^2t + 1) in extended precision, stored as a double.
double TanhStored(double t)
{
    // This runs inside the caller's FaultScope, so the flags read are those raised since that
    // scope began. An exponential that overflows throws here; unchecked, it would make the
    // quotient infinity over infinity.
    const long double e2t = Checked(std::exp(2.0L * static_cast<long double>(t)));
    return StoreDouble((e2t - 1.0L) / (e2t + 1.0L));
}

} // namespace

double CalcFisherZ(double reliabilityHundredths)
{
    // Declared outside the block so that the scope has ended before RoundToDigit runs.
    float z = 0.0F;
    {
        detail::FaultScope scope;
        // For 100 the float is exactly 1, so the next line divides by zero and throws. For 101 the
        // quotient is negative and its logarithm is an invalid operation.
        const float x = StoreFloat(static_cast<long double>(reliabilityHundredths) / 100.0L);
        const long double q = Checked((1.0L + x) / (1.0L - x));
        z = StoreFloat(0.5L * Checked(std::log(q)));
    }
    return RoundToDigit(z, -3);
}

InvarianceInterval CalcInvarianceInterval(double fisherZ, double sampleSize, double z)
{
    double lowTanh = 0.0;
    double highTanh = 0.0;
    {
        detail::FaultScope scope;
        // A size of 3 takes the logarithm of 0, a smaller one that of a negative number; both
        // throw before an interval exists.
        const long double lnN3 = Checked(std::log(static_cast<long double>(sampleSize) - 3.0L));
        const long double s = Checked(std::exp(0.5L * lnN3));
        // For fisherZ 1.472, 100 cases and z 1.96, s is about 9.849 and a about 0.199, so the tanh
        // arguments are 1.273 and 1.671 and the bounds before rounding 0.855 and 0.932.
        const double a = StoreDouble(static_cast<long double>(z) / s);
        const double zLow = StoreDouble(static_cast<long double>(fisherZ) - a);
        const double zHigh = StoreDouble(static_cast<long double>(fisherZ) + a);
        lowTanh = TanhStored(zLow);
        highTanh = TanhStored(zHigh);
    }
    InvarianceInterval interval{};
    interval.lower = RoundToDigit(lowTanh, -2);
    interval.upper = RoundToDigit(highTanh, -2);
    double difference = 0.0;
    {
        detail::FaultScope scope;
        // Taken from the rounded bounds, so the width agrees with the limits shown.
        difference = StoreDouble(static_cast<long double>(interval.upper) - interval.lower);
    }
    // 0.93 - 0.85 as doubles need not be the double nearest 0.08, and the verdict compares this
    // value with the limit.
    interval.width = RoundToDigit(difference, -2);
    return interval;
}

std::string VerdictWithNote(const std::string& verdict, int sampleSize,
                            const SignificanceLevel& level)
{
    return VerdictWithNote(verdict, sampleSize, std::string_view(level.suffix));
}

std::string VerdictWithNote(const std::string& verdict, int sampleSize, std::string_view note)
{
    return sampleSize < kEssentialSampleSize ? verdict + std::string(note) : verdict;
}

namespace
{

// The check's steps; a fault of the arithmetic is raised as CalcError.
InvarianceResult CheckedInvariance(int reliabilityHundredths, int sampleSize, double z)
{
    InvarianceResult result;
    const auto n = static_cast<double>(sampleSize);
    const auto r = static_cast<double>(reliabilityHundredths);
    // Decided before the reliability is used, so a reliability of 100 with 400 cases gives a
    // verdict and no fault.
    if (n >= kEssentialSampleSize) {
        result.verdict = kVerdictEssentiallyInvariant;
        return result;
    }
    const double fisherZ = CalcFisherZ(r);
    const InvarianceInterval interval = CalcInvarianceInterval(fisherZ, n, z);
    result.fisherZ = fisherZ;
    result.width = detail::FormatFixedChecked(interval.width, 3, 2);
    // The limit is held in extended precision: a width that shows as 0.10 (the double just
    // above or below 0.1) is compared with the exact tenth's extended neighbour.
    result.verdict = static_cast<long double>(interval.width) < kInvarianceWidthLimit
                         ? kVerdictPracticallyInvariant
                         : kVerdictNotPracticallyInvariant;
    result.left = detail::FormatFixedChecked(interval.lower, 3, 2);
    result.right = detail::FormatFixedChecked(interval.upper, 3, 2);
    return result;
}

} // namespace

InvarianceResult CheckInvariance(int reliabilityHundredths, int sampleSize, double z)
{
    // Only CalcError becomes a result; other exceptions pass to the caller.
    try {
        return CheckedInvariance(reliabilityHundredths, sampleSize, z);
    } catch (const CalcError& fault) {
        InvarianceResult failed;
        failed.error = fault;
        return failed;
    }
}

} // namespace mirelo
