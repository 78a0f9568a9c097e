// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/invariance.h"
#include "calc/numbers.h"

#include <gtest/gtest.h>

#include <iterator>

namespace
{

// Checks the invariance calculation from percent reliability, sample size and normal quantile
// through to the shown bounds, width and verdict. A table fixes reference results, and separate
// tests cover the Fisher z value, the list of error probabilities and the note appended to a
// verdict. The sample size sets the path: from 400 on, the verdict comes without interval or
// Fisher z, and at 3 or 2 the result carries an error instead. A closing sweep over the inputs
// below 400 checks that the shown texts agree with each other.
struct InvarianceCase {
    const char* name;
    // Whole percent: 90 stands for a reliability of 0.90.
    int reliability;
    int sampleSize;
    double z;
    const char* left;
    const char* right;
    const char* width;
    const char* verdict;
};

// The first row by hand: the Fisher z of 0.90 is 1.472, the half-width 1.96 / sqrt(100 - 3) is
// 0.199, and 1.273 and 1.671 transform back to 0.85 and 0.93. Width is the difference of these
// rounded bounds, so R=85 N=109 gives 0.89 - 0.79 = 0.10 although the unrounded bounds lie about
// 0.107 apart.
const InvarianceCase kCases[] = {
    {"R=90 N=100 at 5%", 90, 100, 1.96, "0.85", "0.93", "0.08", "Praktisch invariant"},
    {"R=80 N=50 at 5%", 80, 50, 1.96, "0.67", "0.88", "0.21", "Nicht praktisch invariant"},
    {"R=85 N=109 width exactly 0.10", 85, 109, 1.96, "0.79", "0.89", "0.10",
     "Nicht praktisch invariant"},
    {"R=85 N=399 still computed", 85, 399, 1.96, "0.82", "0.88", "0.06", "Praktisch invariant"},
    {"R=99 N=10 right bound 1.00", 99, 10, 1.96, "0.96", "1.00", "0.04", "Praktisch invariant"},
    {"R=10 N=4 smallest sample", 10, 4, 1.96, "-0.95", "0.97", "1.92", "Nicht praktisch invariant"},
    {"R=95 N=200 at 1%", 95, 200, 2.58, "0.93", "0.97", "0.04", "Praktisch invariant"},
    {"N=400 without calculation", 90, 400, 1.96, "", "", "", "Essentiell Invariant"},
    {"largest sample", 1, 9999999, 2.58, "", "", "", "Essentiell Invariant"},
};

TEST(CheckInvariance, CaseTable)
{
    for (const InvarianceCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const mirelo::InvarianceResult r =
            mirelo::CheckInvariance(c.reliability, c.sampleSize, c.z);
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.right, c.right);
        EXPECT_EQ(r.width, c.width);
        EXPECT_EQ(r.verdict, c.verdict);
        // Fisher z is present exactly when an interval was calculated, so 399 has one and 400 does
        // not.
        EXPECT_EQ(r.fisherZ.has_value(), c.sampleSize < 400);
    }
}

TEST(CalcFisherZ, ThreeDecimals)
{
    EXPECT_EQ(mirelo::CalcFisherZ(90), 1.472);
    // 2647 times the double nearest 0.001, one unit above the double nearest 2.647
    EXPECT_EQ(mirelo::CalcFisherZ(99), 0x1.52d0e56041894p+1);
    // The text form hides the one-unit difference that the exact comparison above has to spell out
    // in hex.
    EXPECT_EQ(mirelo::FormatFixed(mirelo::CalcFisherZ(99), 9, 3), "2.647");
    EXPECT_EQ(mirelo::CheckInvariance(90, 100, 1.96).fisherZ, 1.472);
}

// The two error probabilities of the selection list, each with its quantile and its note; the
// reference cases above at 1.96 and 2.58 are the quantiles of this table.
TEST(SignificanceLevels, ListOrderQuantilesAndNotes)
{
    // Fatal on purpose: the loop below indexes the list by the size of the expected table, so a
    // shorter list would be read past its end.
    ASSERT_EQ(std::size(mirelo::kSignificanceLevels), 2U);
    const struct {
        const char* text;
        int percent;
        double z;
        const char* suffix;
    } expected[] = {{"1%", 1, 2.58, " (p<.01)"}, {"5%", 5, 1.96, " (p<.05)"}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_STREQ(mirelo::kSignificanceLevels[i].text, expected[i].text);
        EXPECT_EQ(mirelo::kSignificanceLevels[i].percent, expected[i].percent);
        EXPECT_EQ(mirelo::kSignificanceLevels[i].z, expected[i].z);
        EXPECT_STREQ(mirelo::kSignificanceLevels[i].suffix, expected[i].suffix);
    }
    // The default is a position in the list, so reordering the entries means changing the index
    // too.
    EXPECT_STREQ(mirelo::kSignificanceLevels[mirelo::kDefaultSignificanceLevel].text, "5%");
}

TEST(VerdictWithNote, NoteOnlyBelowTheEssentialSampleSize)
{
    // Positions 0 and 1 rely on the 1%, 5% order that the SignificanceLevels test pins.
    const mirelo::SignificanceLevel& at1 = mirelo::kSignificanceLevels[0];
    const mirelo::SignificanceLevel& at5 = mirelo::kSignificanceLevels[1];
    const struct {
        const char* name;
        const char* verdict;
        int sampleSize;
        const mirelo::SignificanceLevel& level;
        const char* expected;
    } cases[] = {
        {"N=100 at 5%", "Praktisch invariant", 100, at5, "Praktisch invariant (p<.05)"},
        {"N=100 at 1%", "Nicht praktisch invariant", 100, at1, "Nicht praktisch invariant (p<.01)"},
        {"N=399 last with note", "Praktisch invariant", 399, at1, "Praktisch invariant (p<.01)"},
        {"N=400 first without", "Essentiell Invariant", 400, at5, "Essentiell Invariant"},
        {"largest N", "Essentiell Invariant", 9999999, at1, "Essentiell Invariant"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mirelo::VerdictWithNote(c.verdict, c.sampleSize, c.level), c.expected) << c.name;
    }
}

TEST(CheckInvariance, InputsOutsideTheFieldRangesRaise)
{
    const struct {
        int reliability;
        int sampleSize;
        mirelo::CalcError::Kind kind;
    } cases[] = {
        {100, 50, mirelo::CalcError::Kind::DivisionByZero},   // 1 - x == 0
        {150, 50, mirelo::CalcError::Kind::InvalidOperation}, // logarithm of a negative number
        {90, 3, mirelo::CalcError::Kind::DivisionByZero},     // ln(0)
        {90, 2, mirelo::CalcError::Kind::InvalidOperation},   // ln(-1)
    };
    for (const auto& c : cases) {
        // The failure comes back inside the result; nothing is thrown to the caller here.
        const mirelo::InvarianceResult result =
            mirelo::CheckInvariance(c.reliability, c.sampleSize, 1.96);
        // Must stop the test when no error is set, because the next check dereferences it.
        ASSERT_TRUE(result.error.has_value()) << c.reliability << ' ' << c.sampleSize;
        EXPECT_EQ(result.error->kind(), c.kind) << c.reliability << ' ' << c.sampleSize;
        EXPECT_TRUE(result.verdict.empty() && result.left.empty() && result.right.empty() &&
                    result.width.empty() && !result.fisherZ)
            << c.reliability << ' ' << c.sampleSize;
    }
}

} // namespace

namespace
{

// Every input the window can give below 400 cases: the interval holds the reliability, the
// shown width is the difference of the shown bounds, and the verdict agrees with the width.
TEST(CheckInvariance, EveryFieldInputBelowFourHundredIsConsistent)
{
    for (const double z : {1.96, 2.58}) {
        for (int r = 1; r <= 99; ++r) {
            // Starts at 4 because N - 3 is 0 at 3, which yields an error and no texts to parse.
            for (int n = 4; n < 400; ++n) {
                const mirelo::InvarianceResult result = mirelo::CheckInvariance(r, n, z);
                const double left = mirelo::ParseDecimal(result.left);
                const double right = mirelo::ParseDecimal(result.right);
                const double width = mirelo::ParseDecimal(result.width);
                const double shownR = r / 100.0;
                // Rounding to two decimals can move a bound by up to 0.005 towards or past the
                // reliability, hence the slack on both sides.
                ASSERT_LE(left, shownR + 0.005) << r << ' ' << n << ' ' << z;
                ASSERT_GE(right, shownR - 0.005) << r << ' ' << n << ' ' << z;
                // The parsed bounds are binary doubles, so their difference is formatted again
                // before comparing: 0.93 - 0.85 is not exactly 0.08.
                ASSERT_EQ(mirelo::FormatFixed(right - left, 3, 2), result.width)
                    << r << ' ' << n << ' ' << z;
                // Shown widths are whole hundredths, so 0.095 separates 0.09 from 0.10 without an
                // exact comparison at the limit; 0.10 itself already counts as not invariant.
                ASSERT_EQ(result.verdict,
                          width < 0.095 ? "Praktisch invariant" : "Nicht praktisch invariant")
                    << r << ' ' << n << ' ' << z;
            }
        }
    }
}

} // namespace
