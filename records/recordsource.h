// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a classification row was computed from. The eight cells of a row hold texts as the user
// saw them, cut to 45 characters; a comparison of two rows needs the numbers behind them,
// among them the reliability, which no cell shows.
#pragma once

#include "records/report/reportsentences.h"

#include <QJsonObject>
#include <QJsonValue>

#include <optional>

namespace mirelo
{

// The most decimals a classification's bounds can have. The rounding factor 10^-decimals is
// a double; beyond 323 decimals it is zero (the smallest double above zero is about 4.9e-324)
// and no classification succeeds, so no row of the program keeps more. The mean field takes
// a text of any length, and its decimals give the bounds' decimals, so rows with far more
// than the five decimals of the decimals field are the program's own.
inline constexpr int kMaxSourceDecimals = 323;

// The source as the journal keeps it, one JSON object:
//   {"score": 62, "mean": 50, "sd": 10, "reliabilityHundredths": 90,
//    "errorProbabilityPercent": 10, "decimals": 0}
// Numbers are written with the fewest digits that read back as the same double.
QJsonObject SourceJson(const ClassificationSource& source);

// Reads what SourceJson wrote. No value unless every member is there and in range: score,
// mean and SD finite numbers, the SD not negative; the reliability a whole number of hundredths
// from 1 to 99; the error probability 10 or 5; the decimals a whole number from 0 to
// kMaxSourceDecimals. Members it does not know are ignored.
std::optional<ClassificationSource> ReadSource(const QJsonValue& value);

} // namespace mirelo
