// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Invariance check after Huber (1973): the confidence interval of a reliability coefficient
// by Fisher's z transformation. An interval narrower than 0.1 makes the parameter practically
// invariant; a sample of 400 or more makes it essentially invariant without a calculation.
#pragma once

#include "calc/numbers.h"

#include <optional>
#include <string>
#include <string_view>

namespace mirelo
{

// From this many cases on a parameter counts as essentially invariant without a calculation,
// and the table gives its verdict no significance note.
inline constexpr int kEssentialSampleSize = 400;

// The error probabilities of the check, in the order of the selection list: the two-sided
// normal quantile of the interval and the note that the table puts after the verdict.
struct SignificanceLevel {
    const char* text;   // the entry of the selection list
    int percent;        // the same as a number
    double z;           // two-sided normal quantile
    const char* suffix; // appended to the verdict in the table
};

inline constexpr SignificanceLevel kSignificanceLevels[] = {
    {"1%", 1, 2.58, " (p<.01)"},
    {"5%", 5, 1.96, " (p<.05)"},
};
inline constexpr int kDefaultSignificanceLevel = 1; // "5%"

// The verdict as the invariance table shows it: followed by the level's note below 400 cases,
// alone from 400 on (no interval was computed, so no error probability applies).
//   VerdictWithNote("Praktisch invariant", 100, kSignificanceLevels[1])
//       == "Praktisch invariant (p<.05)"
//   VerdictWithNote("Essentiell Invariant", 400, kSignificanceLevels[0]) == "Essentiell Invariant"
std::string VerdictWithNote(const std::string& verdict, int sampleSize,
                            const SignificanceLevel& level);
// The same rule with the note as text (a level's `suffix`).
std::string VerdictWithNote(const std::string& verdict, int sampleSize, std::string_view note);

// An interval narrower than this is practically invariant; reports name the limit as its text.
inline constexpr long double kInvarianceWidthLimit = 0.1L;
inline constexpr const char* kInvarianceWidthLimitText = "0.10";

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
    // The fault of the arithmetic, as Classify keeps it: inputs that lead to a floating-point
    // fault (reliability >= 100, sample size <= 3) give only this, no texts.
    std::optional<CalcError> error;

    bool ok() const noexcept { return !error.has_value(); }
};

// `z` is the two-sided normal quantile of one of the kSignificanceLevels. The window's ranges
// (1..99, 4..9999999) give no fault:
//   CheckInvariance(90, 100, 1.96)  == {1.472, "0.85", "0.93", "0.08", "Praktisch invariant"}
//   CheckInvariance(100, 50, 1.96).error->kind() == CalcError::Kind::DivisionByZero
InvarianceResult CheckInvariance(int reliabilityHundredths, int sampleSize, double z);

// A check as the user saw it: what it was computed from, together with what it gave. A record
// of the invariance table is made from this, not from the fields as they are later.
struct InvarianceCheck {
    int reliabilityHundredths = 0;
    int sampleSize = 0;
    SignificanceLevel level = kSignificanceLevels[kDefaultSignificanceLevel];
    InvarianceResult result;
};

} // namespace mirelo
