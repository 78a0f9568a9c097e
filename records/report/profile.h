// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The profile of the classification table: every row as one line against a common axis, and
// the pairs of rows whose scores differ reliably. What is drawn and said comes from here; the
// window only paints it.
#pragma once

#include "calc/correction.h"
#include "records/recordstore.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace mirelo
{

// One line of the profile: a classification row as its cells show it, with the numbers it is
// drawn from. Score, M and SD come from what the row was computed from when it keeps that,
// otherwise from its cells; the bounds always from the cells, as shown.
// Why a row has no bar and takes no part in a comparison.
enum class ProfileGap {
    None,
    NoSpread,  // its scale has SD 0
    Unreadable // its numbers (score, M, SD or a bound) cannot be read
};

struct ProfileRow {
    QString name;
    QString scoreText; // the cells as shown, each made one line
    QString meanText;
    QString sdText;
    QString left;
    QString right;
    QString verdict;
    ProfileGap gap = ProfileGap::Unreadable;
    bool drawable = false; // score, M, bounds read and an SD above 0 (no gap)
    double score = 0.0;
    double mean = 0.0;
    double sd = 0.0;
    double lower = 0.0;
    double upper = 0.0;
    int decimals = 0;
    std::optional<int> reliabilityHundredths; // only when the row keeps what it came from

    bool operator==(const ProfileRow&) const = default;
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

// The texts at M - 2 SD .. M + 2 SD, written as the main window's picture writes its axis
// (ScaleValueText: the scale's own decimals, those of M and SD), whatever decimals the rows'
// bounds have:
//   T scale {50, 10}  -> "30", "40", "50", "60", "70"
//   z units           -> "-2", "-1", "0", "1", "2"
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

// What comparing every two rows found: the significant pairs, in the table's order, and the
// pairs that could not be evaluated because their numbers leave the double range.
struct PairFindings {
    std::vector<ProfilePair> significant;
    std::vector<std::pair<int, int>> beyondRange;
    Correction correction = Correction::None;
    int compared = 0; // the pairs tested together
};

// Compares every two rows whose standard-score difference can be tested, all together at the
// error probability `percent` % (its two-sided quantile `z`) shared by `correction`
// (TestPairwise): without one each pair against the critical difference for `z`, with
// Bonferroni or Bonferroni-Holm against the critical difference at its own level. Rows without
// a kept reliability or without a drawable scale take no part. Two rows with the same M and SD
// are compared in the scale's points.
PairFindings ComparePairs(const std::vector<ProfileRow>& rows, int percent, double z,
                          Correction correction);

// Up to this many significant pairs are listed in the table's order; beyond it the list leads
// with the pairs of neighbouring rows and gives the others after them.
inline constexpr int kPairsListedPlainly = 10;

// The list below the picture and on the clipboard, at the error probability `percent`: a
// heading that names the correction and the number of pairs compared, one sentence per pair
// (in the words of the comparison window), and a note naming each row and pair that could not
// be compared, with its reason:
//   Bedeutsame Unterschiede bei einer Irrtumswahrscheinlichkeit von 5 % (Korrektur:
//   Bonferroni-Holm; 3 Vergleiche):
//   „Wortschatz“ (62) liegt über „Rechnen“ (45): Unterschied 17 Punkte, kritische Differenz
//   9 Punkte.
QString PairsText(const std::vector<ProfileRow>& rows, const PairFindings& findings, int percent);

// One row in words, as the picture's description gives it:
//   "Wortschatz: Testwert 62, Konfidenzintervall 58 bis 66 (PR 79 bis 95), durchschnittlich -
//    überdurchschnittlich"
QString ProfileRowWords(const ProfileRow& row);
// The name a row goes by, made one line: its name, or "Zeile n" (1-based) when it has none.
QString ProfileRowName(const ProfileRow& row, int index);
// Why a row has no bar, as the picture says it: "kein Balken: SD 0", "kein Balken: Zahlen
// nicht lesbar"; empty for a row with a bar.
QString NoBarRemark(const ProfileRow& row);

} // namespace mirelo
