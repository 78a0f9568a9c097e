// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/classification.h"

#include "calc/fpfaults.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <system_error>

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

// A decimal number held exactly: (-1)^negative * digits * 10^exponent, the digits without
// leading or trailing zeros; zero has no digits, no sign and exponent 0.
struct ExactDecimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;

    bool operator==(const ExactDecimal&) const = default;
};

ExactDecimal Normalised(ExactDecimal d)
{
    const std::size_t first = d.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        return {};
    }
    d.digits.erase(0, first);
    const std::size_t last = d.digits.find_last_not_of('0');
    d.exponent += static_cast<int>(d.digits.size() - 1 - last);
    d.digits.erase(last + 1);
    return d;
}

// A number text as FormatFixed writes it or std::to_chars in scientific notation: an optional
// sign, digits with an optional point, an optional exponent after "E" or "e". Nothing for
// anything else.
std::optional<ExactDecimal> DecimalFromText(std::string_view text)
{
    ExactDecimal d;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        d.negative = text[i] == '-';
        ++i;
    }
    bool point = false;
    for (; i < text.size() && text[i] != 'E' && text[i] != 'e'; ++i) {
        if (text[i] == '.' && !point) {
            point = true;
        } else if (text[i] >= '0' && text[i] <= '9') {
            d.digits += text[i];
            d.exponent -= point ? 1 : 0;
        } else {
            return std::nullopt;
        }
    }
    if (d.digits.empty()) {
        return std::nullopt;
    }
    if (i < text.size()) {
        int exponent = 0;
        std::string_view rest = text.substr(i + 1);
        if (rest.starts_with('+')) {
            rest.remove_prefix(1);
        }
        const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), exponent);
        if (ec != std::errc() || end != rest.data() + rest.size()) {
            return std::nullopt;
        }
        d.exponent += exponent;
    }
    return Normalised(std::move(d));
}

// The decimal a finite double was typed as: the shortest text that reads back as the same
// double ("0.3" for the double nearest 0.3).
ExactDecimal DecimalOf(double value)
{
    std::array<char, 32> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                       std::chars_format::scientific);
    return DecimalFromText(std::string_view(buffer.data(), written.ptr)).value_or(ExactDecimal{});
}

// x + y, exact.
ExactDecimal Sum(const ExactDecimal& x, const ExactDecimal& y)
{
    if (x.digits.empty()) {
        return y;
    }
    if (y.digits.empty()) {
        return x;
    }
    // Both on the grid of the finer one's last digit, as digit strings of equal length.
    const int exponent = std::min(x.exponent, y.exponent);
    std::string xs = x.digits + std::string(static_cast<std::size_t>(x.exponent - exponent), '0');
    std::string ys = y.digits + std::string(static_cast<std::size_t>(y.exponent - exponent), '0');
    const std::size_t width = std::max(xs.size(), ys.size()) + 1;
    xs.insert(0, width - xs.size(), '0');
    ys.insert(0, width - ys.size(), '0');

    ExactDecimal sum;
    sum.exponent = exponent;
    sum.digits.assign(width, '0');
    if (x.negative == y.negative) {
        sum.negative = x.negative;
        int carry = 0;
        for (std::size_t i = width; i-- > 0;) {
            const int digit = (xs[i] - '0') + (ys[i] - '0') + carry;
            sum.digits[i] = static_cast<char>('0' + digit % 10);
            carry = digit / 10;
        }
    } else {
        // The larger magnitude minus the smaller one, with the larger one's sign.
        const bool xLarger = xs >= ys;
        const std::string& large = xLarger ? xs : ys;
        const std::string& small = xLarger ? ys : xs;
        sum.negative = xLarger ? x.negative : y.negative;
        int borrow = 0;
        for (std::size_t i = width; i-- > 0;) {
            int digit = (large[i] - '0') - (small[i] - '0') - borrow;
            borrow = digit < 0 ? 1 : 0;
            digit += 10 * borrow;
            sum.digits[i] = static_cast<char>('0' + digit);
        }
    }
    return Normalised(std::move(sum));
}

ExactDecimal Negated(ExactDecimal d)
{
    d.negative = !d.digits.empty() && !d.negative;
    return d;
}

// A band edge, as a binary value in extended precision and exactly in decimal.
struct BandEdge {
    long double binary;
    ExactDecimal exact;
};

// A rounded bound, as a double and as the decimal its text shows.
struct ShownBound {
    double binary;
    std::optional<ExactDecimal> shown;
};

// Where a bound stands against a band edge: -1 below it, 0 on it, +1 above it. A bound whose
// text shows exactly the edge is on it, whatever the last bits of the two binary values say;
// otherwise the binary values decide.
int Side(const ShownBound& bound, const BandEdge& edge)
{
    if (bound.shown && *bound.shown == edge.exact) {
        return 0;
    }
    if (bound.binary < edge.binary) {
        return -1;
    }
    return bound.binary > edge.binary ? 1 : 0;
}

// The verdict of a rounded interval against the band [a, b]. The rules are tested in order
// and a later rule that holds replaces an earlier one; returns nullptr when none holds, which
// only a negative standard deviation (a > b) could bring about.
const char* Verdict(const BandEdge& a, const BandEdge& b, const ShownBound& lower,
                    const ShownBound& upper)
{
    const int lowerToA = Side(lower, a);
    const int upperToA = Side(upper, a);
    const int lowerToB = Side(lower, b);
    const int upperToB = Side(upper, b);
    const char* verdict = nullptr;
    if (upperToA < 0) { // a > upper
        verdict = kVerdictBelowAverage;
    }
    if (lowerToA < 0 && upperToB > 0) { // a > lower and b < upper
        verdict = kVerdictBelowToAboveAverage;
    }
    if (lowerToA < 0 && upperToA >= 0 && upperToB <= 0) { // a > lower, a <= upper, b >= upper
        verdict = kVerdictBelowToAverage;
    }
    if (lowerToA >= 0 && upperToB <= 0) { // a <= lower and b >= upper
        verdict = kVerdictAverage;
    }
    if (lowerToA >= 0 && lowerToB <= 0 && upperToB > 0) { // a <= lower, b >= lower, b < upper
        verdict = kVerdictAverageToAboveAverage;
    }
    if (lowerToB > 0) { // b < lower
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

int SideOfBound(double bound, std::string_view boundText, double value, std::string_view valueText)
{
    const BandEdge edge{value, DecimalFromText(valueText).value_or(DecimalOf(value))};
    return Side({bound, DecimalFromText(boundText)}, edge);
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
        std::string left = detail::FormatFixedChecked(lower, 9, -nksDigit);
        result.lower = lower;
        result.left = std::move(left);

        double upper = 0.0;
        {
            detail::FaultScope scope;
            upper = StoreDouble(halfWidth + static_cast<long double>(score));
        }
        upper = RoundToDigit(upper, nksDigit);
        std::string right = detail::FormatFixedChecked(upper, 9, -nksDigit);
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
        // The edges exactly as typed: M and SD at the decimals they were typed with.
        const ExactDecimal meanExact = DecimalOf(mean);
        const ExactDecimal sdExact = DecimalOf(sd);
        const BandEdge bandLow{a, Sum(meanExact, Negated(sdExact))};
        const BandEdge bandHigh{b, Sum(meanExact, sdExact)};
        const char* verdict = Verdict(bandLow, bandHigh, {lower, DecimalFromText(*result.left)},
                                      {upper, DecimalFromText(*result.right)});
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

std::optional<AverageBandEdges> AverageBand(double mean, double sd) noexcept
{
    // Stored as doubles to be written, which can overflow for a mean and SD near the double
    // range; the scope keeps the caller's floating-point flags as they were.
    const detail::FaultScope scope;
    const auto low = static_cast<double>(static_cast<long double>(mean) - sd);
    const auto high = static_cast<double>(static_cast<long double>(mean) + sd);
    if (!std::isfinite(low) || !std::isfinite(high)) {
        return std::nullopt;
    }
    return AverageBandEdges{low, high};
}

} // namespace mirelo
