// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/reliability.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{

// Checks how ReliabilityOnExit turns a typed number into hundredths from 1 to 99: a single digit
// from 1 to 9 counts as tenths, larger numbers stay up to the limit, and 0 or less gives 1.
TEST(ReliabilityOnExit, OneDigitMeansTenths)
{
    const struct {
        const char* name;
        // Wide enough for LLONG_MIN, whose negation would overflow.
        long long typed;
        int expected;
    } cases[] = {
        {"8 means 0.8", 8, 80},
        {"5 means 0.5", 5, 50},
        {"9 means 0.9", 9, 90},
        {"empty field reads as 1", 1, 10},
        {"0 clamps to the minimum", 0, 1},
        {"below zero clamps to the minimum", -3, 1},
        {"most negative stays defined", LLONG_MIN, 1},
        {"10 stays hundredths", 10, 10},
        {"85 stays", 85, 85},
        {"99 stays", 99, 99},
        {"100 clamps to the maximum", 100, 99},
        {"largest int clamps", INT_MAX, 99},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mirelo::ReliabilityOnExit(c.typed), c.expected) << c.name;
    }
}

} // namespace
