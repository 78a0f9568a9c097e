// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Classify on arbitrary scores, means, standard deviations, reliabilities, quantiles and
// rounding digits.
//
// Input (bytes past the end read as zero):
//   u8  mode    bit 0 set: score, mean and SD are doubles as they stand (any bit pattern);
//               clear: each is a signed 32-bit integer divided by 10^(its scale % 8), the SD
//               without its sign
//               bit 1 set: R as it stands; clear: R in 0..100
//               bit 2 set: z as it stands; clear: the quantile of "10%" or, with bit 5, "5%"
//               bit 3 set: the digit as it stands; clear: 0..-7, or with bit 4 -400..0, where
//               the rounding factor becomes subnormal and then zero
//   then three times (score, mean, SD): u64 bits, u8 scale
//   i32 R       reliability in hundredths
//   u64 z       bits of the quantile
//   i32 digit   the rounding digit (nksDigit)
//
// Properties:
// - Classify never throws; a fault is a CalcError in the result.
// - The parts are filled in order: a right bound only after a left one, a verdict only after
//   both, and a verdict exactly when there is no error. Each bound comes with its text.
// - A negative SD is malformed input and leaves everything else empty; any other error is of
//   a fault kind.
// - Without an error (so SD >= 0) there is a verdict and the texts carry no "nan" or "inf".
//   With a quantile z >= 0 also lower <= upper, the texts read back in the same order, and the
//   verdict says where the interval lies against the band [M - SD, M + SD].
#include "calc/classification.h"
#include "calc/numbers.h"
#include "tests/fuzz/fuzzsupport.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

using mirelo::CalcError;
using mirelo::ClassificationResult;
using mirelo::fuzz::Expect;

namespace
{

struct Input {
    double score;
    double mean;
    double sd;
    int reliability;
    double z;
    int digit;
};

double ReadValue(mirelo::fuzz::ByteReader& in, bool raw)
{
    const auto bits = in.Take<std::uint64_t>();
    const auto scale = in.Take<std::uint8_t>();
    if (raw) {
        return mirelo::fuzz::DoubleFromBits(bits);
    }
    return mirelo::fuzz::DecimalValue(static_cast<std::int32_t>(bits & 0xffffffffU), scale % 8U);
}

Input ReadInput(const std::uint8_t* data, std::size_t size)
{
    mirelo::fuzz::ByteReader in(data, size);
    const auto mode = in.Take<std::uint8_t>();
    Input input{};
    const bool rawValues = (mode & 1U) != 0;
    input.score = ReadValue(in, rawValues);
    input.mean = ReadValue(in, rawValues);
    input.sd = ReadValue(in, rawValues);
    if (!rawValues) {
        input.sd = std::fabs(input.sd);
    }
    input.reliability = in.Take<std::int32_t>();
    if ((mode & 2U) == 0) {
        input.reliability = static_cast<int>(static_cast<std::uint32_t>(input.reliability) % 101U);
    }
    input.z = mirelo::fuzz::DoubleFromBits(in.Take<std::uint64_t>());
    if ((mode & 4U) == 0) {
        input.z = mirelo::kErrorProbabilities[(mode >> 5U) & 1U].z;
    }
    input.digit = in.Take<std::int32_t>();
    if ((mode & 8U) == 0) {
        const std::uint32_t digits = (mode & 0x10U) != 0 ? 401U : 8U;
        input.digit = -static_cast<int>(static_cast<std::uint32_t>(input.digit) % digits);
    }
    return input;
}

// Where the interval lies against the band [a, b], in words of the verdicts.
// Where a bound stands against an edge: -1, 0, +1.
int Side(double bound, long double edge)
{
    return bound < edge ? -1 : (bound > edge ? 1 : 0);
}

const char* Placement(int lowerToA, int upperToA, int lowerToB, int upperToB)
{
    if (upperToA < 0) {
        return mirelo::kVerdictBelowAverage;
    }
    if (lowerToB > 0) {
        return mirelo::kVerdictAboveAverage;
    }
    if (lowerToA < 0) {
        return upperToB > 0 ? mirelo::kVerdictBelowToAboveAverage : mirelo::kVerdictBelowToAverage;
    }
    return upperToB > 0 ? mirelo::kVerdictAverageToAboveAverage : mirelo::kVerdictAverage;
}

// A bound whose text reads back within two units in the last place of an edge may be shown
// equal to it in decimal, which the classification counts as on the edge.
bool MayBeShownOnEdge(const std::string& text, long double edge)
{
    const double shown = mirelo::ParseDecimal(text);
    const auto nearest = static_cast<double>(edge);
    const double ulp = std::nextafter(std::fabs(nearest), HUGE_VAL) - std::fabs(nearest);
    return std::isfinite(nearest) && std::fabs(shown - nearest) <= 2 * ulp;
}

void Check(const Input& in, const ClassificationResult& r)
{
    const auto describe = [&] {
        return "TW=" + std::to_string(in.score) + " M=" + std::to_string(in.mean) +
               " SD=" + std::to_string(in.sd) + " R=" + std::to_string(in.reliability) +
               " z=" + std::to_string(in.z) + " digit=" + std::to_string(in.digit);
    };
    Expect(r.lower.has_value() == r.left.has_value() && r.upper.has_value() == r.right.has_value(),
           "%s: a bound without its text", describe().c_str());
    Expect((!r.right || r.left) && (!r.verdict || r.right), "%s: parts out of order",
           describe().c_str());
    Expect(r.ok() == !r.error.has_value() && r.verdict.has_value() != r.error.has_value(),
           "%s: verdict and error do not exclude each other", describe().c_str());
    for (const auto& text : {r.left, r.right}) {
        Expect(!text || mirelo::fuzz::HasOnlyNumberCharacters(*text), "%s: text \"%s\"",
               describe().c_str(), text->c_str());
    }

    if (in.sd < 0.0) {
        Expect(r.error && r.error->kind() == CalcError::Kind::MalformedText && !r.left,
               "%s: a negative SD is not rejected as malformed input", describe().c_str());
        return;
    }
    if (r.error) {
        Expect(r.error->kind() != CalcError::Kind::MalformedText, "%s: %s", describe().c_str(),
               r.error->what());
        return;
    }

    const double lower = *r.lower;
    const double upper = *r.upper;
    Expect(std::isfinite(lower) && std::isfinite(upper), "%s: bounds %a .. %a", describe().c_str(),
           lower, upper);
    if (!(in.z >= 0.0)) {
        return; // a negative quantile swaps the bounds; the window passes 1.644810267 or 1.96
    }
    Expect(lower <= upper, "%s: bounds %a .. %a", describe().c_str(), lower, upper);
    Expect(mirelo::ParseDecimal(*r.left) <= mirelo::ParseDecimal(*r.right),
           "%s: texts \"%s\" .. \"%s\"", describe().c_str(), r.left->c_str(), r.right->c_str());
    const long double a = static_cast<long double>(in.mean) - in.sd;
    const long double b = static_cast<long double>(in.mean) + in.sd;
    // In binary, and with the bounds that may be shown on an edge put on it.
    const std::string binary =
        Placement(Side(lower, a), Side(upper, a), Side(lower, b), Side(upper, b));
    const auto onEdge = [](double bound, const std::string& text, long double edge) {
        return MayBeShownOnEdge(text, edge) ? 0 : Side(bound, edge);
    };
    const std::string shown = Placement(onEdge(lower, *r.left, a), onEdge(upper, *r.right, a),
                                        onEdge(lower, *r.left, b), onEdge(upper, *r.right, b));
    Expect(*r.verdict == binary || *r.verdict == shown,
           "%s: interval %a .. %a gives \"%s\", not \"%s\" or \"%s\"", describe().c_str(), lower,
           upper, r.verdict->c_str(), binary.c_str(), shown.c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Input in = ReadInput(data, size);
    ClassificationResult result;
    try {
        result = mirelo::Classify(in.score, in.mean, in.sd, in.reliability, in.z, in.digit);
    } catch (const std::exception& e) {
        Expect(false, "Classify threw: %s", e.what());
    }
    Check(in, result);
    return 0;
}
