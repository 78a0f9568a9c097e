// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Strengths and weaknesses of a profile: the chosen rows of the profile measured against the
// person's own mean (IpsativeAnalysis), with the table and the sentences the profile window
// shows and copies. A profile may mix tests that should not be weighed against one mean, so
// the user chooses the rows; the others, and the rows that cannot take part, are named with
// their reason.
//
// Worked example: IQ 118, 107, 77 and 68 (M 100, SD 15), reliabilities .96, .95, .94 and .90,
// 5 %: the person's mean is 92.5, the deviations +25.5, +14.5, -15.5 and -24.5 points; with
// Bonferroni the critical deviations are 7.07, 7.55, 8.00 and 9.60 points, so the first two
// are strengths and the last two weaknesses.
#pragma once

#include "calc/ipsative.h"
#include "records/report/profile.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace mirelo
{

// Why a row of the profile takes no part.
enum class IpsativeLeftOut {
    NotChosen,     // the user left it out
    NoReliability, // its reliability is not kept (a row of an older session)
    NoSpread,      // its scale has SD 0
    Unreadable     // its numbers cannot be read
};

// One row that took part. Deviation, critical deviation and the person's mean are in the
// scale's points when every row taking part has the same M and SD, otherwise in z units.
struct IpsativeRow {
    int row = 0;            // 0-based, in the profile's rows
    double deviation = 0.0; // the row's score minus the person's mean
    double critical = 0.0;
    double probability = 1.0;
    double adjustedProbability = 1.0; // under the correction; the verdict compares it with alpha
    bool tested = true; // false after Holm's step-down stopped: no critical deviation applies
    int direction = 0;  // +1 strength, -1 weakness, 0 neither
};

struct IpsativeFindings {
    Correction correction = Correction::None;
    int percent = 5; // the error probability alpha
    bool inScalePoints = false;
    double mean = 0.0;            // of the axis: the scale's M, or 0 in z units
    double sd = 1.0;              // of the axis: the scale's SD, or 1 in z units
    double personMean = 0.0;      // on the axis
    double personMeanInSds = 0.0; // the same in SDs from the axis's M, where a picture draws it
    bool computed = false;        // at least 3 rows took part and their numbers could be used
    int taking = 0;               // how many rows took part
    std::vector<IpsativeRow> rows;
    std::vector<std::pair<int, IpsativeLeftOut>> leftOut; // in the profile's order
};

// Analyses the rows of `rows` whose entry in `chosen` is true (a missing entry counts as
// chosen) at the error probability `percent` with `correction`.
IpsativeFindings AnalyseIpsative(const std::vector<ProfileRow>& rows,
                                 const std::vector<bool>& chosen, int percent,
                                 Correction correction);

// The table below the picture: a header row and one row per row taking part:
//   Name | Testwert | Abweichung vom eigenen Mittelwert (Punkte) | kritische Abweichung | p |
//   Bewertung
// with "relative Stärke", "relative Schwäche" (against the person's own mean) or "–"; in z units
// the header says "(z-Einheiten)". Each row shows the numbers its verdict comes from, so that a
// reader reaches it: the p is the correction's adjusted p (its header "p (korrigiert:
// Bonferroni-Holm)", "p (korrigiert: Bonferroni)"), compared with alpha and printed to agree with
// the verdict (PText); the deviation against the critical deviation likewise (ShowDifference). Rows
// Holm's step-down did not reach have the critical deviation "–": the sentences say where it ended.
struct IpsativeTable {
    QStringList header;
    std::vector<QStringList> cells;
};
IpsativeTable IpsativeTableOf(const std::vector<ProfileRow>& rows,
                              const IpsativeFindings& findings);
// The table as tab-separated lines and as an HTML table.
QString IpsativeTableTsv(const IpsativeTable& table);
QString IpsativeTableHtml(const IpsativeTable& table);

// The sentences: a heading with the person's mean and the correction, one sentence per
// strength or weakness (or one saying there is none), where Holm's step-down ended, and the
// rows left out with their reasons:
//   „Wortschatz“ (118) ist eine relative Stärke: 25.5 Punkte über dem eigenen Mittelwert, kritische
//   Abweichung 7.1 Punkte.
QString IpsativeText(const std::vector<ProfileRow>& rows, const IpsativeFindings& findings,
                     int percent, Correction correction);

// The person's mean as the sentences give it: "92.5" in the scale's points (a decimal more
// than the scores), "z = -0.50" in z units; empty when nothing was computed.
QString IpsativeMeanText(const std::vector<ProfileRow>& rows, const IpsativeFindings& findings);

// What the profile window copies beside its picture when it shows strengths and weaknesses:
// the pairs, the table and the sentences.
//   text: the pairs, a blank line, the table's tab-separated lines (IpsativeTableTsv), a blank
//         line, the sentences;
//   HTML: a page (UTF-8) with a paragraph for the pairs, the table (IpsativeTableHtml) and a
//         paragraph for the sentences, their lines broken by <br>, markup characters escaped.
QString IpsativeCopyText(const QString& pairs, const IpsativeTable& table,
                         const QString& sentences);
QString IpsativeCopyHtml(const QString& pairs, const IpsativeTable& table,
                         const QString& sentences);

} // namespace mirelo
