// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/report/scorecheck.h"

#include "calc/numbers.h"
#include "records/report/reportsentences.h"
#include "records/report/wording.h"
#include "records/tableclipboard.h"

#include <QMimeData>

#include <iterator>
#include <optional>

namespace mirelo
{

namespace
{

// Checks one table row's score under two hypotheses about the true score and, if a cut-off is
// given, tests whether the true score lies beyond it. CheckScore fills one ScoreCheck from top to
// bottom: row texts, preconditions, cut-off, one column per hypothesis, then the sentence, which
// is assembled from the finished columns. A failed precondition ends it early with a reason,
// whereas an unreadable cut-off merely leaves out the test. The header, row and clipboard
// functions take the finished ScoreCheck and calculate nothing again, so a copied table agrees
// with the check it came from.
constexpr int kStandardErrorDecimals = 4;
// The estimated true score keeps two decimals more than the bounds.
constexpr int kCentreExtraDecimals = 2;

int LevelCount()
{
    // The cast gives a signed count, so that a negative level compares as expected in the range
    // checks.
    return static_cast<int>(std::size(kCheckLevels));
}

QString ZText(double z)
{
    return QString::fromStdString(ShortestNumberText(z));
}

// A bound rounded like the classification's (by the number core) as the check shows it: written
// with 9 significant digits and the row's decimals.
QString BoundText(double rounded, int decimals)
{
    return QString::fromStdString(FormatFixed(rounded, 9, decimals).value_or(std::string()));
}

ScoreCheck NotCheckable(ScoreCheck check, const QString& problem)
{
    // The check is taken by value and handed back with what was filled so far, so the row's texts
    // and the level note survive beside the reason. Columns may be partly filled by then, which is
    // why the exporters ask checkable() first.
    check.reason = problem;
    return check;
}

// The one-sided bound beside its verdict: with the row's decimals, and as many more as it takes
// for a reader who sets it against the cut-off as typed to reach the verdict (DecimalsThatAgree;
// a bound that reads the same as the cut-off is not beyond it).
QString AgreeingBoundText(double bound, int decimals, double cutoff, const QString& cutoffText,
                          CutoffDirection direction, bool beyond)
{
    // Rounds first and writes afterwards, with the digit given as minus the decimals: two decimals
    // round at digit -2. A value that cannot be rounded gives an empty text, which CheckScore
    // turns into a reason.
    const auto text = [bound](int d) {
        const std::optional<double> rounded = RoundedToDigit(bound, -d);
        return rounded ? BoundText(*rounded, d) : QString();
    };
    const std::string typed = cutoffText.toStdString();
    // Example: an upper bound of 39.6 tested against "below 40" is beyond the cut-off, but with 0
    // decimals it reads "40" and seems not to be. One more decimal shows "39.6", which agrees with
    // the verdict.
    const int shown = DecimalsThatAgree(
        decimals, CarriedDecimals(bound, kMostShownDecimals),
        direction == CutoffDirection::Below ? -1 : 1, beyond, TieReading::NotBeyond, [&](int d) {
            const std::optional<double> rounded = RoundedToDigit(bound, -d);
            return rounded
                       ? SideOfBound(*rounded, BoundText(*rounded, d).toStdString(), cutoff, typed)
                       : 0;
        });
    return text(shown);
}

// A cut-off as the field takes it: a decimal with a point (a typed comma has become one), no
// exponent; nothing for any other text.
std::optional<double> ReadCutoff(const QString& text)
{
    // Tested before the number is read and without regard to case, so "1e2" and "1E2" are both
    // refused and not taken as 100.
    if (text.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return std::nullopt;
    return ReadDecimal(text.toStdString());
}

QString DirectionWord(CutoffDirection direction)
{
    return direction == CutoffDirection::Below ? QStringLiteral("unter") : QStringLiteral("über");
}

} // namespace

int DefaultCheckLevel(const ComparedRow& row)
{
    if (row.source) {
        for (int i = 0; i < LevelCount(); ++i) {
            // The level at which the row was classified is preselected, so the check opens with
            // the interval the reader knows from the table. A row without a source, or with an
            // error probability not in the list, gets the first level.
            if (kCheckLevels[i].percent == row.source->alphaPercent)
                return i;
        }
    }
    return 0;
}

QString LevelNote(int level)
{
    if (level < 0 || level >= LevelCount())
        return {};
    const CheckLevel& l = kCheckLevels[level];
    // The classification works with 10 % or 5 %, so the 1 % level cannot be said to match it.
    const QString how = l.percent == 1 ? QStringLiteral("zweiseitig")
                                       : QStringLiteral("zweiseitig, wie die Klassifikation");
    // Passing the texts in one arg() call replaces the markers in a single pass, so a "%" within
    // an inserted text is not taken for another marker.
    return QStringLiteral("%1: Intervalle mit z = %2 (%3), Trennwert mit z = %4 (einseitig)")
        .arg(PercentText(l.percent), ZText(l.z), how,
             QString::fromStdString(FormatFixed(l.zOneSided, 9, 3).value_or(std::string())));
}

ScoreCheck CheckScore(const ComparedRow& row, int level, const QString& cutoff,
                      CutoffDirection direction, Hypothesis sentenceFor)
{
    // An index out of range falls back to the row's own level instead of failing; from here on the
    // index into kCheckLevels is valid.
    if (level < 0 || level >= LevelCount())
        level = DefaultCheckLevel(row);
    const CheckLevel& probability = kCheckLevels[level];

    ScoreCheck check;
    // The row's texts are filled before the first early return, so a row that cannot be checked
    // still shows what it is and which level was asked for.
    check.row.name = RowName(row.name, row.number);
    check.row.score = CellText(row.score);
    check.row.scale = ScaleWords(row.mean, row.sd);
    check.row.reliability = row.source ? ReliabilityWords(row.source->reliabilityHundredths)
                                       : QStringLiteral("nicht gespeichert");
    check.levelNote = LevelNote(level);
    const QString name = QuotedRowName(row.name, row.number);

    // Must precede the dereference below. The cells alone do not carry the reliability that every
    // later step needs.
    if (!row.source) {
        return NotCheckable(
            check, QStringLiteral("Für %1 ist keine Reliabilität gespeichert: die Zeile stammt "
                                  "aus der Sicherung einer älteren Programmversion. Ohne "
                                  "Reliabilität lässt sich der wahre Wert nicht schätzen. "
                                  "Berechnen Sie den Testwert neu und fügen Sie ihn der "
                                  "Tabelle wieder hinzu.")
                       .arg(name));
    }
    const ClassificationSource& source = *row.source;
    check.decimals = QString::number(source.decimals);
    // Written as a negated comparison so that an SD that is not a number is refused together with
    // zero and negative ones.
    if (!(source.sd > 0.0)) {
        return NotCheckable(check,
                            QStringLiteral("%1 liegt auf einer Skala mit der Standardabweichung "
                                           "0. Ohne Streuung gibt es keinen Messfehler und "
                                           "keinen wahren Wert zu schätzen.")
                                .arg(name));
    }
    const QString outOfRange = QStringLiteral(
        "Der Testwert lässt sich nicht prüfen: die Zahlen übersteigen den Zahlenbereich.");
    // The reliability is kept in hundredths: 90 becomes 0.9.
    const double r = source.reliabilityHundredths / 100.0;
    const std::optional<double> estimate = EstimatedTrueScore(source.score, source.mean, r);
    const std::optional<double> see = StandardErrorOfEstimation(source.sd, r);
    const std::optional<double> sem = StandardErrorOfMeasurement(source.sd, r);
    if (!estimate || !see || !sem)
        return NotCheckable(check, outOfRange);

    const int decimals = source.decimals;
    // The equivalence interval is the classification's own at this level.
    const ClassificationResult classified =
        Classify(source.score, source.mean, source.sd, source.reliabilityHundredths, probability.z,
                 -decimals);
    if (!classified.ok() || !classified.lower || !classified.upper)
        return NotCheckable(check, outOfRange);

    // The cut-off as typed; blank means none.
    const QString cutoffText = cutoff.trimmed();
    std::optional<double> cutoffValue;
    if (!cutoffText.isEmpty()) {
        cutoffValue = ReadCutoff(cutoffText);
        // An unreadable cut-off is reported in its own field and the check goes on: both intervals
        // are still calculated, and the columns stay without a verdict.
        if (!cutoffValue) {
            check.cutoffProblem =
                QStringLiteral("Der Trennwert ist keine Zahl: „%1“.").arg(CellText(cutoffText));
        }
    }
    if (cutoffValue) {
        // Repeats the cut-off as typed, not the parsed number, so the reader finds the same digits
        // again.
        const QString where = DirectionWord(direction) + QLatin1Char(' ') + CellText(cutoffText);
        check.probabilityOf =
            QStringLiteral("Wahrscheinlichkeit, dass der wahre Wert %1 liegt").arg(where);
        check.probabilityShort = QStringLiteral("Wahrer Wert %1").arg(where);
    }

    // Keeps a centre together with the standard error that belongs to it. The observed score goes
    // with the error of measurement, the estimated true score with the error of estimation; mixing
    // them would give an interval that fits neither hypothesis.
    struct Basis {
        Hypothesis hypothesis;
        double centre;
        QString centreText;
        double se;
    };
    // The position here is also the index into check.columns, so the equivalence column comes
    // first in the table. With 0 decimals in the row, the estimated score is shown with 0 + 2 = 2
    // decimals.
    const std::array<Basis, 2> bases{
        Basis{Hypothesis::Equivalence, source.score, CellText(row.score), *sem},
        Basis{Hypothesis::Regression, *estimate,
              ShownNumber(*estimate, decimals + kCentreExtraDecimals), *see},
    };
    for (std::size_t i = 0; i < bases.size(); ++i) {
        const Basis& basis = bases[i];
        HypothesisColumn& column = check.columns[i];
        column.title = basis.hypothesis == Hypothesis::Equivalence
                           ? QStringLiteral("Äquivalenzhypothese")
                           : QStringLiteral("Regressionshypothese");
        column.centreValue = basis.centre;
        column.centre = basis.centreText;
        column.standardErrorValue = basis.se;
        column.standardError = ShownNumber(basis.se, kStandardErrorDecimals);
        // The equivalence bounds are taken over from Classify instead of being calculated a second
        // time, so they cannot differ from the classification by a rounding step.
        if (basis.hypothesis == Hypothesis::Equivalence) {
            column.lower = *classified.lower;
            column.upper = *classified.upper;
            column.left = QString::fromStdString(*classified.left);
            column.right = QString::fromStdString(*classified.right);
        } else {
            // Starts from the unrounded estimate; the text with two extra decimals is for display
            // and does not enter the interval.
            const std::optional<TrueScoreInterval> interval =
                RoundedTrueScoreInterval(basis.centre, basis.se, probability.z, decimals);
            if (!interval || column.centre.isEmpty())
                return NotCheckable(check, outOfRange);
            column.lower = interval->lower;
            column.upper = interval->upper;
            column.left = BoundText(interval->lower, decimals);
            column.right = BoundText(interval->upper, decimals);
        }
        column.interval = QStringLiteral("%1 bis %2").arg(column.left, column.right);
        // Computed from the rounded bounds, so the ranks belong to the numbers the reader sees.
        column.ranks = PercentileRankWords(column.lower, column.upper, source.mean, source.sd);

        // Without a readable cut-off the bound, verdict and probability texts stay empty. The
        // sentence below relies on the empty verdict to leave out its second half.
        if (!cutoffValue)
            continue;
        // The question has a direction, so this takes the one-sided z, unlike the intervals above.
        // The bound shown here can therefore differ from the interval's bound on the same side.
        const std::optional<CutoffTest> test = TestAgainstCutoff(
            basis.centre, basis.se, probability.zOneSided, *cutoffValue, direction);
        if (!test)
            return NotCheckable(check, outOfRange);
        // The verdict is fixed by the test first; the shown bound is then given enough decimals to
        // match it, never the other way round.
        column.significant = test->beyond;
        column.bound = AgreeingBoundText(test->bound, decimals, *cutoffValue, cutoffText, direction,
                                         test->beyond);
        if (column.bound.isEmpty())
            return NotCheckable(check, outOfRange);
        const QString where = DirectionWord(direction) + QLatin1Char(' ') + CellText(cutoffText);
        column.verdict = column.significant ? QStringLiteral("liegt bedeutsam ") + where
                                            : QStringLiteral("nicht bedeutsam ") + where;
        column.probabilityValue =
            ProbabilityBeyondCutoff(basis.centre, basis.se, *cutoffValue, direction);
        // The text is formed with the confidence (95 at the 5 % level) and the verdict at hand,
        // not from the probability alone.
        column.probability = ProbabilityPercentText(column.probabilityValue,
                                                    100 - probability.percent, column.significant);
    }

    check.note = QStringLiteral("Die Regressionshypothese zieht extreme Testwerte zum Mittelwert "
                                "hin: je geringer die Reliabilität, desto stärker.");

    // The sentence.
    const HypothesisColumn& chosen = check.column(sentenceFor);
    const QString scale =
        QStringLiteral("%1, rtt = %2")
            .arg(ScaleWords(row.mean, row.sd), ReliabilityWords(source.reliabilityHundredths));
    const QString confidence = PercentText(100 - probability.percent);
    // Brings its own leading space and brackets, so the marker stands directly after the upper
    // bound and an empty text leaves no gap.
    const QString ranks =
        chosen.ranks.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(chosen.ranks);
    QString sentence;
    // The regression wording also names the estimated true score, because its interval is centred
    // there and not on the test score. Under equivalence the centre is the test score, which the
    // sentence already gives.
    if (sentenceFor == Hypothesis::Regression) {
        sentence = QStringLiteral("Unter der Regressionshypothese beträgt der geschätzte wahre "
                                  "Wert von %1 (Testwert %2; %3) %4; er liegt mit %5 Sicherheit "
                                  "zwischen %6 und %7%8")
                       .arg(name, CellText(row.score), scale, chosen.centre, confidence,
                            chosen.left, chosen.right, ranks);
    } else {
        sentence = QStringLiteral("Unter der Äquivalenzhypothese liegt der wahre Wert von %1 "
                                  "(Testwert %2; %3) mit %4 Sicherheit zwischen %5 und %6%7")
                       .arg(name, CellText(row.score), scale, confidence, chosen.left, chosen.right,
                            ranks);
    }
    if (!chosen.verdict.isEmpty()) {
        // To lie below a cut-off, the upper end of the plausible range must be below it; to lie
        // above, the lower end must be above. Hence the bound's name is the opposite of the
        // direction.
        const QString boundName = direction == CutoffDirection::Below
                                      ? QStringLiteral("obere Grenze")
                                      : QStringLiteral("untere Grenze");
        sentence += QStringLiteral(" und bei einer Irrtumswahrscheinlichkeit von %1 %2 %3 %4 "
                                   "(einseitig, %5 %6; %7: %8)")
                        .arg(PercentText(probability.percent), Judgement(chosen.significant),
                             DirectionWord(direction), CellText(cutoffText), boundName,
                             chosen.bound, check.probabilityOf, chosen.probability);
    }
    // The full stop is added last, since the part about the cut-off may or may not follow the
    // interval.
    check.sentence = sentence + QLatin1Char('.');
    return check;
}

QStringList ScoreCheckHeaders(const ScoreCheck& check)
{
    // The order must match the fields of the records in ScoreCheckRows. The last heading names the
    // cut-off and its direction, and is empty when no cut-off was read.
    return {QStringLiteral("Hypothese"),      QStringLiteral("Mittelpunkt"),
            QStringLiteral("Standardfehler"), QStringLiteral("Intervall"),
            QStringLiteral("Prozentränge"),   QStringLiteral("Einseitige Grenze"),
            QStringLiteral("Urteil"),         check.probabilityOf};
}

std::vector<TabRecord> ScoreCheckRows(const ScoreCheck& check)
{
    std::vector<TabRecord> rows;
    if (!check.checkable())
        return rows;
    // One record per hypothesis, in the order of the columns. Without a cut-off the last three
    // cells are empty, but they are still written so that the record keeps its eight fields.
    for (const HypothesisColumn& c : check.columns) {
        rows.push_back(TabRecord{c.title, c.centre, c.standardError, c.interval, c.ranks, c.bound,
                                 c.verdict, c.probability});
    }
    return rows;
}

std::unique_ptr<QMimeData> ScoreCheckMimeData(const ScoreCheck& check)
{
    // The caller gets a null pointer for a check without results and must test for it before
    // passing the data on.
    if (!check.checkable())
        return nullptr;
    const QStringList headers = ScoreCheckHeaders(check);
    const std::vector<TabRecord> rows = ScoreCheckRows(check);
    QString html = TableHtml(headers, rows);
    const QString body = QStringLiteral("<body>\n");
    // Escaped because the sentence contains the row's name, where characters such as "&" or "<"
    // would otherwise be read as markup.
    const QString sentence = CellText(check.sentence).toHtmlEscaped();
    // Places the sentence as a paragraph before the table. The position is found by searching for
    // the body's opening line, so TableHtml has to write that line exactly as it stands in the
    // search text.
    html.insert(html.indexOf(body) + body.size(), QStringLiteral("<p>%1</p>\n").arg(sentence));
    auto data = std::make_unique<QMimeData>();
    // Both forms carry the same sentence and table, so a target that takes no HTML still gets them
    // as plain text.
    data->setData(QStringLiteral("text/html"), html.toUtf8());
    data->setText(CellText(check.sentence) + QStringLiteral("\n\n") +
                  TablePlainText(headers, rows));
    return data;
}

} // namespace mirelo
