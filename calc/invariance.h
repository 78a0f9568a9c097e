// Invariance check after Huber (1973): the confidence interval of a reliability coefficient
// by Fisher's z transformation. An interval narrower than 0.1 makes the parameter practically
// invariant; a sample of 400 or more makes it essentially invariant without a calculation.
#pragma once

#include <optional>
#include <string>

namespace mirelo
{

inline constexpr int kEssentialSampleSize = 400;

inline constexpr const char* kVerdictPracticallyInvariant = "Praktisch invariant";
inline constexpr const char* kVerdictNotPracticallyInvariant = "Nicht praktisch invariant";
inline constexpr const char* kVerdictEssentiallyInvariant = "Essentiell Invariant";

// Fisher z of a reliability given in hundredths (90 means 0.90), to three decimals:
// x = R / 100 as a float; z = 0.5 * ln((1 + x) / (1 - x)) as a float; then RoundToDigit(z, -3).
//   CalcFisherZ(90) == 1.472,  CalcFisherZ(99) == 2.647
double CalcFisherZ(double reliabilityHundredths);

struct InvarianceInterval {
    double lower; // bounds of the reliability, two decimals
    double upper;
    double width; // upper - lower, two decimals
};

// The interval around `fisherZ` for a sample of `sampleSize` cases and the normal quantile
// `z`: a = z / sqrt(N - 3), the square root taken as exp(0.5 * ln(N - 3)); the bounds are
// tanh(fisherZ -/+ a) with tanh(t) = (e^2t - 1) / (e^2t + 1), each rounded to two decimals.
InvarianceInterval CalcInvarianceInterval(double fisherZ, double sampleSize, double z);

// The whole check as the output fields show it. For N >= 400 only the verdict is set (the
// three number texts stay empty and no Fisher z is computed).
struct InvarianceResult {
    std::optional<double> fisherZ;
    std::string left;
    std::string right;
    std::string width;
    std::string verdict;
};

// `z` is the two-sided normal quantile: 1.96 at 5 %, 2.58 at 1 %.
// Throws CalcError for inputs that lead to a floating-point fault (reliability >= 100,
// sample size <= 3); the window's ranges (1..99, 4..9999999) exclude them.
InvarianceResult CheckInvariance(int reliabilityHundredths, int sampleSize, double z);

} // namespace mirelo
