// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/report/profile.h"

#include "calc/difference.h"
#include "calc/numbers.h"
#include "calc/percentile.h"
#include "records/report/reportsentences.h"
#include "records/report/wording.h"
#include "records/textrule.h"

#include <algorithm>

namespace mirelo
{

namespace
{

// Cells of a classification row.
enum Column { kName = 0, kScore = 1, kMean = 2, kSd = 3, kLeft = 4, kRight = 5, kVerdict = 7 };

// An empty result means the text could not be read as a number; ProfileRows turns that into a gap.
std::optional<double> ReadNumber(const QString& text)
{
    return ReadDecimal(text.toStdString());
}

// ComparePairs picks its rows with this test and PairsText counts them with it, so both mean the
// same rows.
bool Comparable(const ProfileRow& row)
{
    return row.drawable && row.reliabilityHundredths.has_value();
}

QString NameList(const QStringList& names)
{
    return names.join(QStringLiteral(", "));
}

} // namespace

// Gives one row per record in store order, including those that cannot be drawn, so that index i
// is always record i + 1. Pairs, row names and messages rely on that numbering, so unusable rows
// are marked with a gap rather than dropped.
std::vector<ProfileRow> ProfileRows(const RecordStore& store)
{
    std::vector<ProfileRow> rows;
    rows.reserve(static_cast<size_t>(store.RecordCount()));
    for (int k = 1; k <= store.RecordCount(); ++k) {
        const TabRecord& cells = store.Record(k);
        const std::optional<ClassificationSource>& source = store.Source(k);
        ProfileRow row;
        row.name = CellText(cells[kName]);
        row.scoreText = CellText(cells[kScore]);
        row.meanText = CellText(cells[kMean]);
        row.sdText = CellText(cells[kSd]);
        row.left = CellText(cells[kLeft]);
        row.right = CellText(cells[kRight]);
        row.verdict = CellText(cells[kVerdict]);
        std::optional<double> score = ReadNumber(cells[kScore]);
        std::optional<double> mean = ReadNumber(cells[kMean]);
        std::optional<double> sd = ReadNumber(cells[kSd]);
        // Stands in for records without a source: the decimals are then taken from the text of the
        // interval's left limit.
        row.decimals = DecimalsOfText(cells[kLeft]);
        // What the record was computed from takes precedence over the cells, which hold display
        // text cut to 45 characters. Without a source the row gets no reliability here: it can
        // still be drawn, but Comparable keeps it out of the comparisons.
        if (source) {
            score = source->score;
            mean = source->mean;
            sd = source->sd;
            row.decimals = source->decimals;
            row.reliabilityHundredths = source->reliabilityHundredths;
        }
        // The limits are read from the cells even when there is a source, so an unreadable limit
        // still leaves the row without a bar.
        const std::optional<double> lower = ReadNumber(cells[kLeft]);
        const std::optional<double> upper = ReadNumber(cells[kRight]);
        // The first matching case wins. An SD of 0 is tested before the limits, so such a row is
        // reported as having no spread even if its limits cannot be read. Writing the test as !(sd
        // > 0) also catches a negative SD and NaN.
        if (!score || !mean || !sd)
            row.gap = ProfileGap::Unreadable;
        else if (!(*sd > 0.0))
            row.gap = ProfileGap::NoSpread;
        else if (!lower || !upper)
            row.gap = ProfileGap::Unreadable;
        else
            row.gap = ProfileGap::None;
        row.drawable = row.gap == ProfileGap::None;
        // The numbers are set only for drawable rows; code that reads them has to check `drawable`
        // first.
        if (row.drawable) {
            row.score = *score;
            row.mean = *mean;
            row.sd = *sd;
            row.lower = *lower;
            row.upper = *upper;
        }
        rows.push_back(row);
    }
    return rows;
}

// Finds out whether all drawable rows share one scale, comparing M and SD exactly. Rows with
// 100/15 and 100/15 give an axis in scale points; one more row with 50/10 makes it the default
// axis. Rows that cannot be drawn are skipped, since their numbers were never set.
ProfileAxis CommonAxis(const std::vector<ProfileRow>& rows)
{
    ProfileAxis axis;
    const ProfileRow* first = nullptr;
    for (const ProfileRow& row : rows) {
        if (!row.drawable)
            continue;
        if (first == nullptr) {
            first = &row;
        } else if (row.mean != first->mean || row.sd != first->sd) {
            // A fresh axis also drops the decimals gathered from the rows before this one.
            return ProfileAxis{};
        }
        axis.decimals = std::max(axis.decimals, row.decimals);
    }
    if (first == nullptr)
        return ProfileAxis{};
    axis.inScalePoints = true;
    axis.mean = first->mean;
    axis.sd = first->sd;
    return axis;
}

// The tick for k SDs from the mean is entry k + 2, so -2 is entry 0 and 2 is entry 4. An entry
// stays empty when its value has no text, which keeps the other ticks in their places.
std::array<std::optional<QString>, 5> AxisTickTexts(const ProfileAxis& axis)
{
    std::array<std::optional<QString>, 5> texts;
    for (int k = -2; k <= 2; ++k) {
        const std::string text = axis.inScalePoints ? ScaleValueText(axis.mean, axis.sd, k)
                                                    : ScaleValueText(0.0, 1.0, k);
        if (!text.empty())
            texts[k + 2] = QString::fromStdString(text);
    }
    return texts;
}

QString AxisCaption(const ProfileAxis& axis)
{
    // Reads the same flag as AxisTickTexts, so that caption and ticks speak of the same unit.
    if (!axis.inScalePoints)
        return QStringLiteral("z-Wert: Abstand zum Mittelwert der eigenen Skala in SD");
    return QStringLiteral("Testwert (M = %1, SD = %2)")
        .arg(ShownScaleNumber(axis.mean), ShownScaleNumber(axis.sd));
}

// Works in two passes: it first collects every pair of comparable rows, then tests them all
// together, because the correction has to know all the comparisons. A full store of 100 records
// gives up to 100 * 99 / 2 = 4950 pairs.
PairFindings ComparePairs(const std::vector<ProfileRow>& rows, int percent, double z,
                          Correction correction)
{
    PairFindings findings;
    findings.correction = correction;
    const int count = static_cast<int>(rows.size());
    // `compared` and `differences` grow in step: entry k of both is the same pair, and the test
    // results are read by the same k.
    std::vector<ProfilePair> compared;
    std::vector<PairwiseDifference> differences;
    for (int i = 0; i < count; ++i) {
        const ProfileRow& a = rows[i];
        if (!Comparable(a))
            continue;
        for (int j = i + 1; j < count; ++j) {
            const ProfileRow& b = rows[j];
            if (!Comparable(b))
                continue;
            const std::optional<double> difference =
                StandardScoreDifference(a.score, a.mean, a.sd, b.score, b.mean, b.sd);
            const bool sameScale = a.mean == b.mean && a.sd == b.sd;
            // Pairs whose difference cannot be expressed are set aside before the test, so they do
            // not count towards the correction. The critical value is not known yet, so 0.0 is
            // passed just to probe whether the scores can be converted.
            if (!difference ||
                (sameScale && !DifferenceInScalePoints(a.score, b.score, a.sd, 0.0))) {
                findings.beyondRange.emplace_back(i, j);
                continue;
            }
            // The difference is in standard units for now and the critical value is a placeholder;
            // both are completed in the second loop for significant pairs.
            compared.push_back({i, j, *difference, 0.0, sameScale});
            differences.push_back(
                {*difference, *a.reliabilityHundredths / 100.0, *b.reliabilityHundredths / 100.0});
        }
    }
    findings.compared = static_cast<int>(compared.size());
    const std::optional<std::vector<PairwiseTest>> tests =
        TestPairwise(differences, percent / 100.0, z, correction);
    // `compared` and `beyondRange` are already set. No sorting is needed on this path, since the
    // loops above add their pairs in rising order.
    if (!tests)
        return findings;
    for (std::size_t k = 0; k < compared.size(); ++k) {
        ProfilePair pair = compared[k];
        const PairwiseTest& test = (*tests)[k];
        if (!test.significant)
            continue;
        pair.critical = test.critical;
        // Pairs on one scale switch to scale points, recomputed from the scores themselves; pairs
        // on different scales stay in standard units.
        if (pair.inScalePoints) {
            const ProfileRow& a = rows[static_cast<size_t>(pair.first)];
            const ProfileRow& b = rows[static_cast<size_t>(pair.second)];
            const std::optional<ScalePointsDifference> points =
                DifferenceInScalePoints(a.score, b.score, a.sd, test.critical);
            // The earlier probe used a critical value of 0.0, so the conversion can still fail
            // with the real one. The pair is then listed as out of range but remains counted in
            // `compared`.
            if (!points) {
                findings.beyondRange.emplace_back(pair.first, pair.second);
                continue;
            }
            pair.difference = points->difference;
            pair.critical = points->critical;
        }
        findings.significant.push_back(pair);
    }
    // The second loop may have added pairs behind those of the first: (0, 3) can follow (1, 2).
    // Sorting by first and then second row restores the profile's order for the text.
    std::sort(findings.beyondRange.begin(), findings.beyondRange.end());
    return findings;
}

// `index` is 0-based, while row names count from 1 like the store's records.
QString ProfileRowName(const ProfileRow& row, int index)
{
    return RowName(row.name, index + 1);
}

QString NoBarRemark(const ProfileRow& row)
{
    switch (row.gap) {
    case ProfileGap::None:
        return {};
    case ProfileGap::NoSpread:
        return QStringLiteral("kein Balken: SD 0");
    case ProfileGap::Unreadable:
        // Leaves the switch for the text below, which also serves any value without a case of its
        // own.
        break;
    }
    return QStringLiteral("kein Balken: Zahlen nicht lesbar");
}

namespace
{

// "„Wortschatz“ (62) liegt über „Rechnen“ (45): Unterschied 17 Punkte, kritische Differenz
// 9 Punkte."
QString PairSentence(const std::vector<ProfileRow>& rows, const ProfilePair& pair)
{
    const ProfileRow& a = rows[static_cast<size_t>(pair.first)];
    const ProfileRow& b = rows[static_cast<size_t>(pair.second)];
    // Unlike a deviation from a mean, the difference of two scores needs no extra decimal: 62.5
    // and 45 differ by 17.5.
    const int fewest = std::max(
        {DecimalsOfText(a.scoreText), DecimalsOfText(b.scoreText), a.decimals, b.decimals});
    // The fixed true holds because PairsText passes only significant pairs. The M and SD texts of
    // the first row stand for both rows when the pair is in scale points.
    const DifferenceWords words = DescribeDifference(
        pair.difference, pair.critical, true, pair.inScalePoints, a.meanText, a.sdText, fewest);
    // A positive difference means the first row, the one higher up in the profile, has the higher
    // standing: 62 against 45 reads "über", 45 against 62 "unter".
    const QString direction =
        pair.difference > 0 ? QStringLiteral("über") : QStringLiteral("unter");
    const auto score = [&](const ProfileRow& row, int index) {
        return ScoreInSentence(QuotedRowName(row.name, index + 1), row.scoreText, row.meanText,
                               row.sdText, pair.inScalePoints);
    };
    return QStringLiteral("%1 liegt %2 %3: Unterschied %4, kritische Differenz %5.")
        .arg(score(a, pair.first), direction, score(b, pair.second), words.difference,
             words.critical);
}

} // namespace

// Opens with the outcome of the comparisons and then, whatever it was, names the rows and pairs
// that were not compared. `rows` and `percent` must be those given to ComparePairs, because the
// findings hold only row indices.
QString PairsText(const std::vector<ProfileRow>& rows, const PairFindings& findings, int percent)
{
    QStringList lines;
    const QString comparisons = findings.compared == 1
                                    ? QStringLiteral("1 Vergleich")
                                    : QStringLiteral("%1 Vergleiche").arg(findings.compared);
    const QString probability =
        QStringLiteral("einer Irrtumswahrscheinlichkeit von %1 (Korrektur: %2; %3)")
            .arg(PercentText(percent), CorrectionName(findings.correction), comparisons);
    // Counted from the rows, since `findings.compared` can be 0 although two rows are comparable:
    // that happens when their only pair is out of range, and asking for a second row would then be
    // wrong.
    const int comparable = static_cast<int>(std::count_if(rows.cbegin(), rows.cend(), &Comparable));
    const std::vector<ProfilePair>& pairs = findings.significant;
    if (comparable < 2) {
        lines << QStringLiteral("Für einen Vergleich braucht es mindestens zwei Zeilen mit "
                                "bekannter Reliabilität.");
    } else if (pairs.empty() && findings.beyondRange.empty()) {
        lines << QStringLiteral("Kein Unterschied ist bei %1 bedeutsam.").arg(probability);
    } else if (pairs.empty()) {
        // Some pairs were out of range, so the sentence speaks only of the differences that were
        // compared.
        lines << QStringLiteral("Kein verglichener Unterschied ist bei %1 bedeutsam.")
                     .arg(probability);
    } else if (static_cast<int>(pairs.size()) <= kPairsListedPlainly) {
        lines << QStringLiteral("Bedeutsame Unterschiede bei %1:").arg(probability);
        for (const ProfilePair& pair : pairs)
            lines << PairSentence(rows, pair);
    } else {
        // A long list leads with the neighbours, the pairs a report reads first.
        const auto neighbours = [](const ProfilePair& pair) {
            // Neighbours are adjacent in the full profile: rows 0 and 2 are none, even if row 1
            // could not be compared. The first index is always the smaller one, so one direction
            // is enough.
            return pair.second == pair.first + 1;
        };
        const auto neighbourCount = std::count_if(pairs.cbegin(), pairs.cend(), neighbours);
        // The count goes in first because a second arg() call scans the text already filled in,
        // and a number cannot contain a place marker.
        lines << QStringLiteral("%1 bedeutsame Unterschiede bei %2.")
                     .arg(pairs.size())
                     .arg(probability);
        lines << (neighbourCount == 0 ? QStringLiteral("Zwischen benachbarten Zeilen: keiner.")
                                      : QStringLiteral("Zwischen benachbarten Zeilen:"));
        for (const ProfilePair& pair : pairs) {
            if (neighbours(pair))
                lines << PairSentence(rows, pair);
        }
        lines << QStringLiteral("Alle weiteren Paare:");
        for (const ProfilePair& pair : pairs) {
            if (!neighbours(pair))
                lines << PairSentence(rows, pair);
        }
    }
    QStringList withoutReliability;
    QStringList withoutScale;
    QStringList unreadable;
    // Each row lands in one list at most, with the gap tested first: a row with SD 0 and no
    // reliability is named only for its scale.
    for (size_t i = 0; i < rows.size(); ++i) {
        const ProfileRow& row = rows[i];
        const QString name = QuotedRowName(row.name, static_cast<int>(i) + 1);
        if (row.gap == ProfileGap::Unreadable)
            unreadable << name;
        else if (row.gap == ProfileGap::NoSpread)
            withoutScale << name;
        else if (!row.reliabilityHundredths)
            withoutReliability << name;
    }
    if (!withoutReliability.isEmpty()) {
        lines << QStringLiteral("Nicht verglichen, weil ihre Reliabilität nicht gespeichert ist "
                                "(Zeilen einer älteren Sitzung): %1.")
                     .arg(NameList(withoutReliability));
    }
    if (!withoutScale.isEmpty()) {
        lines << QStringLiteral("Nicht verglichen und ohne Balken, weil die Skala keine Streuung "
                                "hat (SD 0): %1.")
                     .arg(NameList(withoutScale));
    }
    if (!unreadable.isEmpty()) {
        lines << QStringLiteral("Nicht verglichen und ohne Balken, weil ihre Zahlen nicht "
                                "lesbar sind: %1.")
                     .arg(NameList(unreadable));
    }
    // Covers pairs set aside before the test as well as those whose conversion failed after it.
    if (!findings.beyondRange.empty()) {
        QStringList named;
        for (const auto& [first, second] : findings.beyondRange) {
            named << QStringLiteral("%1 und %2")
                         .arg(QuotedRowName(rows[static_cast<size_t>(first)].name, first + 1),
                              QuotedRowName(rows[static_cast<size_t>(second)].name, second + 1));
        }
        lines << QStringLiteral("Nicht verglichen, weil ihr Unterschied den Zahlenbereich "
                                "übersteigt: %1.")
                     .arg(named.join(QStringLiteral("; ")));
    }
    // There is no line break at the end.
    return lines.join(QLatin1Char('\n'));
}

QString ProfileRowWords(const ProfileRow& row)
{
    QString words = SingleLineText(row.name);
    // Trimming serves only the test for a blank name; a name with other characters keeps its
    // spaces.
    if (words.trimmed().isEmpty())
        words = QStringLiteral("Ohne Bezeichnung");
    // Uses the cell texts rather than the numbers, so it also works for rows that cannot be drawn.
    words += QStringLiteral(": Testwert %1, Konfidenzintervall %2 bis %3")
                 .arg(row.scoreText, row.left, row.right);
    // The ranks need limits, mean and SD as numbers, which only drawable rows have; without rank
    // words the brackets are left out too.
    if (row.drawable) {
        if (const QString ranks = PercentileRankWords(row.lower, row.upper, row.mean, row.sd);
            !ranks.isEmpty()) {
            // arg() is applied to the new piece, not to `words`, so a "%1" in the row's name is
            // left alone.
            words += QStringLiteral(" (%1)").arg(ranks);
        }
    }
    return words + QStringLiteral(", ") + row.verdict;
}

} // namespace mirelo
