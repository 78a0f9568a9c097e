// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Classification of a test score after Westhoff and Kluck: the confidence interval of the true
// score, score -/+ z * SD * sqrt(1 - r), placed against the average band [M - SD, M + SD]. The
// interval's decimals follow the decimals of the mean's text, or a number the user chooses.
#pragma once

#include "calc/numbers.h"

#include <optional>
#include <string>
#include <string_view>

namespace mirelo
{

// Normal quantiles of the interval, selected by the error probability ("10%" is the default).
// The 10 % quantile is 1.644810267 as the program has always used it, not 1.6448536.
inline constexpr double kZKl10Percent = 1.644810267;
inline constexpr double kZKl5Percent = 1.96;

struct ErrorProbability {
    const char* text; // the entry of the selection list
    int percent;      // the same as a number
    double z;
};

inline constexpr ErrorProbability kErrorProbabilities[] = {
    {"10%", 10, kZKl10Percent},
    {"5%", 5, kZKl5Percent},
};
inline constexpr int kDefaultErrorProbability = 0; // "10%"

// The scales offered for the mean and standard deviation fields. Entry 0 leaves both fields
// open for typing (and resets them to "0"); the others fill them in and lock them.
struct ScalePreset {
    const char* name;
    const char* mean;
    const char* sd;
    bool userDefined;
};

// clang-format off
inline constexpr ScalePreset kScalePresets[] = {
    {"benutzerdefiniert", "0", "0", true},
    {"T-Skala", "50", "10", false},
    {"IQ-Skala", "100", "15", false},
    {"Z-Skala", "100", "10", false},
    {"Stanine", "5", "2", false},
};
// clang-format on

// The six verdicts, in the order in which their rules are tested.
inline constexpr const char* kVerdictBelowAverage = "unterdurchschnittlich";
inline constexpr const char* kVerdictBelowToAboveAverage =
    "unterdurchschnittlich - überdurchschnittlich";
inline constexpr const char* kVerdictBelowToAverage = "unterdurchschnittlich - durchschnittlich";
inline constexpr const char* kVerdictAverage = "durchschnittlich";
inline constexpr const char* kVerdictAverageToAboveAverage =
    "durchschnittlich - überdurchschnittlich";
inline constexpr const char* kVerdictAboveAverage = "überdurchschnittlich";

// The rounding digit for the interval bounds, taken from the text of the mean field: minus the
// number of characters after the first "." (characters as the user sees them; the text is
// UTF-8, so code points are counted, not bytes). No "." or a "." as the last character gives 0.
//   DecimalsDigitFromMeanText("100.25")    == -2
//   DecimalsDigitFromMeanText("3.")        == 0
//   DecimalsDigitFromMeanText("1.2.3")     == -3   (everything after the first point counts)
//   DecimalsDigitFromMeanText("0")         == 0
//   DecimalsDigitFromMeanText("1.1234567") == -7   (not limited to the decimals field's 0..5)
//   DecimalsDigitFromMeanText("1.ä")       == -1   (one character, two bytes)
// The text is not checked to be a number; that is left to ParseDecimal when calculating.
int DecimalsDigitFromMeanText(std::string_view text);

// What a classification leaves behind. The steps run in this order and each fills its part:
//   1. left  (and lower): the left bound, rounded and as text
//   2. right (and upper): the right bound, rounded and as text
//   3. verdict
// A CalcError in a step is stored in `error` and ends the calculation: the parts of earlier
// steps stay set, the failing step and all later ones stay empty. So a window writes whatever
// is set and then reports the error, and an error never leaves a stale text from the failing
// step behind.
//   Classify(65, 50, 10, 90, kZKl10Percent, 0)
//       == {left "60", right "70", verdict "durchschnittlich - überdurchschnittlich"}
//   Classify(9.2e11, 0, 1e10, 75, kZKl5Percent, -7)
//       == {left "9.102E+11", no right, no verdict, error InvalidOperation}
//          (the left bound fits, but 9.298e11 / 1e-7 exceeds a 64-bit integer when rounding
//          the right bound; twelve integer digits exceed the precision of 9, hence the
//          exponent notation)
//   Classify(1e12, 0, 1, 90, kZKl10Percent, -7)
//       == {nothing set, error InvalidOperation}   (already the left bound cannot be rounded)
//   Classify(50, 50, -10, 90, kZKl10Percent, 0)
//       == {nothing set, error MalformedText}      (a negative standard deviation)
struct ClassificationResult {
    std::optional<double> lower; // the bounds as rounded doubles
    std::optional<double> upper;
    std::optional<std::string> left; // the bounds as shown: precision 9, -nksDigit decimals
    std::optional<std::string> right;
    std::optional<std::string> verdict; // one of the six kVerdict texts
    std::optional<CalcError> error;

    bool ok() const noexcept { return !error.has_value(); }
};

// Classifies the test score `score` on a scale with `mean` and standard deviation `sd`, for a
// test with the reliability `reliabilityHundredths` / 100 and the normal quantile `z`; the
// bounds are rounded to a multiple of 10^nksDigit (-2: hundredths) and shown with -nksDigit
// decimals. Steps, all intermediate values in extended precision:
//   s     = sqrt(1 - R / 100), a true square root, not stored
//   lower = TW - s * (z * SD), the product z * SD formed first; stored as a double, then
//           RoundToDigit(lower, nksDigit) and FormatFixed(lower, 9, -nksDigit)
//   upper = s * (z * SD) + TW, stored as a double, then rounded and written likewise
//   a = M - SD, b = M + SD (not stored); the rules below are tested in this order and each
//   one that holds replaces the verdict of an earlier one. The average band is closed: a
//   bound equal to M - SD or M + SD counts as inside it. Equal means equal as the user reads
//   it, in decimal: a bound whose text shows exactly M - SD or M + SD, computed exactly from M
//   and SD as typed (the shortest decimal that reads back as the same double, "0.3" for
//   0.3), is on the edge, whatever the last bits of the binary values say. Where no bound is
//   shown equal to an edge, the binary values (the rounded bound, a and b in extended
//   precision) decide:
//     Classify(0.3, 0.3, 0.1, 90, kZKl10Percent, -1)
//         == {"0.2", "0.4", "durchschnittlich"}   (0.3 - 0.1 and 0.3 + 0.1 in binary lie
//            just below the doubles 0.2 and 0.4 the bounds are rounded to)
//     Classify(64.65223, 50, 10, 92, kZKl10Percent, -5)
//         == {"60.00000", "69.30446", "durchschnittlich - überdurchschnittlich"}
//     a > upper                                "unterdurchschnittlich"
//     a > lower and b < upper                  "unterdurchschnittlich - überdurchschnittlich"
//     a > lower and a <= upper and b >= upper  "unterdurchschnittlich - durchschnittlich"
//     a <= lower and b >= upper                "durchschnittlich"
//     a <= lower and b >= lower and b < upper  "durchschnittlich - überdurchschnittlich"
//     b < lower                                "überdurchschnittlich"
// Since lower <= upper (for z >= 0, as both quantiles are) and, for SD >= 0, a <= b, exactly
// one rule holds: every successful classification has a verdict. (A negative z only swaps the
// bounds; a verdict still comes out.)
// A negative standard deviation is malformed input: it is rejected before anything is
// computed, with an error of kind MalformedText and no texts. SD = 0 (also -0) is valid:
//   Classify(0, 0, 0, 10, kZKl10Percent, 0) == {"0", "0", "durchschnittlich"}
// Floating-point faults (R > 100, bounds beyond the double range, a rounded quotient beyond a
// 64-bit integer, NaN inputs) end up in `error`; Classify does not throw CalcError. Whatever
// the error's kind, the window reports it as "Fehlerhafte Eingabe".
ClassificationResult Classify(double score, double mean, double sd, int reliabilityHundredths,
                              double z, int nksDigit);

// Where a rounded bound stands against a number the user typed, the way Classify sets its
// bounds against the band edges: -1 below it, 0 on it, +1 above it. A bound whose text
// `boundText` shows exactly the decimal `valueText` (as typed, "70", "69.50") is on it,
// whatever the last bits of the binary values say; otherwise the binary values decide.
//   SideOfBound(69.99, "69.99", 70, "70")  == -1
//   SideOfBound(0.4, "0.4", 0.30000000000000004, "0.4") == 0   (equal as the user reads it)
//   SideOfBound(70.5, "70.5", 70, "70")    == +1
// A text that is not a decimal number counts as the shortest text of its value.
int SideOfBound(double bound, std::string_view boundText, double value, std::string_view valueText);

// The average band [M - SD, M + SD] as a report writes it: the difference and the sum in
// extended precision, each stored as a double; nothing when either is beyond the double range.
//   AverageBand(100, 15) == {85, 115}
//   AverageBand(1e308, 1e308) == std::nullopt
struct AverageBandEdges {
    double low = 0.0;
    double high = 0.0;
};
std::optional<AverageBandEdges> AverageBand(double mean, double sd) noexcept;

// A classification as the user saw it: the three texts it read (UTF-8, as they stood in the
// fields) with their numbers, the reliability, the error probability and the rounding digit,
// together with its successful result (bounds and verdict set). A record of the classification
// table is made from this, not from the fields as they are later.
struct ClassificationCheck {
    std::string scoreText;
    std::string meanText;
    std::string sdText;
    double score = 0.0;
    double mean = 0.0;
    double sd = 0.0;
    int reliabilityHundredths = 0;
    ErrorProbability alpha = kErrorProbabilities[kDefaultErrorProbability];
    int nksDigit = 0;
    ClassificationResult result;
};

} // namespace mirelo
