// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A result as report text: one German sentence per calculation, written the way a diagnostic
// report gives it, and the short description of a classification's interval that stands for
// its picture. The texts are UTF-8.
//
// A non-breaking space (U+00A0) stands between a number and "%", so that a word processor never
// breaks the line there ("90 %" below stands for "90", U+00A0, "%").
//
// Numbers follow the program and the usual style of German psychological reports: "." as the
// decimal point, and no leading zero for a coefficient that cannot exceed 1 (a reliability or a
// bound of its interval: ".90", "-.95"; "1.00" stays); values that can exceed 1 keep it (the
// width of an interval: "0.08").
#pragma once

#include "calc/classification.h"
#include "calc/invariance.h"

#include <optional>
#include <string>
#include <string_view>

namespace mirelo
{

// What a classification was computed from, as a result row keeps it.
struct ClassificationSource {
    double score = 0.0;
    double mean = 0.0;
    double sd = 0.0;
    int reliabilityHundredths = 0; // 90 means .90
    int alphaPercent = 10;         // error probability: 10 or 5, a confidence of 90 % or 95 %
    int decimals = 0;              // decimals of the bounds (minus the rounding digit)

    bool operator==(const ClassificationSource&) const = default;
};

// A successful classification as shown: what it was computed from and its results.
struct ClassificationFacts : ClassificationSource {
    double lower = 0.0; // the bounds as rounded
    double upper = 0.0;
    std::string left; // the bounds as shown
    std::string right;
    std::string verdict; // one of the six verdict texts
};

// The classification in one sentence. Score, mean and SD are written with the fewest digits
// that give back the number ("65", "45.5"); the bounds as shown; the percentile ranks of the
// two bounds (FormatPercentileRank) in brackets after them, left out when the SD is 0:
//   {65, 50, 10, R 90, alpha 10, bounds 60 and 70, "durchschnittlich - überdurchschnittlich"}
//     -> "Bei einem Testwert von 65 (M = 50, SD = 10, rtt = .90) liegt der wahre Wert mit
//         90 % Sicherheit zwischen 60 und 70 (PR 84 bis 98): durchschnittlich -
//         überdurchschnittlich."                                          (one line of text)
//   {0, 0, 0, R 10, alpha 5, bounds 0 and 0, "durchschnittlich"}
//     -> "Bei einem Testwert von 0 (M = 0, SD = 0, rtt = .10) liegt der wahre Wert mit
//         95 % Sicherheit zwischen 0 und 0: durchschnittlich."
std::string ClassificationSentence(const ClassificationFacts& facts);

// What the picture of a classification shows, in words: the interval as shown with the
// percentile ranks of its bounds, and the average band M - SD .. M + SD written like the bounds
// (FormatFixed with 9 significant digits and the calculation's decimals).
//   {65, 50, 10, ..., decimals 0, bounds 60 and 70}
//     -> "Konfidenzintervall 60 bis 70 (PR 84 bis 98), Durchschnittsbereich 40 bis 60"
// Without a spread (SD 0) the ranks are left out; a band bound beyond the double range leaves
// out the band.
std::string ClassificationIntervalDescription(const ClassificationFacts& facts);

// The invariance check in one sentence. `alphaPercent` is the error probability of the check
// (5 or 1: a confidence of 95 % or 99 %); `result` is what the check gave.
//   R 90, N 100, alpha 5, {"0.85", "0.93", "0.08", "Praktisch invariant"}
//     -> "Bei einem Reliabilitätskoeffizienten von rtt = .90 (N = 100) liegt der Koeffizient
//         in der Population mit 95 % Sicherheit zwischen .85 und .93; die Intervallbreite von
//         0.08 ist kleiner als 0.10: praktisch invariant (p < .05)."
//   R 85, N 109, alpha 5, {"0.79", "0.89", "0.10", "Nicht praktisch invariant"}
//     -> "... die Intervallbreite von 0.10 ist nicht kleiner als 0.10: nicht praktisch
//         invariant (p < .05)."
//   R 90, N 500, {"", "", "", "Essentiell Invariant"}
//     -> "Der Reliabilitätskoeffizient rtt = .90 wurde an einer Stichprobe von N = 500
//         bestimmt; ab N = 400 gilt der Parameter ohne Intervallberechnung als essentiell
//         invariant."
// A result without a verdict (nothing calculated) gives empty text.
std::string InvarianceSentence(int reliabilityHundredths, int sampleSize, int alphaPercent,
                               const InvarianceResult& result);

// The facts of a classification as the main window keeps it: the check's numbers, its error
// probability ("10%" -> 10), its decimals (minus the rounding digit) and its result. Parts of
// the result that are not set give 0 and empty texts.
ClassificationFacts FactsOf(const ClassificationCheck& check);

// The sentence of an invariance check as the main window keeps it (its level "5%" -> 5).
std::string InvarianceSentence(const InvarianceCheck& check);

// A number in fixed notation with the fewest digits that read back as the same double; a zero
// has no sign. Locale-free.
//   ShortestNumberText(65) == "65",  ShortestNumberText(45.5) == "45.5",
//   ShortestNumberText(0.1) == "0.1",  ShortestNumberText(-0.0) == "0",
//   ShortestNumberText(1e21) == "1000000000000000000000"
std::string ShortestNumberText(double value);

// The value M + k * SD as the axis of a classification's picture labels it: the program's number
// text (FormatFixed, 9 significant digits) at the scale's decimals, the most decimals of the
// shortest texts of M and SD; the sum is formed in extended precision. Empty beyond the double
// range.
//   ScaleValueText(50, 10, -2) == "30",   ScaleValueText(0.3, 0.1, 1) == "0.4" (the double sum
//   is 0.30000000000000004...), ScaleValueText(100, 7.5, 2) == "115.0"
std::string ScaleValueText(double mean, double sd, int k);
inline constexpr int kScaleValuePrecision = 9;

// A coefficient's text as the program shows it ("0.85", "-0.95") without the leading zero
// (".85", "-.95"); any other text ("1.00", "") stays as it is.
std::string CoefficientText(std::string_view shown);

// A reliability in hundredths as the program writes a coefficient:
//   ReliabilityText(90) == ".90",  ReliabilityText(100) == "1.00",  ReliabilityText(5) == ".05"
std::string ReliabilityText(int reliabilityHundredths);

// The percentile ranks of an interval's bounds on the scale (mean, sd) as FormatPercentileRank
// writes them, joined by `joiner`:
//   PercentileRankRangeText(60, 70, 50, 10, " bis ") == "PR 84 bis 98"
//   PercentileRankRangeText(60, 70, 50, 10, "–")     == "PR 84–98"
// No text when the scale has no spread or a bound is not a number.
std::optional<std::string> PercentileRankRangeText(double lower, double upper, double mean,
                                                   double sd, std::string_view joiner);

} // namespace mirelo
