// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/reliability.h"

#include <algorithm>

namespace mirelo
{

int ReliabilityOnExit(long long typed)
{
    constexpr long long kTenthsBelow = 10;
    // Below zero is below the minimum anyway; clamping first keeps the product defined.
    const long long hundredths = typed < kTenthsBelow ? 10 * std::max(typed, 0LL) : typed;
    return static_cast<int>(
        std::clamp<long long>(hundredths, kReliabilityMinimum, kReliabilityMaximum));
}

} // namespace mirelo
