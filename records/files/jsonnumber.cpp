// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/files/jsonnumber.h"

#include <cmath>

namespace mirelo
{

std::optional<int> WholeNumber(const QJsonValue& value, int min, int max)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    // Written as a negation so that NaN, which fails both comparisons, would be turned away too.
    // From 1 to 10, 3.5 gives nothing.
    if (!(d >= min && d <= max) || d != std::floor(d))
        return std::nullopt;
    return static_cast<int>(d);
}

} // namespace mirelo
