// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// CheckInvariance on arbitrary reliabilities, sample sizes and quantiles.
//
// Input (bytes past the end read as zero):
//   u8  mode  bit 0 set: R, N and z as they stand (any int, any double bit pattern);
//             clear: the window's ranges, R in 1..99, z 2.58 (bit 2 set) or 1.96, and N in
//             4..399 (bit 1 set) or 4..9999999
//   i32 R     reliability in hundredths
//   i32 N     sample size
//   u64 z     bits of the quantile
//
// Properties:
// - Within the window's ranges nothing fails. N >= 400 gives "Essentiell Invariant" alone;
//   otherwise the bounds and the width are texts "0.85" / "-0.95" with two decimals, between
//   -1 and 1, the interval contains R itself, the width is right minus left to the hundredth,
//   the verdict is "Praktisch invariant" exactly for a width below 0.10, and the Fisher z is a
//   positive number of three decimals.
// - Outside the ranges a fault is the result's CalcError of a fault kind, with no texts; a
//   result that comes out has the
//   same form, and left <= right whenever z >= 0.
#include "calc/invariance.h"
#include "calc/numbers.h"
#include "tests/fuzz/fuzzsupport.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using mirelo::CalcError;
using mirelo::fuzz::Expect;

namespace
{

// The hundredths of a text of the form "0.85", "-0.95" or "1.00".
std::optional<int> Hundredths(std::string_view text)
{
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) {
        text.remove_prefix(1);
    }
    const auto digit = [&](std::size_t i) { return text[i] >= '0' && text[i] <= '9'; };
    if (text.size() != 4 || !digit(0) || text[1] != '.' || !digit(2) || !digit(3)) {
        return std::nullopt;
    }
    const int value = (text[0] - '0') * 100 + (text[2] - '0') * 10 + (text[3] - '0');
    if (negative && value == 0) {
        return std::nullopt; // a zero has no sign
    }
    return negative ? -value : value;
}

void CheckResult(const mirelo::InvarianceResult& r, int reliability, int sampleSize, double z,
                 bool windowRanges)
{
    if (sampleSize >= mirelo::kEssentialSampleSize) {
        Expect(r.verdict == mirelo::kVerdictEssentiallyInvariant && r.left.empty() &&
                   r.right.empty() && r.width.empty() && !r.fisherZ,
               "R=%d N=%d: not only \"%s\"", reliability, sampleSize,
               mirelo::kVerdictEssentiallyInvariant);
        return;
    }
    const std::optional<int> left = Hundredths(r.left);
    const std::optional<int> right = Hundredths(r.right);
    const std::optional<int> width = Hundredths(r.width);
    Expect(left && right && width, "R=%d N=%d z=%a: texts \"%s\" \"%s\" \"%s\"", reliability,
           sampleSize, z, r.left.c_str(), r.right.c_str(), r.width.c_str());
    Expect(*left >= -100 && *left <= 100 && *right >= -100 && *right <= 100,
           "R=%d N=%d z=%a: bounds %s %s outside -1..1", reliability, sampleSize, z, r.left.c_str(),
           r.right.c_str());
    Expect(*width == *right - *left, "R=%d N=%d z=%a: width %s of %s .. %s", reliability,
           sampleSize, z, r.width.c_str(), r.left.c_str(), r.right.c_str());
    const bool practically = *width < 10;
    Expect(r.verdict == (practically ? mirelo::kVerdictPracticallyInvariant
                                     : mirelo::kVerdictNotPracticallyInvariant),
           "R=%d N=%d z=%a: width %s with verdict \"%s\"", reliability, sampleSize, z,
           r.width.c_str(), r.verdict.c_str());
    Expect(r.fisherZ && std::isfinite(*r.fisherZ), "R=%d N=%d: no Fisher z", reliability,
           sampleSize);
    Expect(!(z >= 0.0) || *left <= *right, "R=%d N=%d z=%a: left %s above right %s", reliability,
           sampleSize, z, r.left.c_str(), r.right.c_str());
    if (windowRanges) {
        Expect(*left <= reliability && reliability <= *right,
               "R=%d N=%d z=%a: the interval %s .. %s misses the reliability", reliability,
               sampleSize, z, r.left.c_str(), r.right.c_str());
        Expect(*r.fisherZ > 0.0 && *r.fisherZ < 3.0 &&
                   mirelo::RoundToDigit(*r.fisherZ, -3) == *r.fisherZ,
               "R=%d: Fisher z %a", reliability, *r.fisherZ);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    mirelo::fuzz::ByteReader in(data, size);
    const auto mode = in.Take<std::uint8_t>();
    auto reliability = in.Take<std::int32_t>();
    auto sampleSize = in.Take<std::int32_t>();
    double z = mirelo::fuzz::DoubleFromBits(in.Take<std::uint64_t>());
    const bool windowRanges = (mode & 1U) == 0;
    if (windowRanges) {
        reliability = 1 + static_cast<int>(static_cast<std::uint32_t>(reliability) % 99U);
        const std::uint32_t sizes = (mode & 2U) != 0 ? 396U : 9999996U;
        sampleSize = 4 + static_cast<int>(static_cast<std::uint32_t>(sampleSize) % sizes);
        z = (mode & 4U) != 0 ? 2.58 : 1.96;
    }

    const mirelo::InvarianceResult result = mirelo::CheckInvariance(reliability, sampleSize, z);
    if (const std::optional<CalcError>& e = result.error) {
        Expect(!windowRanges, "R=%d N=%d z=%a failed within the window's ranges: %s", reliability,
               sampleSize, z, e->what());
        Expect(e->kind() != CalcError::Kind::MalformedText, "R=%d N=%d z=%a: %s", reliability,
               sampleSize, z, e->what());
        Expect(result.verdict.empty() && result.left.empty() && !result.fisherZ,
               "R=%d N=%d z=%a: a fault with texts", reliability, sampleSize, z);
        return 0;
    }
    CheckResult(result, reliability, sampleSize, z, windowRanges);
    return 0;
}
