// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Classification rows as the main window makes them, for tests that need a table with rows.
#pragma once

#include "calc/classification.h"

#include <optional>

namespace mirelo
{

// The classification the main window computes from the typed texts, at the error probability
// kErrorProbabilities[level] and with the decimals of the mean's text unless `nksDigit` says
// otherwise. Stops the test program when the texts cannot be classified: a fixture that needs a
// row must have it.
//
//     const ClassificationCheck check = TypedClassification("62", "50", "10", 90);
//     table.AddRecord(MakeClassificationRecord(u"Wortschatz"_s, check),
//                     MakeClassificationSource(check));
ClassificationCheck TypedClassification(const char* score, const char* mean, const char* sd,
                                        int reliability, int level = kDefaultErrorProbability,
                                        std::optional<int> nksDigit = std::nullopt);

} // namespace mirelo
