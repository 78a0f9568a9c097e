// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/scorecomparison.h"

#include "calc/difference.h"
#include "calc/numbers.h"
#include "calc/reportsentences.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace mirelo
{

namespace
{

// Turns two stored classification rows into the texts of a comparison: the difference of their
// scores, the critical difference, a verdict and a full sentence. ComparedRowOf fetches a row with
// its kept calculation, and CompareRows checks the pair, calculates and words the result. The
// checks run in a fixed order, missing source, then missing spread, then number range, because
// each step relies on the one before. A failed check ends the comparison with a problem text and
// the two rows still filled in. The verdict is decided in z units even where the numbers are shown
// in scale points.
const QChar kNbsp(0x00A0);

QString Quoted(const QString& text)
{
    return QStringLiteral("„") + text + QStringLiteral("“");
}

// A row's name as texts give it: quoted, or "Zeile 3" when it has none.
QString NameOf(const ComparedRow& row)
{
    if (row.name.trimmed().isEmpty())
        return QStringLiteral("Zeile %1").arg(row.number);
    return Quoted(row.name);
}

// For the source's doubles, which carry no typed text: 50.0 reads "50", without padded decimals.
QString Number(double value)
{
    return QString::fromStdString(ShortestNumberText(value));
}

QString Percent(int percent)
{
    return QString::number(percent) + kNbsp + QLatin1Char('%');
}

ShownRow Shown(const ComparedRow& row)
{
    // Name, score and scale come from the cells, not from the source, so a row without a kept
    // calculation can still be shown.
    ShownRow shown;
    shown.name =
        row.name.trimmed().isEmpty() ? QStringLiteral("Zeile %1").arg(row.number) : row.name;
    shown.score = row.score;
    shown.scale = QStringLiteral("M = %1, SD = %2").arg(row.mean, row.sd);
    // The divisor is 100.0 because an integer division would turn 90 hundredths into 0 instead of
    // 0.9.
    shown.reliability = row.source ? QString::fromStdString(CoefficientText(FormatFixed(
                                         row.source->reliabilityHundredths / 100.0, 3, 2)))
                                   : QStringLiteral("nicht gespeichert");
    return shown;
}

// "„A“" or "„A“ und „B“" for the rows among `rows` that `has` picks.
template <class Pred> QString NamesWhere(const ComparedRow& a, const ComparedRow& b, Pred has)
{
    // At least one row must satisfy `has`: if neither does, the last return still names `b`. Both
    // callers test this first.
    if (has(a) && has(b))
        return NameOf(a) + QStringLiteral(" und ") + NameOf(b);
    return has(a) ? NameOf(a) : NameOf(b);
}

QString Amount(const std::string& text, bool points)
{
    const QString number = QString::fromStdString(text);
    // The noun follows the printed text, not the value: "1" takes "Punkt", while "1.0" and "0"
    // take "Punkte".
    if (!points)
        return number + QStringLiteral(" z-Einheiten");
    return number +
           (number == QLatin1String("1") ? QStringLiteral(" Punkt") : QStringLiteral(" Punkte"));
}

// Takes the comparison by value and changes only `problem`, so what was filled in before the
// failed check, here `rows`, reaches the caller.
ScoreComparison NotComparable(ScoreComparison comparison, const QString& problem)
{
    comparison.problem = problem;
    return comparison;
}

} // namespace

// `k` is both the store's row number and the number shown for a nameless row, so row 3 without a
// name reads "Zeile 3". The braces fill the members by position: name, score, mean and SD are
// cells 0 to 3.
ComparedRow ComparedRowOf(const RecordStore& store, int k)
{
    const TabRecord& cells = store.Record(k);
    return ComparedRow{k, cells[0], cells[1], cells[2], cells[3], store.Source(k)};
}

ScoreComparison CompareRows(const ComparedRow& first, const ComparedRow& second, int level)
{
    // A level outside the table falls back to the default instead of indexing past the array.
    if (level < 0 || level >= static_cast<int>(std::size(kDifferenceProbabilities)))
        level = kDefaultDifferenceProbability;
    const DifferenceProbability& probability = kDifferenceProbabilities[level];

    ScoreComparison comparison;
    // Filled before the checks, so that every early return below carries both rows.
    comparison.rows = {Shown(first), Shown(second)};

    auto withoutSource = [](const ComparedRow& row) { return !row.source.has_value(); };
    // Must come first: all that follows dereferences both sources.
    if (withoutSource(first) || withoutSource(second)) {
        const bool both = withoutSource(first) && withoutSource(second);
        return NotComparable(
            comparison,
            QStringLiteral("Für %1 ist keine Reliabilität gespeichert: %2 aus der Sicherung "
                           "einer älteren Programmversion. Ohne Reliabilität gibt es keine "
                           "kritische Differenz. Berechnen Sie %3 neu und fügen Sie %4 der "
                           "Tabelle wieder hinzu.")
                .arg(NamesWhere(first, second, withoutSource),
                     both ? QStringLiteral("die Zeilen stammen")
                          : QStringLiteral("die Zeile stammt"),
                     both ? QStringLiteral("die Testwerte") : QStringLiteral("den Testwert"),
                     both ? QStringLiteral("sie") : QStringLiteral("ihn")));
    }
    const ClassificationSource& a = *first.source;
    const ClassificationSource& b = *second.source;

    // Written as a negated "greater than" so that a NaN is caught along with zero and negative
    // values. It reads the source, which the check above has made sure of.
    auto withoutSpread = [](const ComparedRow& row) { return !(row.source->sd > 0.0); };
    if (withoutSpread(first) || withoutSpread(second)) {
        const bool both = withoutSpread(first) && withoutSpread(second);
        return NotComparable(
            comparison,
            QStringLiteral("%1 %2 auf einer Skala mit der Standardabweichung 0. Ohne Streuung "
                           "lassen sich Testwerte nicht als Standardwerte vergleichen.")
                .arg(NamesWhere(first, second, withoutSpread),
                     both ? QStringLiteral("liegen") : QStringLiteral("liegt")));
    }

    const std::optional<double> dz =
        StandardScoreDifference(a.score, a.mean, a.sd, b.score, b.mean, b.sd);
    const std::optional<double> criticalZ = CriticalDifference(
        a.reliabilityHundredths / 100.0, b.reliabilityHundredths / 100.0, probability.z);
    // Exact equality of both mean and SD is wanted: M = 50, SD = 10 against M = 50, SD = 9 is
    // already another scale, and points would not mean the same on both.
    const bool sameScale = a.mean == b.mean && a.sd == b.sd;
    // In points: the scores' own difference, and the critical difference times the SD.
    const long double points = static_cast<long double>(a.score) - b.score;
    // Uses the SD of `a` alone, which is right only on a shared scale; otherwise the product is
    // not read. With SD 10, a critical difference of 1.24 z units becomes 12.4 points.
    const long double criticalPoints = criticalZ ? *criticalZ * static_cast<long double>(a.sd) : 0;
    // The sign is dropped, since the sentence states only a distance. The zero for an empty result
    // never gets printed, because the check below returns first.
    const double shownDifference =
        sameScale ? static_cast<double>(std::fabs(points)) : std::fabs(dz.value_or(0));
    const double shownCritical =
        sameScale ? static_cast<double>(criticalPoints) : criticalZ.value_or(0);
    // The shown values are tested as well as the z values, since the conversion to points can
    // leave the range of a double on its own.
    if (!dz || !criticalZ || !std::isfinite(shownDifference) || !std::isfinite(shownCritical)) {
        return NotComparable(comparison,
                             QStringLiteral("Die Testwerte lassen sich nicht vergleichen: ihr "
                                            "Unterschied übersteigt den Zahlenbereich."));
    }

    // Scores differ by a number with their own decimals; the critical difference, a root,
    // gets one more, so that a difference just below it does not read as equal to it.
    const int decimals = sameScale ? std::max(a.decimals, b.decimals) : 2;
    // Scores kept with 0 and 1 decimals give 1 for the difference and 2 for the critical
    // difference; in z units both have 2.
    const int criticalDecimals = sameScale ? decimals + 1 : 2;
    comparison.difference = Amount(FormatFixed(shownDifference, 9, decimals), sameScale);
    comparison.critical = Amount(FormatFixed(shownCritical, 9, criticalDecimals), sameScale);
    comparison.units =
        sameScale ? QStringLiteral("Beide Testwerte stammen von derselben Skala (M = %1, SD = %2); "
                                   "Angaben in Punkten der Skala.")
                        .arg(Number(a.mean), Number(a.sd))
                  : QStringLiteral("Die Skalen unterscheiden sich; Angaben in z-Einheiten "
                                   "(Standardabweichungen der jeweiligen Skala).");
    // Decided on the unrounded z values, so the number of decimals chosen above has no influence
    // on the verdict.
    comparison.significant = IsSignificantDifference(*dz, *criticalZ);
    const QString judgement =
        comparison.significant ? QStringLiteral("bedeutsam") : QStringLiteral("nicht bedeutsam");
    comparison.verdict =
        judgement +
        QStringLiteral(" (Irrtumswahrscheinlichkeit %1)").arg(Percent(probability.percent));

    // On a shared scale M and SD are left out here because `units` already names them; on
    // different scales each score needs its own.
    auto scoreInSentence = [sameScale](const ComparedRow& row) {
        const ClassificationSource& s = *row.source;
        if (sameScale)
            return QStringLiteral("%1 (%2)").arg(NameOf(row), Number(s.score));
        return QStringLiteral("%1 (%2; M = %3, SD = %4)")
            .arg(NameOf(row), Number(s.score), Number(s.mean), Number(s.sd));
    };
    // One arg call with all texts fills the places in a single pass, so a row name containing "%2"
    // stays as typed. Chained calls would replace it.
    comparison.sentence =
        QStringLiteral("Der Unterschied zwischen %1 und %2 beträgt %3 und ist bei einer "
                       "Irrtumswahrscheinlichkeit von %4 %5 (kritische Differenz %6).")
            .arg(scoreInSentence(first), scoreInSentence(second), comparison.difference,
                 Percent(probability.percent), judgement, comparison.critical);
    return comparison;
}

} // namespace mirelo
