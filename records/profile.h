// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The profile of the classification table: every row as one line against a common axis, and
// the pairs of rows whose scores differ reliably. What is drawn and said comes from here; the
// window only paints it.
#pragma once

#include "records/tabrecord.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace mirelo
{

// One line of the profile: a classification row as its cells show it, with the numbers it is
// drawn from. Score, M and SD come from what the row was computed from when it keeps that,
// otherwise from its cells; the bounds always from the cells, as shown.
struct ProfileRow {
    QString name;
    QString scoreText; // the cells as shown
    QString left;
    QString right;
    QString verdict;
    bool drawable = false; // score, M, bounds read and an SD above 0
    double score = 0.0;
    double mean = 0.0;
    double sd = 0.0;
    double lower = 0.0;
    double upper = 0.0;
    int decimals = 0;
    std::optional<int> reliabilityHundredths; // only when the row keeps what it came from
};

// The lines of a classification table, in the table's order.
std::vector<ProfileRow> ProfileRows(const RecordStore& store);

// The common horizontal axis: in the scale's points when every drawable row has the same M and
// SD, otherwise in z units (M 0, SD 1). Without a drawable row the axis is z.
struct ProfileAxis {
    bool inScalePoints = false;
    double mean = 0.0;
    double sd = 1.0;
    int decimals = 0; // of the tick texts: the most any row shows
};
ProfileAxis CommonAxis(const std::vector<ProfileRow>& rows);

// The texts at M - 2 SD .. M + 2 SD, written with the axis' decimals:
//   T scale {50, 10, 0 decimals}  -> "30", "40", "50", "60", "70"
//   z units                       -> "-2", "-1", "0", "1", "2"
// A value beyond the double range has no text.
std::array<std::optional<QString>, 5> AxisTickTexts(const ProfileAxis& axis);
// What the axis counts: "Testwert (M = 50, SD = 10)" or, for rows of different scales,
// "z-Wert: Abstand zum Mittelwert der eigenen Skala in SD".
QString AxisCaption(const ProfileAxis& axis);

// A pair of rows (0-based, first < second) whose difference is significant.
struct ProfilePair {
    int first = 0;
    int second = 0;
    double difference = 0.0; // first minus second: scale points when inScalePoints, else z
    double critical = 0.0;   // the critical difference, in the same units
    bool inScalePoints = false;
};

// The pairs of rows whose standard-score difference exceeds the critical difference for the
// two-sided normal quantile `z` (StandardScoreDifference, CriticalDifference), in the table's
// order. Rows without a kept reliability or without a drawable scale take no part. Two rows
// with the same M and SD are compared in the scale's points.
std::vector<ProfilePair> SignificantPairs(const std::vector<ProfileRow>& rows, double z);

// The list below the picture and on the clipboard, at the error probability `percent`: a
// heading, one sentence per pair, and a note naming the rows that could not be compared:
//   Bedeutsame Unterschiede bei einer Irrtumswahrscheinlichkeit von 5 %:
//   „Wortschatz“ (62) liegt über „Rechnen“ (45): Unterschied 17 Punkte, kritische Differenz
//   12.4 Punkte.
QString PairsText(const std::vector<ProfileRow>& rows, const std::vector<ProfilePair>& pairs,
                  int percent);

// One row in words, as the picture's description gives it:
//   "Wortschatz: Testwert 62, Konfidenzintervall 58 bis 66 (PR 79 bis 95), durchschnittlich -
//    überdurchschnittlich"
QString ProfileRowWords(const ProfileRow& row);
// The name a row goes by: its name, or "Zeile n" (1-based) when it has none.
QString ProfileRowName(const ProfileRow& row, int index);

} // namespace mirelo
