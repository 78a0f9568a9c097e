// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A reader who compares the numbers printed beside a verdict reaches that verdict, for every
// kind of verdict the report prints: the comparison of two scores, the score check against a
// cut-off (both directions, both hypotheses, its bound and its probability), the strengths
// and weaknesses under each correction (the adjusted p against the level, the deviation
// against the critical deviation) and the profile's pairs. Each kind is run over a grid of
// inputs that crosses its thresholds in small steps, as a reader would check a report: only
// from the printed texts.
#include "records/report/ipsativeprofile.h"
#include "records/report/profile.h"
#include "records/report/scorecheck.h"
#include "records/report/scorecomparison.h"
#include "records/report/wording.h"

#include <QRegularExpression>
#include <QTest>

#include <cmath>

using namespace mirelo;

namespace
{

// The number a printed text starts with ("17 Punkte", "+9.0", "94.98 %"), as a reader reads
// it; "< .001" reads as something below .001.
double Printed(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^[-+]?[0-9]*\\.?[0-9]+"));
    if (text.startsWith(QLatin1String("< .001")))
        return 0.0005;
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        qFatal("no number in \"%s\"", qPrintable(text));
    bool ok = false;
    const double value = match.captured().toDouble(&ok);
    if (!ok)
        qFatal("no number in \"%s\"", qPrintable(text));
    return value;
}

// Where a printed number stands against a printed threshold: -1, 0, +1.
int Side(double printed, double threshold)
{
    return printed < threshold ? -1 : (printed > threshold ? 1 : 0);
}

// Whether a reader reaches `significant` from the side the printed number stands on: the
// verdict's side when significant, the other side when not, and the threshold itself only
// where a tie reads as not beyond it.
bool Reaches(int side, int beyond, bool significant, bool tieIsNotBeyond)
{
    if (significant)
        return side == beyond;
    return side == -beyond || (side == 0 && tieIsNotBeyond);
}

ComparedRow Row(int number, double score, int decimals, double mean, double sd, int reliability,
                int alphaPercent = 5)
{
    const QString text = QString::number(score, 'f', decimals);
    return ComparedRow{
        number,
        QStringLiteral("R%1").arg(number),
        text,
        QString::number(mean),
        QString::number(sd),
        ClassificationSource{text.toDouble(), mean, sd, reliability, alphaPercent, decimals}};
}

// Classification rows as the main window adds them, for the profile's analyses.
std::vector<ProfileRow> ProfileRowsOf(const std::vector<ComparedRow>& rows)
{
    RecordStore store;
    for (const ComparedRow& row : rows) {
        const double score = row.score.toDouble();
        (void)store.AddRecord({row.name, row.score, row.mean, row.sd, QString::number(score - 5),
                               QString::number(score + 5), "P-M-K", "durchschnittlich"},
                              row.source);
    }
    return ProfileRows(store);
}

} // namespace

class VerdictAgreementTest : public QObject
{
    Q_OBJECT

private slots:
    void comparison();
    void scoreCheck();
    void strengthsAndWeaknesses();
    void pairs();
};

void VerdictAgreementTest::comparison()
{
    int significant = 0;
    int checked = 0;
    for (const int decimals : {0, 1, 2}) {
        const double step = std::pow(10.0, -decimals) * 0.7;
        for (const auto& [r1, r2] : {std::pair{80, 80}, std::pair{90, 70}, std::pair{95, 90}}) {
            for (int level = 0; level < 3; ++level) {
                for (double score = 50; score <= 72; score += step) {
                    const ComparedRow first = Row(1, score, decimals, 50, 10, r1);
                    const ComparedRow second = Row(2, 50, 0, 50, 10, r2);
                    const ScoreComparison c = CompareRows(first, second, level);
                    QVERIFY2(c.comparable(), qPrintable(c.reason));
                    const int side = Side(Printed(c.difference), Printed(c.critical));
                    QVERIFY2(Reaches(side, 1, c.significant, true),
                             qPrintable(QStringLiteral("%1 against %2: %3")
                                            .arg(c.difference, c.critical, c.verdict)));
                    significant += c.significant ? 1 : 0;
                    ++checked;
                }
            }
        }
    }
    // The grid crosses the threshold: both verdicts occur.
    QVERIFY(significant > 0 && significant < checked);
}

void VerdictAgreementTest::scoreCheck()
{
    const QString cutoffs[] = {QStringLiteral("70"), QStringLiteral("69.5"),
                               QStringLiteral("70.43"), QStringLiteral("129.57")};
    int significant = 0;
    int checked = 0;
    for (const QString& cutoff : cutoffs) {
        const double centre = cutoff.toDouble();
        for (const int reliability : {80, 91, 95}) {
            for (int level = 0; level < 3; ++level) {
                const int confidence = 100 - kCheckLevels[level].percent;
                for (const CutoffDirection direction :
                     {CutoffDirection::Below, CutoffDirection::Above}) {
                    const int beyond = direction == CutoffDirection::Below ? -1 : 1;
                    for (double score = centre - 14; score <= centre + 14; score += 0.13) {
                        const ComparedRow row = Row(1, score, 2, 100, 15, reliability);
                        const ScoreCheck check =
                            CheckScore(row, level, cutoff, direction, Hypothesis::Equivalence);
                        QVERIFY2(check.checkable(), qPrintable(check.reason));
                        for (const HypothesisColumn& column : check.columns) {
                            const QString what = QStringLiteral("%1 %2: bound %3, %4, %5")
                                                     .arg(row.score, column.title, column.bound,
                                                          column.verdict, column.probability);
                            QVERIFY2(Reaches(Side(Printed(column.bound), centre), beyond,
                                             column.significant, true),
                                     qPrintable(what));
                            QVERIFY2(Reaches(Side(Printed(column.probability), confidence), 1,
                                             column.significant, false),
                                     qPrintable(what));
                            significant += column.significant ? 1 : 0;
                            ++checked;
                        }
                    }
                }
            }
        }
    }
    QVERIFY(significant > 0 && significant < checked);
}

void VerdictAgreementTest::strengthsAndWeaknesses()
{
    int significant = 0;
    int checked = 0;
    for (const CorrectionChoice& choice : kCorrections) {
        for (const int percent : {10, 5, 1}) {
            for (const int decimals : {0, 1}) {
                for (double score = 100; score <= 125; score += 0.3) {
                    // The first row moves away from two others; with 91 it makes a tie of
                    // |deviations| at 109.
                    const std::vector<ProfileRow> rows =
                        ProfileRowsOf({Row(1, score, decimals, 100, 15, 90),
                                       Row(2, 91, 0, 100, 15, 90), Row(3, 100, 0, 100, 15, 85)});
                    const IpsativeFindings findings =
                        AnalyseIpsative(rows, {}, percent, choice.correction);
                    QVERIFY(findings.computed);
                    const IpsativeTable table = IpsativeTableOf(rows, findings);
                    for (const QStringList& cells : table.cells) {
                        const bool strengthOrWeakness = cells[5] != QStringLiteral("–");
                        const QString what = cells.join(QStringLiteral(" | "));
                        QVERIFY2(Reaches(Side(Printed(cells[4]), percent / 100.0), -1,
                                         strengthOrWeakness, false),
                                 qPrintable(what));
                        if (cells[3] != QStringLiteral("–")) {
                            QVERIFY2(Reaches(Side(std::fabs(Printed(cells[2])), Printed(cells[3])),
                                             1, strengthOrWeakness, true),
                                     qPrintable(what));
                        } else {
                            QVERIFY2(!strengthOrWeakness, qPrintable(what));
                        }
                        significant += strengthOrWeakness ? 1 : 0;
                        ++checked;
                    }
                }
            }
        }
    }
    QVERIFY(significant > 0 && significant < checked);
}

void VerdictAgreementTest::pairs()
{
    static const QRegularExpression sentence(
        QStringLiteral("Unterschied ([0-9.]+) [^,]*, kritische Differenz ([0-9.]+) "));
    int listed = 0;
    for (const CorrectionChoice& choice : kCorrections) {
        for (const DifferenceProbability& probability : kDifferenceProbabilities) {
            for (double score = 50; score <= 80; score += 0.3) {
                const std::vector<ProfileRow> rows =
                    ProfileRowsOf({Row(1, score, 1, 50, 10, 90), Row(2, 45, 0, 50, 10, 80),
                                   Row(3, 55, 0, 50, 10, 85), Row(4, 60, 0, 50, 10, 90)});
                const PairFindings findings =
                    ComparePairs(rows, probability.percent, probability.z, choice.correction);
                const QString text = PairsText(rows, findings, probability.percent);
                // Only significant pairs are listed: each reads larger than its critical
                // difference.
                auto it = sentence.globalMatch(text);
                int found = 0;
                while (it.hasNext()) {
                    const QRegularExpressionMatch match = it.next();
                    QVERIFY2(Printed(match.captured(1)) > Printed(match.captured(2)),
                             qPrintable(text));
                    ++found;
                }
                QCOMPARE(found, static_cast<int>(findings.significant.size()));
                QVERIFY2(text.contains(CorrectionName(choice.correction)), qPrintable(text));
                listed += found;
            }
        }
    }
    QVERIFY(listed > 0);
}

QTEST_GUILESS_MAIN(VerdictAgreementTest)
#include "verdictagreement_test.moc"
