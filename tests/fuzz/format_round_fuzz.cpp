// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// FormatFixed and RoundToDigit on arbitrary doubles, precisions, decimals counts and digits.
//
// Input (bytes past the end read as zero):
//   u8  mode       bit 0 set: the value bits below are a double as they stand (NaN,
//                  infinities, subnormals, anything); clear and bit 7 set: they are a signed
//                  64-bit integer times 10^digit, up to 19 significant decimal digits, so the
//                  quotient of RoundToDigit and the digit string of FormatFixed reach their
//                  limits; both clear: their low 32 bits are a signed integer divided by
//                  10^((mode >> 1) % 20), a decimal as a user types it, near decimal ties
//   u64 value      bits of the value
//   i32 precision  any (FormatFixed clamps it)
//   i16 decimals   with mode bit 6 set -32767..32767 (-32768 reads as -32767), see
//                  kMaxDecimals; clear: only the low byte, -128..127, where the work is
//   i32 digit      any
//   u64 other      bits of a second value, read like the first, for the order check
//
// FormatFixed properties:
// - A finite value always gives a text; NaN and infinities give none.
// - The text is fixed notation "-ddd.ddd" with exactly `decimals` digits after the point (none
//   and no point for decimals <= 0) and at most `precision` significant digits, or, when the
//   value has more integer digits than the precision, exponent notation "-d.dddE+x" with no
//   trailing zeros in the mantissa and no leading zeros in the exponent.
// - The sign: "-" exactly for a negative value that does not show as zero.
// - ParseDecimal reads the text back to within half a unit of its last kept digit, plus what
//   the first step to 18 significant digits and the final rounding to a double may add. With
//   precision 18 this is the round trip within half a unit of the last decimal shown.
// RoundToDigit properties:
// - NaN, infinities and any fault raise CalcError (never of kind MalformedText).
// - A result lies within half a step (the stored factor 10^digit) of the value, has the
//   value's sign or is +0 (never -0), and rounds to itself again.
// - It keeps the order of values: x <= y gives RoundToDigit(x) <= RoundToDigit(y).
#include "calc/numbers.h"
#include "tests/fuzz/fuzzsupport.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using mirelo::CalcError;
using mirelo::fuzz::Expect;
using mirelo::fuzz::Ulp;

namespace
{

// The largest decimals count checked. The program's counts come from the number of
// characters after the point in the mean's text, and a line edit holds at most 32767
// characters; beyond that a count would only ask for gigabytes of zeros.
constexpr int kMaxDecimals = 32767;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The parts of a text from FormatFixed; `valid` is false for any other shape.
struct Shape {
    bool valid = false;
    bool negative = false;
    std::string_view integer;
    bool point = false;
    std::string_view fraction;
    bool exponentForm = false;
    std::string_view exponent;
};

std::string_view TakeDigits(std::string_view text, std::size_t& i)
{
    const std::size_t start = i;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
    }
    return text.substr(start, i - start);
}

Shape ReadShape(std::string_view text)
{
    Shape shape;
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        shape.negative = true;
        ++i;
    }
    shape.integer = TakeDigits(text, i);
    if (i < text.size() && text[i] == '.') {
        shape.point = true;
        ++i;
        shape.fraction = TakeDigits(text, i);
        if (shape.fraction.empty()) {
            return shape;
        }
    }
    if (text.substr(i, 2) == "E+") {
        shape.exponentForm = true;
        i += 2;
        shape.exponent = TakeDigits(text, i);
        if (shape.exponent.empty()) {
            return shape;
        }
    }
    shape.valid = i == text.size() && !shape.integer.empty();
    return shape;
}

// Significant digits of integer and fraction together, without leading and trailing zeros.
std::size_t SignificantDigits(const Shape& shape)
{
    const std::string all = std::string(shape.integer) + std::string(shape.fraction);
    const std::size_t first = all.find_first_not_of('0');
    if (first == std::string::npos) {
        return 0;
    }
    return all.find_last_not_of('0') + 1 - first;
}

void CheckFormat(double value, int precision, int decimals)
{
    const std::optional<std::string> formatted = mirelo::FormatFixed(value, precision, decimals);
    if (!formatted) {
        Expect(!std::isfinite(value), "FormatFixed(%a, %d, %d) gave no text", value, precision,
               decimals);
        return;
    }
    const std::string& text = *formatted;
    const char* shown = text.size() < 400 ? text.c_str() : "(long text)";
    Expect(std::isfinite(value), "FormatFixed(%a, %d, %d) gave \"%s\"", value, precision, decimals,
           shown);
    Expect(mirelo::fuzz::HasOnlyNumberCharacters(text), "FormatFixed(%a, %d, %d) gave \"%s\"",
           value, precision, decimals, shown);
    const Shape shape = ReadShape(text);
    Expect(shape.valid, "FormatFixed(%a, %d, %d) gave the malformed \"%s\"", value, precision,
           decimals, shown);

    const std::size_t p = static_cast<std::size_t>(std::clamp(precision, 2, 18));
    const std::size_t significant = SignificantDigits(shape);
    Expect(significant <= p, "FormatFixed(%a, %d, %d) = \"%s\" shows more than %zu digits", value,
           precision, decimals, shown, p);
    if (shape.exponentForm) {
        Expect(shape.integer.size() == 1 && shape.integer[0] != '0' &&
                   (!shape.point || shape.fraction.back() != '0') && shape.exponent[0] != '0' &&
                   std::stoul(std::string(shape.exponent)) + 1 > p,
               "FormatFixed(%a, %d, %d) gave the exponent notation \"%s\"", value, precision,
               decimals, shown);
    } else {
        Expect(shape.point == (decimals > 0) &&
                   shape.fraction.size() == static_cast<std::size_t>(std::max(decimals, 0)),
               "FormatFixed(%a, %d, %d) = \"%s\" has the wrong number of decimals", value,
               precision, decimals, shown);
        Expect(shape.integer == "0" || (shape.integer[0] != '0' && shape.integer.size() <= p),
               "FormatFixed(%a, %d, %d) gave the integer part of \"%s\"", value, precision,
               decimals, shown);
    }
    const bool showsZero = significant == 0;
    Expect(shape.negative == (value < 0.0 && !showsZero),
           "FormatFixed(%a, %d, %d) = \"%s\" has the wrong sign", value, precision, decimals,
           shown);

    // Read back: the error is at most half a unit of the last kept digit (10^-decimals, or
    // the p-th significant digit when that comes first), half a unit of the 18th significant
    // digit from the first step, and the rounding of the text to a double.
    double back = 0.0;
    try {
        back = mirelo::ParseDecimal(text);
    } catch (const CalcError& e) {
        // Only a mantissa rounded up beyond the largest double cannot be read back.
        Expect(shape.exponentForm && std::fabs(value) > 1e307,
               "ParseDecimal(FormatFixed(%a, %d, %d)) = ParseDecimal(\"%s\") failed: %s", value,
               precision, decimals, shown, e.what());
        return;
    }
    const long double magnitude = std::fabs(static_cast<long double>(value));
    // The number of integer digits of the value, taken one too high right at a power of ten.
    const long double e =
        value == 0.0 ? 0.0L : std::floor(std::log10(magnitude * (1.0L + 1e-15L))) + 1.0L;
    const long double unit = std::max(std::pow(10.0L, static_cast<long double>(-decimals)),
                                      std::pow(10.0L, e - static_cast<long double>(p)));
    const long double tolerance = 0.5L * unit + 0.5L * std::pow(10.0L, e - 18.0L) + 2 * Ulp(back);
    const long double error = std::fabs(static_cast<long double>(back) - value);
    Expect(error <= tolerance,
           "FormatFixed(%a, %d, %d) = \"%s\" reads back as %a, %Lg away (allowed %Lg)", value,
           precision, decimals, shown, back, error, tolerance);
}

// RoundToDigit(value, digit), or nothing when it raises a CalcError of a fault kind.
std::optional<double> Round(double value, int digit)
{
    try {
        return mirelo::RoundToDigit(value, digit);
    } catch (const CalcError& e) {
        Expect(e.kind() != CalcError::Kind::MalformedText, "RoundToDigit(%a, %d) failed: %s", value,
               digit, e.what());
        return std::nullopt;
    }
}

void CheckRound(double value, int digit, double other)
{
    const std::optional<double> rounded = Round(value, digit);
    if (rounded) {
        const double r = *rounded;
        Expect(std::isfinite(value) && std::isfinite(r), "RoundToDigit(%a, %d) = %a", value, digit,
               r);
        Expect(value > 0.0   ? r >= 0.0
               : value < 0.0 ? r <= 0.0
                             : r == 0.0,
               "RoundToDigit(%a, %d) = %a has the wrong sign", value, digit, r);
        Expect(!(r == 0.0 && std::signbit(r)), "RoundToDigit(%a, %d) gave -0", value, digit);

        // The step as the core stores it: 10^digit rounded to a double, give or take a unit.
        const auto step = static_cast<long double>(
            static_cast<double>(std::pow(10.0L, static_cast<long double>(digit))));
        const long double tolerance = 0.5L * (step + Ulp(static_cast<double>(step))) +
                                      std::fabs(static_cast<long double>(value)) * 0x1p-62L +
                                      Ulp(r);
        const long double error = std::fabs(static_cast<long double>(r) - value);
        Expect(error <= tolerance, "RoundToDigit(%a, %d) = %a is %Lg away (allowed %Lg)", value,
               digit, r, error, tolerance);

        const std::optional<double> again = Round(r, digit);
        Expect(again.has_value(), "RoundToDigit(%a, %d) = %a cannot be rounded again", value, digit,
               r);
        Expect(*again == r, "RoundToDigit(%a, %d) = %a, rounded again %a", value, digit, r, *again);
    }

    for (const double neighbour : {other, std::nextafter(value, HUGE_VAL)}) {
        if (!std::isfinite(value) || !std::isfinite(neighbour)) {
            continue;
        }
        const double low = std::min(value, neighbour);
        const double high = std::max(value, neighbour);
        const std::optional<double> lowRounded = Round(low, digit);
        const std::optional<double> highRounded = Round(high, digit);
        if (lowRounded && highRounded) {
            Expect(*lowRounded <= *highRounded,
                   "RoundToDigit(%a, %d) = %a is above RoundToDigit(%a, %d) = %a", low, digit,
                   *lowRounded, high, digit, *highRounded);
        }
    }
}

double MakeValue(std::uint64_t bits, std::uint8_t mode, int digit)
{
    if ((mode & 1U) != 0) {
        return mirelo::fuzz::DoubleFromBits(bits);
    }
    if ((mode & 0x80U) != 0) {
        return static_cast<double>(static_cast<long double>(static_cast<std::int64_t>(bits)) *
                                   std::pow(10.0L, static_cast<long double>(digit)));
    }
    return mirelo::fuzz::DecimalValue(static_cast<std::int32_t>(bits & 0xffffffffU),
                                      (mode >> 1U) % 20U);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    mirelo::fuzz::ByteReader in(data, size);
    const auto mode = in.Take<std::uint8_t>();
    const auto valueBits = in.Take<std::uint64_t>();
    const auto precision = in.Take<std::int32_t>();
    const auto wideDecimals = in.Take<std::int16_t>();
    const int decimals = (mode & 0x40U) != 0 ? std::max<int>(wideDecimals, -kMaxDecimals)
                                             : static_cast<std::int8_t>(wideDecimals & 0xff);
    const auto digit = in.Take<std::int32_t>();
    const double value = MakeValue(valueBits, mode, digit);
    const double other = MakeValue(in.Take<std::uint64_t>(), mode, digit);

    CheckFormat(value, precision, decimals);
    CheckFormat(value, 18, decimals);
    CheckRound(value, digit, other);
    return 0;
}
