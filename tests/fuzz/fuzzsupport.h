// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Shared pieces of the fuzz targets of the number core: typed values read from the fuzzer's
// bytes, and broken properties reported as crashes, which libFuzzer records with their input.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace mirelo::fuzz
{

// Reads fixed-size values from the front of the input in the machine's byte order. Bytes past
// the end of the input read as zero, so every input is a valid case.
class ByteReader
{
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    template <typename T> T Take()
    {
        static_assert(std::is_trivially_copyable_v<T>);
        unsigned char bytes[sizeof(T)] = {};
        const std::size_t n = std::min(sizeof(T), size_);
        if (n != 0) {
            std::memcpy(bytes, data_, n);
        }
        data_ += n;
        size_ -= n;
        T value;
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

// Ends the run with a message when a property does not hold; libFuzzer reports the abort as a
// crash and saves the input.
[[gnu::format(printf, 2, 3)]] inline void Expect(bool holds, const char* format, ...)
{
    if (holds) {
        return;
    }
    std::fputs("property broken: ", stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    std::abort();
}

// A decimal number as a user types it: `mantissa` / 10^scale, the quotient of two exact
// extended values rounded once to extended and then to a double. Such values lie close to
// the decimal ties that the rounding functions have to decide.
inline double DecimalValue(std::int32_t mantissa, unsigned scale)
{
    long double power = 1.0L;
    for (unsigned i = 0; i < scale; ++i) {
        power *= 10.0L;
    }
    return static_cast<double>(static_cast<long double>(mantissa) / power);
}

inline double DoubleFromBits(std::uint64_t bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Texts shown to the user never carry "nan" or "inf": only digits, sign, point and the
// exponent mark.
inline bool HasOnlyNumberCharacters(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'E';
    });
}

// One unit in the last place of a finite double: the gap to the next larger magnitude (the
// smallest subnormal for zero, the gap below for the largest double).
inline long double Ulp(double value)
{
    const double magnitude = std::fabs(value);
    const double above = std::nextafter(magnitude, HUGE_VAL);
    if (std::isinf(above)) {
        return static_cast<long double>(magnitude) - std::nextafter(magnitude, 0.0);
    }
    return static_cast<long double>(above) - magnitude;
}

} // namespace mirelo::fuzz
