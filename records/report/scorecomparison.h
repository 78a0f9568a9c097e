// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Comparing two rows of the classification table: is the difference between two scores larger
// than measurement error explains (kritische Differenz)? Everything the comparison window shows
// is worked out here, as texts; the window only puts them into its controls.
#pragma once

#include "records/recordsource.h"
#include "records/recordstore.h"

#include <QString>

#include <array>
#include <optional>

namespace mirelo
{

// A row as the comparison takes it: its number in the table (1-based), its name, score, mean
// and SD as the table shows them, and what it was computed from, when the row keeps that.
struct ComparedRow {
    int number = 0;
    QString name;
    QString score;
    QString mean;
    QString sd;
    std::optional<ClassificationSource> source;
};

// Record k (1..RecordCount()) of a classification table as the comparison takes it.
ComparedRow ComparedRowOf(const RecordStore& store, int k);

// One row as the window lists it.
struct ShownRow {
    QString name;        // the name, or "Zeile 3" for a row without one
    QString score;       // as the table shows it
    QString scale;       // "M = 50, SD = 10"
    QString reliability; // ".90", or "nicht gespeichert"
};

// What the comparison shows. When the rows cannot be compared, `problem` says why in German
// and the texts below it are empty.
struct ScoreComparison {
    std::array<ShownRow, 2> rows;
    QString reason;
    QString units;      // which units the numbers are in, and why
    QString difference; // "17 Punkte", "0.20 z-Einheiten"
    QString critical;   // "12 Punkte", "1.24 z-Einheiten"
    QString verdict;    // "bedeutsam (Irrtumswahrscheinlichkeit 5 %)"
    bool significant = false;
    QString sentence; // the report sentence, one line

    bool comparable() const { return reason.isEmpty(); }
};

// Compares `first` with `second` at the error probability kDifferenceProbabilities[level]
// (0 "10%", 1 "5%", 2 "1%"; any other number counts as the default, "5%").
//
// The difference of the two standard scores (StandardScoreDifference) is significant when it
// exceeds the critical difference (CriticalDifference of the two reliabilities). When both
// rows have the same M and SD, both numbers are shown in the scale's points (the standard
// scores times the SD), otherwise in z units; in the words of DescribeDifference (wording.h):
// both with the same decimals, at least as many as the scores and bounds show (2 in z units),
// and more where the printed numbers would otherwise not tell the verdict. Differences are
// shown without sign; the sentence names both scores as the table shows them, so the direction
// is plain; a non-breaking space stands between a number and "%".
//   "Wortschatz" T 62 (rtt .90) and "Rechnen" T 45 (rtt .80), both M 50, SD 10, decimals 0, 5 %:
//     difference "17 Punkte", critical "11 Punkte" (1.96 * 10 * sqrt(2 - .90 - .80) = 10.7),
//     verdict "bedeutsam (Irrtumswahrscheinlichkeit 5 %)", sentence "Der Unterschied
//     zwischen „Wortschatz“ (62) und „Rechnen“ (45) beträgt 17 Punkte und ist bei einer
//     Irrtumswahrscheinlichkeit von 5 % bedeutsam (kritische Differenz 11 Punkte)."
//   T 62.4 against T 50, both rtt .80, 5 %: "12.400 Punkte" against "12.396 Punkte".
// Not comparable (the problem names the rows): a row without a source (restored from a journal
// of an older version: no reliability is known), a row on a scale with SD 0, or numbers beyond
// the double range.
ScoreComparison CompareRows(const ComparedRow& first, const ComparedRow& second, int level);

} // namespace mirelo
