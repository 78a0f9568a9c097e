// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The number core gives the same digits whatever the user's regional settings say.
#include "calc/invariance.h"
#include "calc/numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

namespace
{

class GermanLocale : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The build prepares de_DE.UTF-8 under LOCPATH (see tests/CMakeLists.txt).
        ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
            << "the German locale is not available";
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%.1f", 1.5);
        ASSERT_EQ(std::string(buffer), "1,5") << "the locale does not use a decimal comma";
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(GermanLocale, SameDigits)
{
    EXPECT_EQ(mirelo::ParseDecimal("12.5"), 12.5);
    EXPECT_THROW(mirelo::ParseDecimal("12,5"), mirelo::CalcError);
    EXPECT_EQ(mirelo::FormatFixed(1234567.891, 9, 3), "1234567.890");
    EXPECT_EQ(mirelo::FormatFixed(1234567890.0, 9, 0), "1.23456789E+9");
    const mirelo::InvarianceResult r = mirelo::CheckInvariance(90, 100, 1.96);
    EXPECT_EQ(r.left + ' ' + r.right + ' ' + r.width, "0.85 0.93 0.08");
}

} // namespace
