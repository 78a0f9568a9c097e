// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "classification.h"

#include "fpfaults.h"

#include <cassert>
#include <cmath>
#include <cstddef>
#include <limits>

namespace mirelo
{

namespace
{

using detail::Checked;
using detail::StoreDouble;

bool IsUtf8ContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
}

// The verdict of a rounded interval against the band [a, b]. The rules are tested in order
// and a later rule that holds replaces an earlier one; returns nullptr when none holds, which
// only a negative standard deviation (a > b) could bring about.
const char* Verdict(long double a, long double b, double lower, double upper)
{
    const char* verdict = nullptr;
    if (a > upper) {
        verdict = kVerdictBelowAverage;
    }
    if (a > lower && b < upper) {
        verdict = kVerdictBelowToAboveAverage;
    }
    if (a > lower && a <= upper && b >= upper) {
        verdict = kVerdictBelowToAverage;
    }
    if (a <= lower && b >= upper) {
        verdict = kVerdictAverage;
    }
    if (a <= lower && b >= lower && b < upper) {
        verdict = kVerdictAverageToAboveAverage;
    }
    if (b < lower) {
        verdict = kVerdictAboveAverage;
    }
    return verdict;
}

} // namespace

int DecimalsDigitFromMeanText(std::string_view text)
{
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos) {
        return 0;
    }
    std::size_t characters = 0;
    for (std::size_t i = point + 1; i < text.size(); ++i) {
        if (!IsUtf8ContinuationByte(text[i])) {
            ++characters;
        }
    }
    // A field's text is far shorter; the limit only keeps the negation defined.
    constexpr auto kMax = static_cast<std::size_t>(std::numeric_limits<int>::max());
    return -static_cast<int>(characters < kMax ? characters : kMax);
}

ClassificationResult Classify(double score, double mean, double sd, int reliabilityHundredths,
                              double z, int nksDigit)
{
    ClassificationResult result;
    if (sd < 0.0) {
        result.error = CalcError(CalcError::Kind::MalformedText,
                                 "Die Standardabweichung darf nicht negativ sein");
        return result;
    }
    try {
        // The half width s * (z * SD) is computed once, in extended precision, and serves both
        // bounds; only the bounds themselves are stored.
        long double halfWidth = 0.0L;
        double lower = 0.0;
        {
            detail::FaultScope scope;
            const long double r = static_cast<long double>(reliabilityHundredths);
            const long double s = Checked(std::sqrt(1.0L - r / 100.0L));
            const long double zsd = Checked(static_cast<long double>(z) * sd);
            halfWidth = Checked(s * zsd);
            lower = StoreDouble(static_cast<long double>(score) - halfWidth);
        }
        lower = RoundToDigit(lower, nksDigit);
        std::string left = FormatFixed(lower, 9, -nksDigit);
        result.lower = lower;
        result.left = std::move(left);

        double upper = 0.0;
        {
            detail::FaultScope scope;
            upper = StoreDouble(halfWidth + static_cast<long double>(score));
        }
        upper = RoundToDigit(upper, nksDigit);
        std::string right = FormatFixed(upper, 9, -nksDigit);
        result.upper = upper;
        result.right = std::move(right);

        long double a = 0.0L;
        long double b = 0.0L;
        {
            // SD is finite by now; a NaN or infinite mean is a fault rather than no verdict.
            detail::FaultScope scope;
            a = Checked(static_cast<long double>(mean) - sd);
            b = Checked(static_cast<long double>(mean) + sd);
        }
        const char* verdict = Verdict(a, b, lower, upper);
        // lower <= upper (both roundings are monotonic) and a <= b (SD >= 0): one rule holds.
        assert(verdict != nullptr);
        if (verdict != nullptr) {
            result.verdict = verdict;
        }
    } catch (const CalcError& e) {
        result.error = e;
    }
    return result;
}

} // namespace mirelo
