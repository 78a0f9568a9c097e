// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Number conventions shared by both calculations: decimal rounding, fixed-point text and
// reading decimal text. All three are locale-free: "." is the only decimal separator, and no
// function here reads or changes any locale or global formatting state.
//
// Intermediate arithmetic runs in the x87 extended format (long double with a 64-bit
// significand, round to nearest, ties to even); a value becomes a double only where it is
// stored. Invalid operations, divisions by zero and overflows are not silent: they raise
// CalcError. Underflow and inexact results are silent.
#pragma once

#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

static_assert(std::numeric_limits<long double>::digits == 64,
              "the calculations need the x87 extended format (64-bit significand)");

namespace mirelo
{

// The one failure type of the number core.
class CalcError : public std::runtime_error
{
public:
    enum class Kind {
        MalformedText,    // text that ParseDecimal does not accept
        InvalidOperation, // e.g. logarithm of a negative number, NaN, integer overflow
        DivisionByZero,
        Overflow, // a result beyond the extended range or too large for a double
    };

    CalcError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    Kind kind() const noexcept { return kind_; }

    static CalcError invalidOperation();
    static CalcError divisionByZero();
    static CalcError overflow();
    static CalcError malformed(std::string_view text);

private:
    Kind kind_;
};

// Rounds `value` to a multiple of 10^digit, ties to even on the exact quotient.
//   RoundToDigit(2.5, 0)      == 2      (tie: to even)
//   RoundToDigit(3.5, 0)      == 4
//   RoundToDigit(0.6931, -3)  == 0.693
//   RoundToDigit(0.125, -2)   == 0.12   (0.125 / 0.01 is 12.4999..., since the double nearest
//                                        0.01 lies slightly above 0.01)
//   RoundToDigit(-0.004, -2)  == +0.0   (0 times the factor: the sign is lost)
// Steps: the factor 10^|digit| by repeated squaring in extended precision (reciprocal for a
// negative digit), stored as a double; the quotient value / factor in extended precision,
// rounded to a 64-bit integer (ties to even); the product factor * integer stored as a double.
// Throws CalcError when the quotient does not fit a 64-bit integer, and for NaN or an infinity.
double RoundToDigit(double value, int digit);

// Writes `value` in fixed notation with `decimals` digits after the point and at most
// `precision` significant digits (precision is clamped into 2..18; further digits are shown
// as zeros). The value is first taken to 18 significant digits; the kept digits are then
// rounded half up on that digit string.
//   FormatFixed(0.85, 3, 2)          == "0.85"
//   FormatFixed(1, 3, 2)             == "1.00"
//   FormatFixed(-0.004, 3, 2)        == "0.00"   (a zero has no sign)
//   FormatFixed(60, 9, 0)            == "60"
//   FormatFixed(1234567.891, 9, 3)   == "1234567.890"
// A number with more integer digits than `precision` is written in exponent notation: the
// mantissa with one digit before the point and no trailing zeros, "E", the exponent's sign
// and its decimal digits without leading zeros:
//   FormatFixed(1234567890, 9, 0)    == "1.23456789E+9"
//   FormatFixed(-5e20, 9, 2)         == "-5E+20"
// A negative `decimals` rounds to tens, hundreds, ... and writes no point.
// NaN and the infinities are no number to write: no text.
//   FormatFixed(NaN, 9, 2)           == std::nullopt
std::optional<std::string> FormatFixed(double value, int precision, int decimals);

// Reads decimal text: leading and trailing spaces, an optional sign, digits with at most one
// ".", at least one digit, and an optional exponent (E or e, optional sign, digits).
//   ParseDecimal(" 12.5 ") == 12.5,  ParseDecimal("1e2") == 100,  ParseDecimal(".5") == 0.5
// The comma is never a separator: "12,5" fails, and so do "", "." and "1e".
// The value is the decimal number rounded to extended precision, then stored as a double.
// Throws CalcError (malformed text) for anything else, and for a value beyond the double range.
double ParseDecimal(std::string_view text);

// The same two steps for the layers above the number core, which take a failure as a value:
// no value where ParseDecimal or RoundToDigit raise CalcError, never an exception.
//   ReadDecimal(" 12.5 ") == 12.5,  ReadDecimal("12,5") == std::nullopt,
//   ReadDecimal("1e999") == std::nullopt
//   RoundedToDigit(0.6931, -3) == 0.693,  RoundedToDigit(1e30, -2) == std::nullopt
std::optional<double> ReadDecimal(std::string_view text) noexcept;
std::optional<double> RoundedToDigit(double value, int digit) noexcept;

// Integers as text: plain decimal digits, a leading "-" for negatives, no grouping.
std::string IntToText(long long value);

} // namespace mirelo
