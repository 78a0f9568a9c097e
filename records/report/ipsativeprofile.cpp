// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/report/ipsativeprofile.h"

#include "records/report/wording.h"

#include <algorithm>
#include <cmath>

namespace mirelo
{

namespace
{

// The bounds test comes first, so the vector is never indexed past its end. With three rows and
// `chosen` = {true, false}, rows 0 and 2 are in and row 1 is out; an empty vector lets every row
// in.
bool Chosen(const std::vector<bool>& chosen, size_t index)
{
    return index >= chosen.size() || chosen[index];
}

// At least one decimal more than the scores show: the person's mean lies between them.
int FewestDecimals(const std::vector<ProfileRow>& rows, const IpsativeFindings& findings)
{
    // The decimals of the scores do not carry over to z units, so a fixed count is used there.
    if (!findings.inScalePoints)
        return 2;
    // Starting at 0 gives 1 when no row took part. If the largest count among the rows is 1, the
    // answer is 2.
    int decimals = 0;
    for (const IpsativeRow& row : findings.rows) {
        // `row.row` is an index into the whole profile, so `rows` must be the same vector the
        // findings were made from.
        const ProfileRow& profileRow = rows[static_cast<size_t>(row.row)];
        decimals = std::max({decimals, DecimalsOfText(profileRow.scoreText), profileRow.decimals});
    }
    return decimals + 1;
}

DifferenceUnits Units(const IpsativeFindings& findings)
{
    return findings.inScalePoints ? DifferenceUnits::ScalePoints : DifferenceUnits::ZUnits;
}

// Formats the magnitude first and puts the sign in front, so the sign can depend on what is shown:
// -15.5 becomes "-15.5" and 25.5 becomes "+25.5".
QString SignedNumber(double value, int decimals)
{
    const QString number = ShownNumber(std::fabs(value), decimals);
    if (number.toDouble() == 0.0)
        return number;
    return (value < 0 ? QStringLiteral("-") : QStringLiteral("+")) + number;
}

// The same words fill the table's last column and complete the sentence "… ist eine …" in
// IpsativeText, so a new wording has to fit both. The dash reaches only the table, because
// IpsativeText skips rows with direction 0.
QString Verdict(int direction)
{
    if (direction > 0)
        return QStringLiteral("relative Stärke");
    if (direction < 0)
        return QStringLiteral("relative Schwäche");
    return QStringLiteral("–");
}

// Where Holm's step-down ended: the last row it tested, which was not significant; empty when
// it reached every row.
QString StepDownEnd(const std::vector<ProfileRow>& rows, const IpsativeFindings& findings)
{
    if (findings.correction != Correction::Holm)
        return {};
    const IpsativeRow* last = nullptr;
    bool untested = false;
    // The rows are in profile order, not in the order of their p, so the row where testing stopped
    // can be anywhere and the loop has to see them all.
    for (const IpsativeRow& result : findings.rows) {
        if (!result.tested)
            untested = true;
        else if (result.direction == 0)
            last = &result;
    }
    // Both conditions are needed. If four rows take part and only the last one tested fails, no
    // row is left untested and there is nothing to report; if the second one fails, two rows stay
    // untested and the sentence names that second row.
    if (!untested || last == nullptr)
        return {};
    return QStringLiteral("Die schrittweise Prüfung nach Bonferroni-Holm endete bei %1; die "
                          "Zeilen mit größerem p wurden nicht mehr geprüft (kritische "
                          "Abweichung „–“).")
        .arg(QuotedRowName(rows[static_cast<size_t>(last->row)].name, last->row + 1));
}

} // namespace

// Sorts the rows into those taking part and those left out, finds the axis the participants share,
// has them analysed together and maps the results back to profile rows. The findings are usable
// even when `computed` stays false: they still carry the axis, the count and the reasons for
// IpsativeText.
IpsativeFindings AnalyseIpsative(const std::vector<ProfileRow>& rows,
                                 const std::vector<bool>& chosen, int percent,
                                 Correction correction)
{
    IpsativeFindings findings;
    std::vector<ProfileRow> taking;
    // Filled in step with `taking`: indices[i] is the profile index of taking[i]. With rows 0 to 3
    // and row 1 deselected it holds 0, 2, 3, so the analysis's row 1 is profile row 2.
    std::vector<int> indices;
    for (size_t i = 0; i < rows.size(); ++i) {
        const ProfileRow& row = rows[i];
        const int index = static_cast<int>(i);
        // The order of these tests decides which single reason a row gets. The user's choice goes
        // first: a deselected row whose scale has SD 0 is named only as deselected.
        if (!Chosen(chosen, i))
            findings.leftOut.emplace_back(index, IpsativeLeftOut::NotChosen);
        else if (row.gap == ProfileGap::Unreadable)
            findings.leftOut.emplace_back(index, IpsativeLeftOut::Unreadable);
        else if (row.gap == ProfileGap::NoSpread)
            findings.leftOut.emplace_back(index, IpsativeLeftOut::NoSpread);
        else if (!row.drawable || !row.reliabilityHundredths)
            findings.leftOut.emplace_back(index, IpsativeLeftOut::NoReliability);
        else {
            // A row gets here only with a reliability, which the dereference in the loop over
            // `taking` depends on.
            taking.push_back(row);
            indices.push_back(index);
        }
    }
    findings.correction = correction;
    findings.percent = percent;
    findings.taking = static_cast<int>(taking.size());
    // The axis comes from the participants alone, so a deselected row from another scale does not
    // force the analysis into z units.
    const ProfileAxis axis = CommonAxis(taking);
    findings.inScalePoints = axis.inScalePoints;
    findings.mean = axis.mean;
    findings.sd = axis.sd;

    std::vector<ProfileScore> scores;
    for (const ProfileRow& row : taking) {
        // Dividing by 100.0 rather than 100 keeps the fraction: 96 becomes 0.96.
        scores.push_back({row.score, row.mean, row.sd, *row.reliabilityHundredths / 100.0});
    }
    const std::optional<IpsativeOnAxis> analysis =
        IpsativeAnalysisOnAxis(scores, percent / 100.0, correction, findings.mean, findings.sd);
    // `computed` is still false here, and `taking` lets IpsativeText tell too few rows from
    // numbers that could not be used.
    if (!analysis)
        return findings;
    findings.computed = true;
    findings.personMean = analysis->personMean;
    findings.personMeanInSds = analysis->personMeanInSds;
    // Relies on the analysis returning its rows in the order of `scores`; otherwise `indices`
    // would attach results to the wrong rows.
    for (size_t i = 0; i < analysis->rows.size(); ++i) {
        const IpsativeAxisRow& d = analysis->rows[i];
        findings.rows.push_back({indices[i], d.deviation, d.critical, d.probability,
                                 d.adjustedProbability, d.tested, d.direction});
    }
    return findings;
}

// Header and cells are built in the same column order, as plain text; escaping is left to
// IpsativeTableHtml. Without a computed analysis there are no result rows and the table is just
// its header.
IpsativeTable IpsativeTableOf(const std::vector<ProfileRow>& rows, const IpsativeFindings& findings)
{
    IpsativeTable table;
    const QString units =
        findings.inScalePoints ? QStringLiteral("Punkte") : QStringLiteral("z-Einheiten");
    const QString p =
        findings.correction == Correction::None
            ? QStringLiteral("p")
            : QStringLiteral("p (korrigiert: %1)").arg(CorrectionName(findings.correction));
    table.header = {QStringLiteral("Name"),
                    QStringLiteral("Testwert"),
                    QStringLiteral("Abweichung vom eigenen Mittelwert (%1)").arg(units),
                    QStringLiteral("kritische Abweichung (%1)").arg(units),
                    p,
                    QStringLiteral("Bewertung")};
    const int fewest = FewestDecimals(rows, findings);
    for (const IpsativeRow& result : findings.rows) {
        const ProfileRow& row = rows[static_cast<size_t>(result.row)];
        const bool significant = result.direction != 0;
        QString deviation;
        // The dash stays for rows that were not tested.
        QString critical = QStringLiteral("–");
        if (result.tested) {
            // The decimals are settled per row, and both numbers of the row use them so that they
            // can be compared by eye.
            const ShownDifference shown = ShowDifference(result.deviation, result.critical,
                                                         significant, Units(findings), fewest);
            deviation = SignedNumber(result.deviation, shown.decimals);
            critical = ShownNumber(result.critical, shown.decimals);
        } else {
            deviation = SignedNumber(result.deviation, fewest);
        }
        table.cells.push_back({RowName(row.name, result.row + 1), CellText(row.scoreText),
                               deviation, critical,
                               PText(result.adjustedProbability, findings.percent, significant),
                               Verdict(result.direction)});
    }
    return table;
}

// Cells are joined without quoting, so they must not contain tabs or line breaks. The last line
// ends with a line break too, which IpsativeCopyText counts on.
QString IpsativeTableTsv(const IpsativeTable& table)
{
    QStringList lines{table.header.join(QLatin1Char('\t'))};
    for (const QStringList& cells : table.cells)
        lines << cells.join(QLatin1Char('\t'));
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Every header and cell is escaped here. Each text goes in through a single arg() call of its own,
// so a "%1" inside a row name stays as it is.
QString IpsativeTableHtml(const IpsativeTable& table)
{
    QString html = QStringLiteral("<table>\n<tr>");
    for (const QString& head : table.header)
        html += QStringLiteral("<th>%1</th>").arg(head.toHtmlEscaped());
    html += QStringLiteral("</tr>\n");
    for (const QStringList& cells : table.cells) {
        html += QStringLiteral("<tr>");
        for (const QString& cell : cells)
            html += QStringLiteral("<td>%1</td>").arg(cell.toHtmlEscaped());
        html += QStringLiteral("</tr>\n");
    }
    return html + QStringLiteral("</table>\n");
}

QString IpsativeMeanText(const std::vector<ProfileRow>& rows, const IpsativeFindings& findings)
{
    if (!findings.computed)
        return {};
    return findings.inScalePoints
               ? ShownNumber(findings.personMean, FewestDecimals(rows, findings))
               : QStringLiteral("z = %1").arg(ShownNumber(findings.personMean, 2));
}

QString IpsativeCopyText(const QString& pairs, const IpsativeTable& table, const QString& sentences)
{
    // The pairs end without a line break and need two for a blank line; the table already ends
    // with one and needs only one more.
    return pairs + QStringLiteral("\n\n") + IpsativeTableTsv(table) + QLatin1Char('\n') + sentences;
}

QString IpsativeCopyHtml(const QString& pairs, const IpsativeTable& table, const QString& sentences)
{
    // Escaped and broken as whole texts, never line by line: the pairs of a long profile run to
    // thousands of lines.
    const auto paragraph = [](const QString& text) {
        // Escaping has to come before the replacement, or the inserted <br> tags would be escaped
        // as well and show up as text.
        return QStringLiteral("<p>") +
               text.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>\n")) +
               QStringLiteral("</p>\n");
    };
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>\n") +
           paragraph(pairs) + IpsativeTableHtml(table) + paragraph(sentences) +
           QStringLiteral("</body></html>\n");
}

// Opens with one of three results (too few rows, numbers out of range, the analysis) and in every
// case goes on to name the rows left out. `percent` and `correction` only word the heading, so
// they must be the values given to AnalyseIpsative.
QString IpsativeText(const std::vector<ProfileRow>& rows, const IpsativeFindings& findings,
                     int percent, Correction correction)
{
    QStringList lines;
    const QString probability =
        QStringLiteral("einer Irrtumswahrscheinlichkeit von %1 (Korrektur: %2)")
            .arg(PercentText(percent), CorrectionName(correction));
    const int fewest = FewestDecimals(rows, findings);
    // Tested before `computed`, which is false for too few rows as well; the other way round, the
    // text would blame the size of the numbers.
    if (findings.taking < 3) {
        lines << QStringLiteral("Für Stärken und Schwächen braucht es mindestens drei "
                                "einbezogene Zeilen mit bekannter Reliabilität; es sind %1.")
                     .arg(findings.taking);
    } else if (!findings.computed) {
        lines << QStringLiteral("Stärken und Schwächen lassen sich nicht berechnen, weil die "
                                "Zahlen den Zahlenbereich übersteigen.");
    } else {
        const QString mean = IpsativeMeanText(rows, findings);
        lines << QStringLiteral("Stärken und Schwächen gegenüber dem eigenen Mittelwert (%1) bei "
                                "%2:")
                     .arg(mean, probability);
        int found = 0;
        for (const IpsativeRow& result : findings.rows) {
            if (result.direction == 0)
                continue;
            ++found;
            const ProfileRow& row = rows[static_cast<size_t>(result.row)];
            // Only significant rows get this far, hence the fixed true. With the same arguments as
            // in IpsativeTableOf, sentence and table agree on the decimals.
            const ShownDifference shown =
                ShowDifference(result.deviation, result.critical, true, Units(findings), fewest);
            // The five texts go in with one arg() call, so a place marker inside a row name is not
            // filled by a later text.
            lines << QStringLiteral("%1 ist eine %2: %3 %4 dem eigenen Mittelwert, kritische "
                                    "Abweichung %5.")
                         .arg(ScoreInSentence(QuotedRowName(row.name, result.row + 1),
                                              row.scoreText, row.meanText, row.sdText,
                                              findings.inScalePoints),
                              Verdict(result.direction), shown.difference,
                              result.direction > 0 ? QStringLiteral("über")
                                                   : QStringLiteral("unter"),
                              shown.critical);
        }
        if (found == 0)
            lines << QStringLiteral("Keine Zeile weicht bedeutsam vom eigenen Mittelwert ab.");
        if (const QString ended = StepDownEnd(rows, findings); !ended.isEmpty())
            lines << ended;
        if (!findings.inScalePoints) {
            lines << QStringLiteral("Die Skalen unterscheiden sich; Angaben in z-Einheiten "
                                    "(Standardabweichungen der jeweiligen Skala).");
        }
    }
    const auto named = [&](IpsativeLeftOut reason) {
        QStringList names;
        for (const auto& [index, why] : findings.leftOut) {
            if (why == reason)
                names << QuotedRowName(rows[static_cast<size_t>(index)].name, index + 1);
        }
        return names.join(QStringLiteral(", "));
    };
    // Sets the order of the closing sentences, whatever the order of the rows. A new reason needs
    // an entry here, or its rows would go unmentioned.
    const std::pair<IpsativeLeftOut, const char*> reasons[] = {
        {IpsativeLeftOut::NotChosen, "Nicht einbezogen, weil abgewählt: %1."},
        {IpsativeLeftOut::NoReliability,
         "Nicht einbezogen, weil ihre Reliabilität nicht gespeichert ist (Zeilen einer älteren "
         "Sitzung): %1."},
        {IpsativeLeftOut::NoSpread,
         "Nicht einbezogen, weil die Skala keine Streuung hat (SD 0): %1."},
        {IpsativeLeftOut::Unreadable, "Nicht einbezogen, weil ihre Zahlen nicht lesbar sind: %1."},
    };
    for (const auto& [reason, sentence] : reasons) {
        // The sentences are char literals with umlauts and are therefore decoded as UTF-8. A
        // reason without rows adds no sentence.
        if (const QString names = named(reason); !names.isEmpty())
            lines << QString::fromUtf8(sentence).arg(names);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace mirelo
