// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/normal.h"

#include "tests/calc/normal_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

using mirelo::NormalCdf;
using mirelo::NormalQuantile;

namespace
{

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kSmallestSubnormal = std::numeric_limits<double>::denorm_min();

// |actual - expected| <= tolerance * |expected|; an expected 0 must come out exactly. Below
// the normal doubles a result can only be as exact as the subnormal spacing allows.
::testing::AssertionResult NearRelative(double actual, long double expected,
                                        long double tolerance = 1e-12L)
{
    const long double error = std::fabs(actual - expected);
    const long double allowed =
        std::fmax(tolerance * std::fabs(expected),
                  std::fabs(expected) < std::numeric_limits<double>::min() && expected != 0
                      ? static_cast<long double>(kSmallestSubnormal)
                      : 0.0L);
    if (error <= allowed) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << std::hexfloat << actual << " expected " << static_cast<double>(expected)
           << std::defaultfloat << " (" << actual << " against " << static_cast<double>(expected)
           << ", relative error " << error / std::fabs(expected) << ")";
}

TEST(NormalCdf, MatchesReferenceInBothTails)
{
    // From x = -37.5, where Phi is a subnormal double, to 8.5, where it rounds to 1.
    for (const CdfReference& c : kCdfReference) {
        SCOPED_TRACE(testing::Message() << "x = " << c.x);
        EXPECT_TRUE(NearRelative(NormalCdf(c.x), c.cdf));
    }
}

TEST(NormalCdf, EndsAndNaN)
{
    EXPECT_EQ(NormalCdf(0), 0.5);
    EXPECT_EQ(NormalCdf(-0.0), 0.5);
    EXPECT_EQ(NormalCdf(-kInf), 0.0);
    EXPECT_EQ(NormalCdf(kInf), 1.0);
    EXPECT_EQ(NormalCdf(-40), 0.0); // below the smallest subnormal
    EXPECT_EQ(NormalCdf(9), 1.0);   // 1 - 1.1e-19 is the double 1
    EXPECT_EQ(NormalCdf(-1e300), 0.0);
    EXPECT_EQ(NormalCdf(1e300), 1.0);
    EXPECT_TRUE(std::isnan(NormalCdf(kNaN)));
}

TEST(NormalQuantile, MatchesReferenceFrom1eMinus300To1MinusHalfAnUlp)
{
    for (const QuantileReference& c : kQuantileReference) {
        SCOPED_TRACE(testing::Message()
                     << "p = " << std::hexfloat << c.p << std::defaultfloat << " (" << c.p << ")");
        const std::optional<double> x = NormalQuantile(c.p);
        ASSERT_TRUE(x.has_value());
        EXPECT_TRUE(NearRelative(*x, c.x));
    }
}

// The quantile undoes the distribution function, on a grid far finer than the reference
// table: every power of ten from 1e-300 to 1e-1 with several mantissas, then steps of 0.01 up
// to 0.99; and the upper tail mirrors the lower one.
TEST(NormalQuantile, InvertsTheDistributionFunction)
{
    const auto check = [](double p) {
        SCOPED_TRACE(testing::Message() << "p = " << std::hexfloat << p);
        const std::optional<double> x = NormalQuantile(p);
        ASSERT_TRUE(x.has_value());
        // Phi magnifies the rounding of x to a double by up to x^2 (about 1400 at 1e-300).
        EXPECT_TRUE(NearRelative(NormalCdf(*x), p, 1e-12L));
    };
    for (int exponent = -300; exponent <= -1; ++exponent) {
        for (const double mantissa : {1.0, 2.5, 3.7, 7.1, 9.99}) {
            const double p = mantissa * std::pow(10.0, exponent);
            check(p);
            // The upper tail, where Phi is too close to 1 to invert, by its symmetry with
            // the lower one: 1 - upper is exact.
            const double upper = 1.0 - p;
            if (upper < 1.0) {
                const std::optional<double> xu = NormalQuantile(upper);
                const std::optional<double> xl = NormalQuantile(1.0 - upper);
                ASSERT_TRUE(xu.has_value() && xl.has_value());
                EXPECT_EQ(*xu, -*xl);
            }
        }
    }
    for (int percent = 1; percent <= 99; ++percent) {
        check(percent / 100.0);
    }
}

TEST(NormalQuantile, NoValueOutsideTheOpenUnitInterval)
{
    struct Case {
        const char* name;
        double p;
    };
    const Case cases[] = {
        {"0", 0.0},
        {"-0", -0.0},
        {"1", 1.0},
        {"negative", -0.05},
        {"smallest negative", -kSmallestSubnormal},
        {"just above 1", 0x1.0000000000001p+0},
        {"percent instead of a probability", 95},
        {"NaN", kNaN},
        {"+inf", kInf},
        {"-inf", -kInf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NormalQuantile(c.p), std::nullopt);
    }
}

TEST(NormalQuantile, ValuesAtTheEdgesOfTheDoubles)
{
    // Beyond the range of the relative-error promise, a value still comes out, finite and in
    // order.
    const std::optional<double> smallest = NormalQuantile(kSmallestSubnormal);
    const std::optional<double> tiny = NormalQuantile(1e-310);
    const std::optional<double> limit = NormalQuantile(1e-300);
    ASSERT_TRUE(smallest.has_value() && tiny.has_value() && limit.has_value());
    EXPECT_NEAR(*smallest, -38.4674, 1e-4);
    EXPECT_LT(*smallest, *tiny);
    EXPECT_LT(*tiny, *limit);
    EXPECT_EQ(NormalQuantile(0.5), 0.0);
}

} // namespace
