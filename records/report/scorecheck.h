// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checking one row of the classification table: where does the true score lie, and does it lie
// meaningfully below (or above) a cut-off? Two ways of seeing it side by side: the equivalence
// hypothesis puts the interval around the score itself with the standard error of measurement
// SD * sqrt(1 - r), as the classification does; the regression hypothesis puts it around the
// estimated true score M + r * (x - M) with the standard error of estimation
// SD * sqrt(r * (1 - r)), which pulls extreme scores towards the mean. Everything the window
// shows is worked out here, as texts; the window only puts them into its controls.
#pragma once

#include "calc/classification.h"
#include "calc/difference.h"
#include "calc/truescore.h"
#include "records/recordstore.h"
#include "records/report/scorecomparison.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class QMimeData;

namespace mirelo
{

// The error probabilities of the check. Both hypotheses use the same two-sided quantile for a
// level: at 10 % and 5 % the classification's own (so that at a row's own level the equivalence
// interval repeats the row's bounds digit for digit), at 1 % the 0.995 quantile. The test
// against a cut-off is one-sided: only one bound matters.
struct CheckLevel {
    const char* text; // the entry of the selection list
    int percent;
    double z;         // two-sided, for the intervals
    double zOneSided; // for the bound against the cut-off
};

inline constexpr CheckLevel kCheckLevels[] = {
    {"10%", 10, kZKl10Percent, kZOneSided10Percent},
    {"5%", 5, kZKl5Percent, kZOneSided5Percent},
    {"1%", 1, kZTwoSided1Percent, kZOneSided1Percent},
};

// The level a row was classified at (its own error probability); "10%" for a row that keeps
// none.
int DefaultCheckLevel(const ComparedRow& row);

// Which quantiles a level uses, for a tooltip:
//   LevelNote(1) == "5 %: Intervalle mit z = 1.96 (zweiseitig, wie die Klassifikation),
//                    Trennwert mit z = 1.645 (einseitig)"
QString LevelNote(int level);

// Whether the true score is tested against the cut-off from below or from above: the number
// core's CutoffDirection (calc/truescore.h), Below "unter", Above "über".

enum class Hypothesis { Equivalence, Regression };

// One column of the window.
struct HypothesisColumn {
    QString title;         // "Äquivalenzhypothese", "Regressionshypothese"
    QString centre;        // the score as the table shows it, or the estimated true score
    QString standardError; // four decimals: "3.2692"
    QString interval;      // "134 bis 144", the bounds rounded like the row's
    QString left;          // the interval's bounds alone: "134", "144"
    QString right;
    QString ranks;       // "PR 99 bis >99"; empty when the scale has no spread
    QString bound;       // the one-sided bound, rounded likewise; empty without a cut-off
    QString verdict;     // "liegt bedeutsam unter 70" / "nicht bedeutsam unter 70"
    QString probability; // "84.0 %": the probability that the true score lies beyond the
                         // cut-off in the direction tested
    bool significant = false;
    // The numbers behind the texts.
    double centreValue = 0.0;
    double standardErrorValue = 0.0;
    double lower = 0.0;
    double upper = 0.0;
    double probabilityValue = 0.0;
};

// What the check shows. When the row cannot be checked, `problem` says why in German and the
// texts below it are empty; when the cut-off is not a number, `cutoffProblem` says so and the
// columns have no bound, verdict or probability.
struct ScoreCheck {
    ShownRow row;
    QString decimals; // the decimals of the row's bounds, "0"
    QString reason;
    QString levelNote;                       // LevelNote of the level used
    std::array<HypothesisColumn, 2> columns; // Equivalence, Regression
    QString cutoffProblem;
    QString sentence; // the report sentence for the chosen hypothesis, one line
    // What the probability is of: "Wahrscheinlichkeit, dass der wahre Wert unter 70 liegt",
    // "Wahrscheinlichkeit" while no cut-off is given; and the same short, for a caption:
    // "Wahrer Wert unter 70", empty while no cut-off is given.
    QString probabilityOf = QStringLiteral("Wahrscheinlichkeit");
    QString probabilityShort;
    QString note; // that the regression hypothesis pulls extreme scores towards the mean

    bool checkable() const { return reason.isEmpty(); }
    const HypothesisColumn& column(Hypothesis h) const
    {
        return columns[h == Hypothesis::Equivalence ? 0 : 1];
    }
};

// Checks `row` at kCheckLevels[level] (any other number counts as the row's own level) against
// the cut-off text `cutoff` (decimal, "." as the point; blank for none) in `direction`, and
// writes the sentence for `sentenceFor`.
//
// Intervals: centre -/+ z * SE, each bound stored as a double, rounded to the row's decimals
// with RoundToDigit and written with FormatFixed (9 significant digits), as Classify does; the
// equivalence interval is Classify's own. The one-sided bound is centre + z1 * SE for "unter"
// and centre - z1 * SE for "über". "unter" is significant when that bound, unrounded, lies below
// the cut-off; "über" when it lies above it (TestAgainstCutoff: a bound on the cut-off is not
// beyond it). The bound is printed rounded likewise, with the row's decimals and as many more
// as it takes for a reader who sets it against the cut-off as typed to reach the verdict (a
// bound that reads the same as the cut-off reads as not beyond it). The probability is
// Phi((c - centre) / SE) for "unter" and Phi((centre - c) / SE) for "über"; with a standard
// error of 0 (reliability 1 for both, 0 for the regression) the true score is the centre:
// 100 % when it lies beyond the cut-off, else 0 %. It is printed with one decimal and as many
// more as it takes to stand on the verdict's side of the confidence 100 % - level
// (ProbabilityPercentText). The numbers come from the number core (RoundedTrueScoreInterval,
// TestAgainstCutoff and ProbabilityBeyondCutoff of calc/truescore.h); the texts are made here.
// The cut-off is a decimal with a point; a text with an exponent ("1e2") is refused as no
// number, as any other text is.
//   IQ 140 (M 100, SD 15, r .97, 0 decimals), 5 %: regression centre 138.8, SE 2.5588,
//       interval "134 bis 144"; equivalence "135 bis 145".
//   IQ 65, r .95, 5 %, cut-off 70 "unter": regression centre 66.75, SE 3.2692, probability
//       Phi(0.9941) = 0.8399 -> "84.0 %", upper one-sided bound 66.75 + 1.645 * 3.269 = 72.13
//       -> "72": "nicht bedeutsam unter 70".
//   T 36 (M 50, SD 10, r .91, 0 decimals), 10 %, cut-off 40 "unter", equivalence: bound
//       36 + 1.2816 * 3 = 39.845 -> "39.8" ("40" would read as on the cut-off), "liegt
//       bedeutsam unter 40", probability Phi(1.3333) = 0.9088 -> "90.9 %".
//   IQ 64.93 (M 100, SD 15, r .95, 0 decimals), 5 %, cut-off 70.43 "unter", equivalence:
//       bound 70.447 -> "70.45", "nicht bedeutsam unter 70.43", probability 0.9495 -> "94.9 %".
//   IQ 130, r .88, 2 decimals, 5 %: regression centre 126.4, SE 4.8744, "116.85 bis 135.95".
// Not checkable (the problem names the row): a row without a source (restored from a journal of
// an older version: no reliability is known), a row on a scale with SD 0, numbers beyond the
// double range.
ScoreCheck CheckScore(const ComparedRow& row, int level, const QString& cutoff,
                      CutoffDirection direction, Hypothesis sentenceFor);

// The two columns as a small table for the report: the header and one row per hypothesis
// (hypothesis, centre, standard error, interval, percentile ranks, one-sided bound, verdict,
// probability). The header names the centre "Mittelpunkt", as the window does, and says what
// the probability is of (ScoreCheck::probabilityOf).
QStringList ScoreCheckHeaders(const ScoreCheck& check);
std::vector<TabRecord> ScoreCheckRows(const ScoreCheck& check);

// What "Kopieren" puts on the clipboard: the sentence, then the table, as "text/html" (a
// paragraph before the table of TableHtml) and as text (the sentence, a blank line, the
// tab-separated lines of TablePlainText). Nothing for a row that cannot be checked.
std::unique_ptr<QMimeData> ScoreCheckMimeData(const ScoreCheck& check);

} // namespace mirelo
