// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/report/scorecomparison.h"

#include "calc/difference.h"
#include "calc/numbers.h"
#include "records/report/reportsentences.h"
#include "records/report/wording.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace mirelo
{

namespace
{

// A row's name as texts give it: quoted, or "Zeile 3" when it has none.
QString NameOf(const ComparedRow& row)
{
    return QuotedRowName(row.name, row.number);
}

// RowName gives the name without quotes here, unlike NameOf, because this text fills a field of
// its own and does not stand inside a sentence.
ShownRow Shown(const ComparedRow& row)
{
    ShownRow shown;
    shown.name = RowName(row.name, row.number);
    shown.score = CellText(row.score);
    shown.scale = ScaleWords(row.mean, row.sd);
    // CompareRows calls this before it has refused rows without a source, so the optional is
    // tested before it is read.
    shown.reliability = row.source ? ReliabilityWords(row.source->reliabilityHundredths)
                                   : QStringLiteral("nicht gespeichert");
    return shown;
}

// "„A“" or "„A“ und „B“" for the rows among `rows` that `has` picks.
template <class Pred> QString NamesWhere(const ComparedRow& a, const ComparedRow& b, Pred has)
{
    // The fallback below names `b` whenever `a` is not picked, without asking `has` again. Call
    // this only when at least one of the two rows is picked.
    if (has(a) && has(b))
        return NameOf(a) + QStringLiteral(" und ") + NameOf(b);
    return has(a) ? NameOf(a) : NameOf(b);
}

// Takes the comparison as filled so far and adds the reason, which is what turns comparable()
// false. CompareRows leaves through here before it sets any judgement or text, so those members
// keep their defaults while both rows stay listed.
ScoreComparison NotComparable(ScoreComparison comparison, const QString& problem)
{
    comparison.reason = problem;
    return comparison;
}

} // namespace

// The cells are taken by position: 0 name, 1 score, 2 mean, 3 SD. A change to the column order of
// the table has to be repeated here. `k` is passed on to the store unchecked.
ComparedRow ComparedRowOf(const RecordStore& store, int k)
{
    const TabRecord& cells = store.Record(k);
    return ComparedRow{k, cells[0], cells[1], cells[2], cells[3], store.Source(k)};
}

ScoreComparison CompareRows(const ComparedRow& first, const ComparedRow& second, int level)
{
    // Must come before the array is indexed: a negative or too large level falls back to the
    // default instead of reading outside kDifferenceProbabilities.
    if (level < 0 || level >= static_cast<int>(std::size(kDifferenceProbabilities)))
        level = kDefaultDifferenceProbability;
    const DifferenceProbability& probability = kDifferenceProbabilities[level];

    ScoreComparison comparison;
    // Filled before any check, so that a comparison refused further down still shows which two
    // rows were meant.
    comparison.rows = {Shown(first), Shown(second)};

    auto withoutSource = [](const ComparedRow& row) { return !row.source.has_value(); };
    // This check has to stay first: `withoutSpread` and the references `a` and `b` below read the
    // source without testing it again.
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

    // Written as "not greater than 0" so that a negative or NaN SD is refused too; a test for
    // equality with 0 would let both through.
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

    // Computed from the numbers kept in the source, not from the texts in the table, which may be
    // rounded. The result keeps its sign; only the display drops it.
    const std::optional<double> dz =
        StandardScoreDifference(a.score, a.mean, a.sd, b.score, b.mean, b.sd);
    // Reliabilities are kept as whole hundredths, so 90 becomes 0.90 here. The result is in z
    // units, like `dz`, and the two can be compared directly.
    const std::optional<double> criticalZ = CriticalDifference(
        a.reliabilityHundredths / 100.0, b.reliabilityHundredths / 100.0, probability.z);
    // An exact comparison of the stored numbers: the slightest deviation in mean or SD moves the
    // whole report to z units.
    const bool sameScale = a.mean == b.mean && a.sd == b.sd;
    // In points: the scores' own difference, and the critical difference times the SD.
    const std::optional<ScalePointsDifference> points =
        sameScale ? DifferenceInScalePoints(a.score, b.score, a.sd, criticalZ.value_or(0))
                  : std::nullopt;
    // `points` is empty by design when the scales differ, so its absence counts as a failure only
    // on a shared scale. The 0 that stood in for a missing critical difference above never gets
    // shown, because a missing `criticalZ` is refused here as well.
    if (!dz || !criticalZ || (sameScale && !points)) {
        return NotComparable(comparison,
                             QStringLiteral("Die Testwerte lassen sich nicht vergleichen: ihr "
                                            "Unterschied übersteigt den Zahlenbereich."));
    }
    const double shownDifference = sameScale ? std::fabs(points->difference) : std::fabs(*dz);
    const double shownCritical = sameScale ? points->critical : *criticalZ;

    // Decided on the unrounded z values. The printed numbers are fitted to this verdict
    // afterwards, never the other way round.
    comparison.significant = IsSignificantDifference(*dz, *criticalZ);
    // Never fewer decimals than the scores and the bounds show.
    const int fewest = std::max(
        {DecimalsOfText(first.score), DecimalsOfText(second.score), a.decimals, b.decimals});
    // The finished verdict goes in along with the numbers, so that decimals can be added until the
    // printed pair bears it out. `fewest` takes effect only on a shared scale.
    const DifferenceWords words =
        DescribeDifference(shownDifference, shownCritical, comparison.significant, sameScale,
                           first.mean, first.sd, fewest);
    comparison.difference = words.difference;
    comparison.critical = words.critical;
    comparison.units = words.unitsNote;
    const QString judgement = Judgement(comparison.significant);
    comparison.verdict =
        judgement + QStringLiteral(" (%1)").arg(ErrorProbabilityNote(probability.percent));
    // All six texts go into one arg() call, which fills the places in a single pass. With chained
    // calls, a row name containing "%2" would be taken for a place to fill.
    comparison.sentence =
        QStringLiteral("Der Unterschied zwischen %1 und %2 beträgt %3 und ist bei einer "
                       "Irrtumswahrscheinlichkeit von %4 %5 (kritische Differenz %6).")
            .arg(ScoreInSentence(NameOf(first), first.score, first.mean, first.sd, sameScale),
                 ScoreInSentence(NameOf(second), second.score, second.mean, second.sd, sameScale),
                 comparison.difference, PercentText(probability.percent), judgement,
                 comparison.critical);
    return comparison;
}

} // namespace mirelo
