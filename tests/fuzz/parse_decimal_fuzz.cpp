// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// ParseDecimal on arbitrary bytes.
//
// Properties:
// - A text is accepted exactly when it has the number shape (blanks, an optional sign, digits
//   with at most one point and at least one digit, an optional exponent, blanks) and its value
//   lies within the double range. A rejection is a CalcError of kind MalformedText, never
//   another exception or kind.
// - An accepted text gives a finite double with the text's sign (also for a zero) that differs
//   from the C library's correctly rounded reading by at most one unit in the last place: the
//   core rounds twice, to extended precision and then to a double.
#include "calc/numbers.h"
#include "tests/fuzz/fuzzsupport.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

using mirelo::CalcError;
using mirelo::fuzz::Expect;

namespace
{

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t SkipDigits(std::string_view text, std::size_t i)
{
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
    }
    return i;
}

// The number inside the blanks when the text has the number shape, nothing otherwise.
std::optional<std::string_view> NumberPart(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view number = text.substr(first, text.find_last_not_of(' ') + 1 - first);
    std::size_t i = 0;
    if (number[i] == '+' || number[i] == '-') {
        ++i;
    }
    const std::size_t integerEnd = SkipDigits(number, i);
    std::size_t digits = integerEnd - i;
    i = integerEnd;
    if (i < number.size() && number[i] == '.') {
        const std::size_t fractionEnd = SkipDigits(number, i + 1);
        digits += fractionEnd - (i + 1);
        i = fractionEnd;
    }
    if (digits == 0) {
        return std::nullopt;
    }
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        ++i;
        if (i < number.size() && (number[i] == '+' || number[i] == '-')) {
            ++i;
        }
        const std::size_t exponentEnd = SkipDigits(number, i);
        if (exponentEnd == i) {
            return std::nullopt;
        }
        i = exponentEnd;
    }
    if (i != number.size()) {
        return std::nullopt;
    }
    return number;
}

// The text for a message: printable characters as they are, others as \xNN, cut after 200.
std::string Printable(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < 200; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        }
    }
    if (text.size() > 200) {
        out += "...";
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string_view> number = NumberPart(text);

    // The C library's reading, in the "C" locale of the fuzzing process.
    std::optional<double> reference;
    if (number) {
        const std::string copy(*number);
        char* end = nullptr;
        errno = 0;
        reference = std::strtod(copy.c_str(), &end);
        Expect(end == copy.c_str() + copy.size(), "strtod stops early in \"%s\"",
               Printable(text).c_str());
    }

    double value = 0.0;
    try {
        value = mirelo::ParseDecimal(text);
    } catch (const CalcError& e) {
        Expect(e.kind() == CalcError::Kind::MalformedText, "\"%s\" failed with kind %d: %s",
               Printable(text).c_str(), static_cast<int>(e.kind()), e.what());
        Expect(!reference || std::fabs(*reference) >= DBL_MAX,
               "\"%s\" rejected although it is a number within the double range (%a)",
               Printable(text).c_str(), reference.value_or(0.0));
        return 0;
    }

    const std::string shown = Printable(text);
    Expect(reference.has_value(), "\"%s\" accepted as %a but has no number shape", shown.c_str(),
           value);
    Expect(std::isfinite(value), "\"%s\" gave the non-finite %a", shown.c_str(), value);
    Expect(std::isfinite(*reference), "\"%s\" is beyond the double range but gave %a",
           shown.c_str(), value);
    Expect(value == *reference || value == std::nextafter(*reference, HUGE_VAL) ||
               value == std::nextafter(*reference, -HUGE_VAL),
           "\"%s\" gave %a, more than one unit from %a", shown.c_str(), value, *reference);
    Expect(std::signbit(value) == ((*number)[0] == '-'), "\"%s\" gave %a with the wrong sign",
           shown.c_str(), value);
    return 0;
}
