// The rows that the main window's "Hinzufügen" buttons append to the two result tables, built
// from the texts and values the window shows at the moment of adding.
#pragma once

#include "tabrecord.h"

#include <QString>

namespace mirelo
{

inline constexpr int kSignificanceSuffixBelow = 400; // sample sizes that get the p note
inline constexpr const char* kClassificationMethod = "P-M-K";

// The row of the invariance table:
//   "Nr." `number`, "Bezeichnung" `name`, "Rel.-koeff." "0." followed by the decimal text of
//   `reliabilityHundredths` (85 -> "0.85", 10 -> "0.10", 1 -> "0.1"), "Sp N" the decimal text of
//   `sampleSize`, the bounds and the width as shown, and `verdict` followed by `suffix` only
//   when `sampleSize` is below 400 (" (p<.05)" or " (p<.01)").
// The cells are not cut here; the store cuts them when the record is added.
TTabRecord MakeInvarianceRecord(int number, const QString& name, int reliabilityHundredths,
                                int sampleSize, const QString& left, const QString& right,
                                const QString& width, const QString& verdict,
                                const QString& suffix);

// The row of the classification table: name, score, mean and standard deviation as typed, the
// two bounds as shown, the method "P-M-K" and the verdict of the last classification.
TTabRecord MakeClassificationRecord(const QString& name, const QString& score, const QString& mean,
                                    const QString& sd, const QString& left, const QString& right,
                                    const QString& verdict);

} // namespace mirelo
