// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The rows that the main window's "Hinzufügen" buttons append to the two result tables, built
// from the calculation the user saw and the parameter's name at the moment of adding.
#pragma once

#include "calc/classification.h"
#include "calc/invariance.h"
#include "records/recordsource.h"
#include "records/recordstore.h"

#include <QString>

namespace mirelo
{

inline constexpr const char* kClassificationMethod = "P-M-K";

// The row of the invariance table for a check as it was computed: the number and the name are
// those at the moment of adding, everything else comes from `check` (its reliability, sample
// size and error probability, not the fields' later values). As the function below.
TabRecord MakeInvarianceRecord(int number, const QString& name, const InvarianceCheck& check);

// The row of the classification table for a classification as it was computed: the name at the
// moment of adding; score, mean and standard deviation as the texts it read; its bounds and
// verdict. As the function below.
TabRecord MakeClassificationRecord(const QString& name, const ClassificationCheck& check);

// What the classification row of `check` keeps beside its cells: the numbers it was computed
// from (score, mean, SD, reliability), its error probability ("10%" -> 10) and the decimals of
// its bounds.
//   {score 62, mean 50, SD 10, R 90, "10%", nksDigit 0} -> {62, 50, 10, 90, 10, 0}
//   nksDigit -2                                          -> decimals 2
ClassificationSource MakeClassificationSource(const ClassificationCheck& check);

// The row of the invariance table:
//   "Nr." `number`, "Bezeichnung" `name`, "Rel.-koeff." "0." followed by the decimal text of
//   `reliabilityHundredths` (85 -> "0.85", 10 -> "0.10", 1 -> "0.1"), "Sp N" the decimal text of
//   `sampleSize`, the bounds and the width as shown, and `verdict` followed by `suffix` only
//   when `sampleSize` is below kEssentialSampleSize (" (p<.05)" or " (p<.01)").
// The cells are not cut here; the store cuts them when the record is added.
TabRecord MakeInvarianceRecord(int number, const QString& name, int reliabilityHundredths,
                               int sampleSize, const QString& left, const QString& right,
                               const QString& width, const QString& verdict, const QString& suffix);

// The row of the classification table: name, score, mean and standard deviation as typed, the
// two bounds as shown, the method "P-M-K" and the verdict.
TabRecord MakeClassificationRecord(const QString& name, const QString& score, const QString& mean,
                                   const QString& sd, const QString& left, const QString& right,
                                   const QString& verdict);

} // namespace mirelo
