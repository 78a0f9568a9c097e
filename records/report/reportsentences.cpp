// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/report/reportsentences.h"

#include "calc/numbers.h"
#include "calc/percentile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

namespace mirelo
{

namespace
{

// Turns the results of a classification or an invariance check into German report sentences by
// joining texts already shown with newly formatted numbers. FactsOf and the InvarianceCheck
// overload unpack a kept check into plain values; the sentence builders take these and leave the
// digits to the small number formatters, which the tables and pictures can use too. A number that
// cannot be written travels as a missing optional or an empty string, so a sentence loses a part
// instead of failing. Nothing is remembered between calls, so they need no order.
constexpr const char* kNoBreakSpace = "\u00A0";

// The number of digits after the point of a number text, 0 without a point.
int DecimalsOf(const std::string& text)
{
    // For "45.5" the point is at index 2, which gives 4 - 2 - 1 = 1. The text must be in fixed
    // notation, since the characters of an exponent would be counted as decimals.
    const std::size_t point = text.find('.');
    return point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
}

std::string ConfidenceText(int alphaPercent)
{
    // A non-breaking space keeps the number and "%" on one line.
    return IntToText(100 - alphaPercent) + kNoBreakSpace + "%";
}

std::optional<std::string> RanksText(const ClassificationFacts& facts)
{
    return PercentileRankRangeText(facts.lower, facts.upper, facts.mean, facts.sd, " bis ");
}

// The first letter of a verdict in lower case, as it continues a sentence after a colon.
std::string ContinuingVerdict(const std::string& verdict)
{
    std::string text = verdict;
    // Comparing with the ASCII capitals leaves a verdict that starts with a multi-byte UTF-8
    // letter untouched, so its bytes are not damaged. "Nicht praktisch invariant" becomes "nicht
    // praktisch invariant".
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') {
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    }
    return text;
}

} // namespace

std::string ShortestNumberText(double value)
{
    // Negative zero also compares equal to 0.0; std::to_chars would write it as "-0".
    if (value == 0.0) {
        return "0";
    }
    // Room for the longest fixed text of a double: 309 integer digits, or "0." and 1074
    // decimals of the smallest subnormal.
    std::array<char, 1100> buffer{};
    const std::to_chars_result written = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                                       value, std::chars_format::fixed);
    if (written.ec != std::errc()) {
        return {};
    }
    // std::to_chars writes no terminating null, so the end of the text comes from the returned
    // pointer.
    return std::string(buffer.data(), written.ptr);
}

std::string ScaleValueText(double mean, double sd, int k)
{
    // The scale's own numbers decide the decimals, not the computed value: M 100 and SD 7.5 give
    // max(0, 1) = 1, so even a whole tick reads "115.0".
    const int decimals =
        std::max(DecimalsOf(ShortestNumberText(mean)), DecimalsOf(ShortestNumberText(sd)));
    const auto value =
        static_cast<double>(static_cast<long double>(mean) + k * static_cast<long double>(sd));
    // Tested after the conversion, because a sum that is finite in long double can become infinite
    // as a double.
    if (!std::isfinite(value)) {
        return {};
    }
    return FormatFixed(value, kScaleValuePrecision, decimals).value_or(std::string());
}

std::string ReliabilityText(int reliabilityHundredths)
{
    return CoefficientText(
        FormatFixed(reliabilityHundredths / 100.0, 3, 2).value_or(std::string()));
}

std::optional<std::string> PercentileRankRangeText(double lower, double upper, double mean,
                                                   double sd, std::string_view joiner)
{
    const std::optional<double> low = PercentileRank(lower, mean, sd);
    const std::optional<double> high = PercentileRank(upper, mean, sd);
    // One missing rank drops the whole range, so that no half-filled "PR" text reaches a sentence.
    if (!low || !high) {
        return std::nullopt;
    }
    return "PR " + FormatPercentileRank(*low) + std::string(joiner) + FormatPercentileRank(*high);
}

std::string CoefficientText(std::string_view shown)
{
    std::string text(shown);
    if (text.starts_with("0.")) {
        text.erase(0, 1);
    } else if (text.starts_with("-0.")) {
        // In "-0.95" the zero is at index 1, so the sign at index 0 stays and the result is
        // "-.95".
        text.erase(1, 1);
    }
    return text;
}

std::string ClassificationSentence(const ClassificationFacts& facts)
{
    // The bounds are printed from their texts, while the ranks are computed from the numeric
    // bounds. Whoever fills the facts must keep both pairs in agreement.
    std::string sentence = "Bei einem Testwert von " + ShortestNumberText(facts.score) +
                           " (M = " + ShortestNumberText(facts.mean) +
                           ", SD = " + ShortestNumberText(facts.sd) +
                           ", rtt = " + ReliabilityText(facts.reliabilityHundredths) +
                           ") liegt der wahre Wert mit " + ConfidenceText(facts.alphaPercent) +
                           " Sicherheit zwischen " + facts.left + " und " + facts.right;
    if (const std::optional<std::string> ranks = RanksText(facts)) {
        sentence += " (" + *ranks + ")";
    }
    return sentence + ": " + facts.verdict + ".";
}

std::string ClassificationIntervalDescription(const ClassificationFacts& facts)
{
    std::string text = "Konfidenzintervall " + facts.left + " bis " + facts.right;
    if (const std::optional<std::string> ranks = RanksText(facts)) {
        text += " (" + *ranks + ")";
    }
    // The band as the verdict sees it.
    if (const std::optional<AverageBandEdges> band = AverageBand(facts.mean, facts.sd)) {
        text += ", Durchschnittsbereich " +
                FormatFixed(band->low, 9, facts.decimals).value_or(std::string()) + " bis " +
                FormatFixed(band->high, 9, facts.decimals).value_or(std::string());
    }
    return text;
}

std::string InvarianceSentence(int reliabilityHundredths, int sampleSize, int alphaPercent,
                               const InvarianceResult& result)
{
    if (result.verdict.empty()) {
        return {};
    }
    const std::string rtt = ReliabilityText(reliabilityHundredths);
    const std::string n = IntToText(sampleSize);
    // Must come before the general sentence: this verdict is reached without an interval, so left,
    // right and width have nothing to print. The error probability plays no part here.
    if (result.verdict == kVerdictEssentiallyInvariant) {
        return "Der Reliabilitätskoeffizient rtt = " + rtt +
               " wurde an einer Stichprobe von N = " + n +
               " bestimmt; ab N = " + IntToText(kEssentialSampleSize) +
               " gilt der Parameter ohne Intervallberechnung als essentiell invariant.";
    }
    // Any verdict other than the practically invariant one gets "nicht" before "kleiner als", so
    // the wording follows the verdict text and does not compare the width again.
    const bool invariant = result.verdict == kVerdictPracticallyInvariant;
    const std::string p =
        CoefficientText(FormatFixed(alphaPercent / 100.0, 3, 2).value_or(std::string()));
    return "Bei einem Reliabilitätskoeffizienten von rtt = " + rtt + " (N = " + n +
           ") liegt der Koeffizient in der Population mit " + ConfidenceText(alphaPercent) +
           " Sicherheit zwischen " + CoefficientText(result.left) + " und " +
           CoefficientText(result.right) + "; die Intervallbreite von " + result.width + " ist " +
           (invariant ? "" : "nicht ") + "kleiner als " + kInvarianceWidthLimitText + ": " +
           ContinuingVerdict(result.verdict) + " (p < " + p + ").";
}

ClassificationFacts FactsOf(const ClassificationCheck& check)
{
    const ClassificationResult& result = check.result;
    // The values are matched by position: the inner braces fill the ClassificationSource base, the
    // rest the fields added by ClassificationFacts. Reordering the fields there would silently
    // swap numbers here. The rounding digit counts decimals as negative, so -2 becomes 2 decimals.
    return {{check.score, check.mean, check.sd, check.reliabilityHundredths, check.alpha.percent,
             -check.nksDigit},
            result.lower.value_or(0.0),
            result.upper.value_or(0.0),
            result.left.value_or(""),
            result.right.value_or(""),
            result.verdict.value_or("")};
}

std::string InvarianceSentence(const InvarianceCheck& check)
{
    return InvarianceSentence(check.reliabilityHundredths, check.sampleSize, check.level.percent,
                              check.result);
}

} // namespace mirelo
