// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/numbers.h"

#include "calc/fpfaults.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>

namespace mirelo
{

namespace
{

constexpr int kFaults = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// 10^n for n >= 0 by repeated squaring in extended precision: exact up to 10^27.
long double PowerOfTen(unsigned long long n)
{
    long double base = 10.0L;
    long double result = 1.0L;
    while (n != 0) {
        if (n & 1U) {
            result *= base;
        }
        n >>= 1;
        if (n != 0) {
            base *= base;
        }
    }
    return detail::Checked(result);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The decimal digits of |value| rounded to 18 significant digits, and the number of digits
// before the point (E <= 0 for values below 1).
struct Digits18 {
    std::string digits; // exactly 18 characters
    long long exponent;
};

Digits18 ToDigits18(long double magnitude)
{
    constexpr long double kLow = 1e17L;  // exact in extended precision
    constexpr long double kHigh = 1e18L; // exact in extended precision
    long long e = static_cast<long long>(std::floor(std::log10(magnitude))) + 1;
    long double scaled = 0.0L;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const long long shift = 18 - e;
        if (shift >= 0) {
            scaled = magnitude * PowerOfTen(static_cast<unsigned long long>(shift));
        } else {
            scaled = magnitude / PowerOfTen(static_cast<unsigned long long>(-shift));
        }
        scaled = detail::Checked(std::nearbyint(scaled));
        if (scaled >= kHigh) {
            ++e;
        } else if (scaled < kLow) {
            --e;
        } else {
            break;
        }
    }
    const auto n = static_cast<std::uint64_t>(scaled);
    return {std::to_string(n), e};
}

// Adds one unit in the last place of a digit string; returns true when it carried into a new
// leading digit ("99" becomes "100").
bool IncrementDigits(std::string& digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
    return true;
}

} // namespace

namespace detail
{

FaultScope::FaultScope()
{
    std::fegetexceptflag(&saved_, FE_ALL_EXCEPT);
    std::feclearexcept(FE_ALL_EXCEPT);
}

FaultScope::~FaultScope()
{
    std::fesetexceptflag(&saved_, FE_ALL_EXCEPT);
}

long double Checked(long double v)
{
    const int raised = std::fetestexcept(kFaults);
    if (raised & FE_INVALID) {
        throw CalcError::invalidOperation();
    }
    if (raised & FE_DIVBYZERO) {
        throw CalcError::divisionByZero();
    }
    if (raised & FE_OVERFLOW) {
        throw CalcError::overflow();
    }
    if (std::isnan(v)) {
        throw CalcError::invalidOperation();
    }
    if (std::isinf(v)) {
        throw CalcError::overflow();
    }
    return v;
}

double StoreDouble(long double v)
{
    Checked(v);
    const volatile double stored = static_cast<double>(v);
    return static_cast<double>(Checked(stored));
}

float StoreFloat(long double v)
{
    Checked(v);
    const volatile float stored = static_cast<float>(v);
    return static_cast<float>(Checked(stored));
}

} // namespace detail

CalcError CalcError::invalidOperation()
{
    return {Kind::InvalidOperation, "Ungültige Gleitkommaoperation"};
}

CalcError CalcError::divisionByZero()
{
    return {Kind::DivisionByZero, "Gleitkommadivision durch Null"};
}

CalcError CalcError::overflow()
{
    return {Kind::Overflow, "Gleitkommaüberlauf"};
}

CalcError CalcError::malformed(std::string_view text)
{
    // Appended piece by piece into one buffer: the chain "'" + std::string(text) + "..." makes
    // GCC 12 at -O3 report a false -Wrestrict overlap inside the library's string code.
    static constexpr std::string_view kSuffix = "' ist kein gültiger Gleitkommawert";
    std::string message;
    message.reserve(1 + text.size() + kSuffix.size());
    message += '\'';
    message += text;
    message += kSuffix;
    return {Kind::MalformedText, message};
}

double RoundToDigit(double value, int digit)
{
    detail::FaultScope scope;
    const unsigned long long magnitude = digit < 0 ? 0ULL - static_cast<unsigned long long>(digit)
                                                   : static_cast<unsigned long long>(digit);
    long double power = PowerOfTen(magnitude);
    if (digit < 0) {
        power = detail::Checked(1.0L / power);
    }
    const double factor = detail::StoreDouble(power);
    const long double quotient = detail::Checked(static_cast<long double>(value) / factor);
    // llrint rounds by the current mode (to nearest, ties to even) and raises an invalid
    // operation when the quotient does not fit a 64-bit integer.
    const volatile long long n = std::llrint(quotient);
    detail::Checked(quotient);
    const long long rounded = n;
    return detail::StoreDouble(static_cast<long double>(factor) *
                               static_cast<long double>(rounded));
}

std::string detail::FormatFixedChecked(double value, int precision, int decimals)
{
    detail::FaultScope scope;
    detail::Checked(value);
    const long long p = std::clamp(precision, 2, 18);
    const long long k = decimals;
    const bool negative = std::signbit(value);

    std::string digits; // significant digits without trailing zeros; empty for zero
    long long e = 0;    // digits before the point
    if (value != 0.0) {
        const Digits18 all = ToDigits18(std::fabs(static_cast<long double>(value)));
        e = all.exponent;
        const long long keep = std::min(e + k, p);
        if (keep >= 0) {
            digits = all.digits.substr(0, static_cast<std::size_t>(keep));
            const char next = keep < 18 ? all.digits[static_cast<std::size_t>(keep)] : '0';
            if (next >= '5' && IncrementDigits(digits)) {
                ++e;
            }
        }
        while (!digits.empty() && digits.back() == '0') {
            digits.pop_back();
        }
    }
    if (digits.empty()) {
        e = 0; // zero: no sign, a single integer digit
    }

    std::string text;
    if (negative && !digits.empty()) {
        text += '-';
    }
    if (e > p) {
        text += digits.front();
        if (digits.size() > 1) {
            text += '.';
            text.append(digits, 1);
        }
        text += "E+";
        text += std::to_string(e - 1);
        return text;
    }
    if (e <= 0) {
        text += '0';
    } else {
        const auto intDigits = static_cast<std::size_t>(e);
        text.append(digits, 0, intDigits);
        if (digits.size() < intDigits) {
            text.append(intDigits - digits.size(), '0');
        }
    }
    if (k > 0) {
        std::string fraction;
        if (e < 0) {
            fraction.assign(static_cast<std::size_t>(-e), '0');
            fraction += digits;
        } else if (static_cast<std::size_t>(e) < digits.size()) {
            fraction = digits.substr(static_cast<std::size_t>(e));
        }
        fraction.resize(static_cast<std::size_t>(k), '0');
        text += '.';
        text += fraction;
    }
    return text;
}

double ParseDecimal(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ') {
        ++i;
    }
    const std::size_t start = i;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    std::size_t digitCount = 0;
    while (i < n && IsDigit(text[i])) {
        ++i;
        ++digitCount;
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && IsDigit(text[i])) {
            ++i;
            ++digitCount;
        }
    }
    if (digitCount == 0) {
        throw CalcError::malformed(text);
    }
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        std::size_t exponentDigits = 0;
        while (i < n && IsDigit(text[i])) {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0) {
            throw CalcError::malformed(text);
        }
    }
    const std::size_t end = i;
    while (i < n && text[i] == ' ') {
        ++i;
    }
    if (i != n) {
        throw CalcError::malformed(text);
    }

    // The syntax is checked; the conversion itself rounds the exact decimal number once to
    // extended precision. The "C" locale keeps "." as the separator whatever the user's
    // settings are.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const std::string number(text.substr(start, end - start));
    detail::FaultScope scope;
    errno = 0;
    const long double extended = strtold_l(number.c_str(), nullptr, cLocale);
    if (errno == ERANGE && std::isinf(extended)) {
        throw CalcError::malformed(text);
    }
    std::feclearexcept(FE_ALL_EXCEPT); // underflow of a tiny number is silent
    try {
        return detail::StoreDouble(extended);
    } catch (const CalcError&) {
        throw CalcError::malformed(text);
    }
}

std::optional<double> ReadDecimal(std::string_view text) noexcept
{
    try {
        return ParseDecimal(text);
    } catch (const CalcError&) {
        return std::nullopt;
    }
}

std::optional<double> RoundedToDigit(double value, int digit) noexcept
{
    try {
        return RoundToDigit(value, digit);
    } catch (const CalcError&) {
        return std::nullopt;
    }
}

std::optional<std::string> FormatFixed(double value, int precision, int decimals)
{
    try {
        return detail::FormatFixedChecked(value, precision, decimals);
    } catch (const CalcError&) {
        return std::nullopt;
    }
}

std::string IntToText(long long value)
{
    return std::to_string(value);
}

} // namespace mirelo
