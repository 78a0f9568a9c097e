// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using mirelo::CalcError;
using mirelo::FormatFixed;
using mirelo::ParseDecimal;
using mirelo::RoundToDigit;

namespace
{

// Checks rounding to a power of ten, formatting with a limited number of significant digits, and
// parsing of decimal text, mostly by running tables of cases. Rounding and parsing each exist
// twice, as a function that throws CalcError and as one that returns an empty optional, and the
// tables send the same input through both so that the two must agree. The rounding table also
// feeds the idempotence test, so a row added there has to satisfy both. The last test chains
// FormatFixed into ParseDecimal and bounds the error of the round trip.
struct RoundCase {
    const char* name;
    double value;
    // Exponent of the rounding unit, not a count of decimals: 2 rounds to hundreds, 0 to whole
    // numbers, -2 to hundredths.
    int digit;
    double expected;
};

// The value is divided by the unit, the quotient goes to the nearest integer with ties to even,
// and the integer is multiplied by the unit again. So 1250 with digit 2 gives 12.5, then 12, then
// 1200, while 1350 gives 13.5, then 14, then 1400.
const RoundCase kRoundCases[] = {
    {"tie 2.5 goes to even 2", 2.5, 0, 2.0},
    {"tie 3.5 goes to even 4", 3.5, 0, 4.0},
    {"tie -2.5 goes to even -2", -2.5, 0, -2.0},
    // factor (the double nearest 0.001) times 693, not the double nearest 0.693
    {"thousandths", 0.6931, -3, 0x1.62d0e56041894p-1},
    {"0.125 below the tie on the exact quotient", 0.125, -2, 0.12},
    {"0.135 above the tie on the exact quotient", 0.135, -2, 0.14},
    {"hundreds", 1250.0, 2, 1200.0},
    {"hundreds tie to even upwards", 1350.0, 2, 1400.0},
    {"zero stays zero", 0.0, -2, 0.0},
    {"whole number unchanged", 60.0, 0, 60.0},
    {"product of factor and integer, not the decimal", 0.85, -2, 0x1.b333333333333p-1},
    {"62.98 from 62.9821", 62.9821, -2, 0x1.f7d70a3d70a3ep+5},
    {"seven decimals", 100.12345675, -7, 100.1234568},
};

TEST(RoundToDigit, CaseTable)
{
    for (const RoundCase& c : kRoundCases) {
        SCOPED_TRACE(c.name);
        // Compared with ==, without tolerance, so a result that is one unit in the last place off
        // fails.
        EXPECT_EQ(RoundToDigit(c.value, c.digit), c.expected);
        EXPECT_EQ(mirelo::RoundedToDigit(c.value, c.digit), c.expected);
    }
}

TEST(RoundToDigit, SmallNegativeGivesPositiveZero)
{
    const double r = RoundToDigit(-0.004, -2);
    EXPECT_EQ(r, 0.0);
    // 0.0 == -0.0 holds, so the comparison above can't see a negative zero; only the sign bit
    // shows it.
    EXPECT_FALSE(std::signbit(r));
}

TEST(RoundToDigit, IsIdempotentOnItsOwnResults)
{
    for (const RoundCase& c : kRoundCases) {
        const double once = RoundToDigit(c.value, c.digit);
        // Dividing a rounded value by its unit may miss the integer by a tiny amount; rounding
        // must still land on the same integer and rebuild the same double.
        EXPECT_EQ(RoundToDigit(once, c.digit), once) << c.name;
    }
}

struct FaultCase {
    const char* name;
    double value;
    int digit;
    CalcError::Kind kind;
};

TEST(RoundToDigit, FaultsRaiseCalcError)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The sign of the digit alone doesn't fix the kind: -400 makes the unit 0 as a double and so a
    // division by zero, but -5000 must report an overflow. 1e30 in hundredths is 1e32, far above
    // the roughly 9.2e18 that a 64-bit integer holds.
    const FaultCase cases[] = {
        {"quotient beyond 64-bit integer", 1e30, -2, CalcError::Kind::InvalidOperation},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), 0, CalcError::Kind::InvalidOperation},
        {"infinity", inf, 0, CalcError::Kind::Overflow},
        {"factor beyond double range", 1.0, 400, CalcError::Kind::Overflow},
        {"factor underflows to zero", 1.0, -400, CalcError::Kind::DivisionByZero},
        {"factor beyond extended range", 1.0, -5000, CalcError::Kind::Overflow},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mirelo::RoundedToDigit(c.value, c.digit), std::nullopt);
        try {
            RoundToDigit(c.value, c.digit);
            // Reached only if the call returned normally; without it a missing exception would
            // pass unnoticed.
            ADD_FAILURE() << "no CalcError";
        } catch (const CalcError& e) {
            EXPECT_EQ(e.kind(), c.kind);
        }
    }
}

struct FormatCase {
    const char* name;
    double value;
    // Limit on significant digits, counted from the first nonzero digit; values below 2 act as 2.
    int precision;
    // Digits after the point. It pads with zeros but doesn't lift the precision limit, and a
    // negative count rounds to the left of the point.
    int decimals;
    const char* expected;
};

const FormatCase kFormatCases[] = {
    {"0.85", 0.85, 3, 2, "0.85"},
    {"one padded", 1.0, 3, 2, "1.00"},
    {"small negative loses its sign", -0.004, 3, 2, "0.00"},
    {"negative zero", -0.0, 3, 2, "0.00"},
    {"negative bound", -0.95, 3, 2, "-0.95"},
    {"integer", 60.0, 9, 0, "60"},
    {"two decimals", 62.98, 9, 2, "62.98"},
    {"nine significant digits then zeros", 1234567.891, 9, 3, "1234567.890"},
    {"precision 3 cuts a width", 1.92, 3, 2, "1.92"},
    {"rounding up carries into a new digit", 9.996, 3, 2, "10.00"},
    {"round half up on the digit string", 0.125, 9, 2, "0.13"},
    {"below half", 0.285, 9, 2, "0.28"},
    {"value below the last decimal rounds up", 0.006, 9, 2, "0.01"},
    {"value far below the last decimal", 0.0006, 9, 2, "0.00"},
    {"seven decimals", 100.1234568, 9, 7, "100.1234570"},
    {"more decimals than digits", 0.5, 9, 5, "0.50000"},
    {"exponent notation above precision", 1234567890.0, 9, 0, "1.23456789E+9"},
    {"exponent notation of a round number", -5e20, 9, 2, "-5E+20"},
    {"carry into exponent notation", 999999999.6, 9, 0, "1E+9"},
    {"nine integer digits stay fixed", 999999999.0, 9, 0, "999999999"},
    {"precision clamped up to 2", 12.0, 1, 0, "12"},
    {"precision 2 puts three integer digits in exponent notation", 123.0, 1, 0, "1.2E+2"},
    {"negative decimals round to tens", 1234.0, 9, -1, "1230"},
    {"largest double", 1.7976931348623157e308, 18, 0, "1.79769313486231571E+308"},
    {"smallest subnormal is zero", 4.9406564584124654e-324, 9, 2, "0.00"},
};

TEST(FormatFixed, CaseTable)
{
    for (const FormatCase& c : kFormatCases) {
        EXPECT_EQ(FormatFixed(c.value, c.precision, c.decimals), c.expected) << c.name;
    }
}

TEST(FormatFixed, NonFiniteValuesHaveNoText)
{
    EXPECT_EQ(FormatFixed(std::numeric_limits<double>::quiet_NaN(), 9, 2), std::nullopt);
    EXPECT_EQ(FormatFixed(std::numeric_limits<double>::infinity(), 9, 2), std::nullopt);
    EXPECT_EQ(FormatFixed(-std::numeric_limits<double>::infinity(), 9, 2), std::nullopt);
}

struct ParseCase {
    const char* text;
    double expected;
};

TEST(ParseDecimal, AcceptedTexts)
{
    // Either side of the point may be empty, but not both. Too small a number, such as 1e-400,
    // becomes 0 and is no error.
    const ParseCase cases[] = {
        {" 12.5 ", 12.5}, {"1e2", 100.0},
        {".5", 0.5},      {"5.", 5.0},
        {"-3", -3.0},     {"+4.25", 4.25},
        {"1E-2", 0.01},   {"0", 0.0},
        {"62.98", 62.98}, {"45.5", 45.5},
        {"1e+3", 1000.0}, {"007", 7.0},
        {"1e-400", 0.0},  {"100.25", 100.25},
        {"0.1", 0.1},     {"1.7976931348623157e308", 1.7976931348623157e308},
    };
    for (const ParseCase& c : cases) {
        EXPECT_EQ(ParseDecimal(c.text), c.expected) << '"' << c.text << '"';
        EXPECT_EQ(mirelo::ReadDecimal(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(ParseDecimal, NegativeZeroKeepsItsSign)
{
    EXPECT_TRUE(std::signbit(ParseDecimal("-0")));
}

TEST(ParseDecimal, RejectedTexts)
{
    // Blanks around a number are accepted, tabs are not. Forms that strtod would take, such as
    // 0x10, inf and nan, are refused, and so is a number beyond the double range.
    const char* const cases[] = {
        "12,5", ".",     "",    "   ",   "-",      "+.",    "e5",   "1e",
        "1e+",  "1.2.3", "abc", "12a",   "\t12",   "12\t",  "0x10", "inf",
        "nan",  "1 2",   "--1", "1e999", "-1e999", "2e308", "1.5e", "\xc3\xa4",
    };
    for (const char* text : cases) {
        EXPECT_EQ(mirelo::ReadDecimal(text), std::nullopt) << text;
        try {
            ParseDecimal(text);
            ADD_FAILURE() << "accepted \"" << text << '"';
        } catch (const CalcError& e) {
            EXPECT_EQ(e.kind(), CalcError::Kind::MalformedText) << text;
        }
    }
}

TEST(ParseDecimal, FormatFixedRoundTripsWithinHalfAUnit)
{
    const double values[] = {0.85, 62.98, -1234.5678, 1e-5, 99999.99999, 3.14159265358979};
    for (double v : values) {
        for (int k = 0; k <= 9; ++k) {
            // With at most five integer digits and nine decimals, 18 significant digits never cut
            // these values, so only the rounding to k decimals counts.
            const double back = ParseDecimal(FormatFixed(v, 18, k).value());
            // For -1234.5678 and k = 2 the text is -1234.57, off by 0.0022 where 0.005 is allowed.
            // The factor just above 1 leaves room for floating-point error in the bound itself.
            EXPECT_LE(std::fabs(back - v), 0.5 * std::pow(10.0, -k) * (1 + 1e-12))
                << v << " with " << k << " decimals";
        }
    }
}

} // namespace
