// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Whole numbers read from the journal's JSON.
#pragma once

#include <QJsonValue>

#include <optional>

namespace mirelo
{

// The whole number in [min, max] that `value` holds, or nothing: for a value that is no number,
// lies outside the range or has a fraction. The range is checked before the value is converted,
// so no number of a file (such as 1e300) reaches a conversion it does not fit.
std::optional<int> WholeNumber(const QJsonValue& value, int min, int max);

} // namespace mirelo
