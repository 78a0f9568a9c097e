// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checking one classification row: the estimated true score and both intervals, the one-sided
// test against a cut-off, the report sentence and table, and why rows cannot be checked.
#include "records/report/scorecheck.h"

#include <QMimeData>
#include <QTest>

using namespace mirelo;

Q_DECLARE_METATYPE(mirelo::ComparedRow)
Q_DECLARE_METATYPE(mirelo::CutoffDirection)

namespace
{

const QString kNbsp = QStringLiteral("\u00A0");

// A classification row as the main window adds it: cells as typed, with its source.
ComparedRow Row(const QString& name, double score, double mean, double sd, int reliability,
                int decimals = 0, int alphaPercent = 5)
{
    return ComparedRow{1,
                       name,
                       QString::number(score),
                       QString::number(mean),
                       QString::number(sd),
                       ClassificationSource{score, mean, sd, reliability, alphaPercent, decimals}};
}

ComparedRow Iq(double score, int reliability, int decimals = 0)
{
    return Row(QStringLiteral("IQ"), score, 100, 15, reliability, decimals);
}

constexpr int k10 = 0;
constexpr int k5 = 1;
constexpr int k1 = 2;

} // namespace

class ScoreCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void intervals_data();
    void intervals();
    void cutoff_data();
    void cutoff();
    void notCheckable_data();
    void notCheckable();
    void levels();
    void sentence();
    void report();
};

// The worked examples and the levels: centre and standard error of the regression column, and
// the intervals of both columns as shown.
void ScoreCheckTest::intervals_data()
{
    QTest::addColumn<ComparedRow>("row");
    QTest::addColumn<int>("level");
    QTest::addColumn<double>("estimate");
    QTest::addColumn<double>("see");
    QTest::addColumn<QString>("equivalence");
    QTest::addColumn<QString>("regression");

    QTest::newRow("IQ 140, r .97, 5 %") << Iq(140, 97) << k5 << 138.8 << 2.5588 << "135 bis 145"
                                        << "134 bis 144";
    QTest::newRow("IQ 130, r .88, 2 decimals")
        << Iq(130, 88, 2) << k5 << 126.4 << 4.8744 << "119.82 bis 140.18"
        << "116.85 bis 135.95";
    QTest::newRow("IQ 65, r .95") << Iq(65, 95) << k5 << 66.75 << 3.2692 << "58 bis 72"
                                  << "60 bis 73";
    // 1 %: z = 2.5758 for both columns: 138.8 -/+ 6.591.
    QTest::newRow("IQ 140, 1 %") << Iq(140, 97) << k1 << 138.8 << 2.5588 << "133 bis 147"
                                 << "132 bis 145";
    // At the row's own level the equivalence column repeats the classification: T 62, M 50,
    // SD 10, r .90, 10 % (z 1.644810267) gives 57 to 67.
    QTest::newRow("row's own bounds")
        << Row(QStringLiteral("W"), 62, 50, 10, 90, 0, 10) << k10 << 60.8 << 3.0 << "57 bis 67"
        << "56 bis 66";
    // Reliability 1: no error, the score is the true score under both hypotheses.
    QTest::newRow("r 1") << Iq(65, 100) << k5 << 65.0 << 0.0 << "65 bis 65"
                         << "65 bis 65";
    // Reliability 0: the regression estimate is the mean, without spread.
    QTest::newRow("r 0") << Iq(65, 0) << k5 << 100.0 << 0.0 << "36 bis 94"
                         << "100 bis 100";
}

void ScoreCheckTest::intervals()
{
    QFETCH(ComparedRow, row);
    QFETCH(int, level);
    QFETCH(double, estimate);
    QFETCH(double, see);
    QFETCH(QString, equivalence);
    QFETCH(QString, regression);

    const ScoreCheck check =
        CheckScore(row, level, QString(), CutoffDirection::Below, Hypothesis::Regression);
    QVERIFY2(check.checkable(), qPrintable(check.reason));
    const HypothesisColumn& reg = check.column(Hypothesis::Regression);
    QVERIFY(std::fabs(reg.centreValue - estimate) < 1e-9);
    QVERIFY(std::fabs(reg.standardErrorValue - see) < 5e-5);
    QCOMPARE(reg.standardError.toDouble(), see);
    QCOMPARE(check.column(Hypothesis::Equivalence).interval, equivalence);
    QCOMPARE(reg.interval, regression);
    QCOMPARE(check.column(Hypothesis::Equivalence).centre, row.score);
    // Without a cut-off there is nothing to test.
    QVERIFY(reg.verdict.isEmpty() && reg.bound.isEmpty() && reg.probability.isEmpty());
    QVERIFY(check.cutoffProblem.isEmpty());
}

// The one-sided test: the unrounded bound against the cut-off decides; the bound and the
// probability are printed so that a reader comparing them with the cut-off as typed and with
// the confidence reaches the verdict.
void ScoreCheckTest::cutoff_data()
{
    QTest::addColumn<ComparedRow>("row");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("cutoff");
    QTest::addColumn<CutoffDirection>("direction");
    QTest::addColumn<QStringList>("equivalence"); // bound, verdict, probability
    QTest::addColumn<QStringList>("regression");

    const auto below = CutoffDirection::Below;
    const auto above = CutoffDirection::Above;
    // P(true score < 70) = Phi((70 - 66.75) / 3.269) = 0.8399; upper bound 66.75 + 1.645 *
    // 3.269 = 72.13.
    QTest::newRow("IQ 65: not below 70")
        << Iq(65, 95) << k5 << "70" << below
        << QStringList{"71", "nicht bedeutsam unter 70", "93.2" + kNbsp + "%"}
        << QStringList{"72", "nicht bedeutsam unter 70", "84.0" + kNbsp + "%"};
    QTest::newRow("IQ 60: below 70")
        << Iq(60, 95) << k5 << "70" << below
        << QStringList{"66", "liegt bedeutsam unter 70", "99.9" + kNbsp + "%"}
        << QStringList{"67", "liegt bedeutsam unter 70", "99.3" + kNbsp + "%"};
    // 64 + 1.645 * 3.354 = 69.517 lies below 70 though it reads "70": printed with the decimal
    // that shows it; the regression's 65.8 + 1.645 * 3.269 = 71.18 lies above.
    QTest::newRow("bound reads the cut-off")
        << Iq(64, 95) << k5 << "70.0" << below
        << QStringList{"69.5", "liegt bedeutsam unter 70.0", "96.3" + kNbsp + "%"}
        << QStringList{"71", "nicht bedeutsam unter 70.0", "90.1" + kNbsp + "%"};
    QTest::newRow("bound just below a decimal cut-off")
        << Iq(64, 95) << k5 << "70.5" << below
        << QStringList{"70", "liegt bedeutsam unter 70.5", "97.4" + kNbsp + "%"}
        << QStringList{"71", "nicht bedeutsam unter 70.5", "92.5" + kNbsp + "%"};
    // T 36 (r .91, 10 %): 36 + 1.2816 * 3 = 39.845 lies below 40, the probability 90.88 % above
    // 90 %; the regression's 37.26 + 1.2816 * 2.8618 = 40.93 does not.
    QTest::newRow("T 36 below 40 at 10 %")
        << Row(QStringLiteral("T"), 36, 50, 10, 91, 0, 10) << k10 << "40" << below
        << QStringList{"39.8", "liegt bedeutsam unter 40", "90.9" + kNbsp + "%"}
        << QStringList{"41", "nicht bedeutsam unter 40", "83.1" + kNbsp + "%"};
    // 64.93 + 1.645 * 3.354 = 70.447 lies above 70.43: "70" and "70.4" would read below it.
    QTest::newRow("IQ 64.93 below 70.43")
        << Iq(64.93, 95) << k5 << "70.43" << below
        << QStringList{"70.45", "nicht bedeutsam unter 70.43", "94.9" + kNbsp + "%"}
        << QStringList{"72", "nicht bedeutsam unter 70.43", "87.4" + kNbsp + "%"};
    // 135.07 - 5.517 = 129.553 lies below 129.57: "130" and "129.6" would read above it.
    QTest::newRow("IQ 135.07 above 129.57")
        << Iq(135.07, 95) << k5 << "129.57" << above
        << QStringList{"129.55", "nicht bedeutsam über 129.57", "94.9" + kNbsp + "%"}
        << QStringList{"128", "nicht bedeutsam über 129.57", "87.4" + kNbsp + "%"};
    QTest::newRow("IQ 64 below 69.6")
        << Iq(64, 95) << k5 << "69.6" << below
        << QStringList{"69.5", "liegt bedeutsam unter 69.6", "95.3" + kNbsp + "%"}
        << QStringList{"71", "nicht bedeutsam unter 69.6", "87.7" + kNbsp + "%"};
    // The probability 94.978 % would read "95.0 %", as much as the confidence: one decimal more.
    QTest::newRow("probability reads the confidence, not beyond")
        << Iq(64, 95) << k5 << "69.51" << below
        << QStringList{"70", "nicht bedeutsam unter 69.51", "94.98" + kNbsp + "%"}
        << QStringList{"71", "nicht bedeutsam unter 69.51", "87.2" + kNbsp + "%"};
    QTest::newRow("probability reads the confidence, beyond")
        << Iq(64, 95) << k5 << "69.52" << below
        << QStringList{"69.5", "liegt bedeutsam unter 69.52", "95.01" + kNbsp + "%"}
        << QStringList{"71", "nicht bedeutsam unter 69.52", "87.2" + kNbsp + "%"};
    // Above: the lower bound 138.8 - 1.645 * 2.5588 = 134.59 against 130 and 135.
    QTest::newRow("IQ 140 above 130")
        << Iq(140, 97) << k5 << "130" << above
        << QStringList{"136", "liegt bedeutsam über 130", "100.0" + kNbsp + "%"}
        << QStringList{"135", "liegt bedeutsam über 130", "100.0" + kNbsp + "%"};
    QTest::newRow("IQ 140 above 135")
        << Iq(140, 97) << k5 << "135" << above
        << QStringList{"136", "liegt bedeutsam über 135", "97.3" + kNbsp + "%"}
        << QStringList{"135", "nicht bedeutsam über 135", "93.1" + kNbsp + "%"};
    // No error: the true score is the score, certainly below; no reliability: the regression
    // estimate is the mean, certainly not below.
    QTest::newRow("r 1") << Iq(65, 100) << k5 << "70" << below
                         << QStringList{"65", "liegt bedeutsam unter 70", "100.0" + kNbsp + "%"}
                         << QStringList{"65", "liegt bedeutsam unter 70", "100.0" + kNbsp + "%"};
    QTest::newRow("r 0") << Iq(65, 0) << k5 << "70" << below
                         << QStringList{"90", "nicht bedeutsam unter 70", "63.1" + kNbsp + "%"}
                         << QStringList{"100", "nicht bedeutsam unter 70", "0.0" + kNbsp + "%"};
    // A score exactly on the cut-off without error lies neither below nor above it.
    QTest::newRow("r 1 on the cut-off")
        << Iq(70, 100) << k5 << "70" << above
        << QStringList{"70", "nicht bedeutsam über 70", "0.0" + kNbsp + "%"}
        << QStringList{"70", "nicht bedeutsam über 70", "0.0" + kNbsp + "%"};
}

void ScoreCheckTest::cutoff()
{
    QFETCH(ComparedRow, row);
    QFETCH(int, level);
    QFETCH(QString, cutoff);
    QFETCH(CutoffDirection, direction);
    QFETCH(QStringList, equivalence);
    QFETCH(QStringList, regression);

    const ScoreCheck check = CheckScore(row, level, cutoff, direction, Hypothesis::Regression);
    QVERIFY2(check.checkable(), qPrintable(check.reason));
    const std::array<QStringList, 2> expected{equivalence, regression};
    for (std::size_t i = 0; i < 2; ++i) {
        const HypothesisColumn& column = check.columns[i];
        QCOMPARE(QStringList({column.bound, column.verdict, column.probability}), expected[i]);
        QCOMPARE(column.significant, column.verdict.startsWith(QLatin1String("liegt")));
    }
}

void ScoreCheckTest::notCheckable_data()
{
    QTest::addColumn<ComparedRow>("row");
    QTest::addColumn<QString>("cutoff");
    QTest::addColumn<QString>("problem"); // part of the row's problem
    QTest::addColumn<QString>("cutoffProblem");

    ComparedRow restored = Iq(65, 95);
    restored.source.reset();
    QTest::newRow("no reliability kept") << restored << "70"
                                         << "ist keine Reliabilität gespeichert"
                                         << "";
    QTest::newRow("SD 0") << Row(QStringLiteral("Flach"), 5, 5, 0, 90) << "70"
                          << "„Flach“ liegt auf einer Skala mit der Standardabweichung 0"
                          << "";
    QTest::newRow("beyond the double range")
        << Row(QStringLiteral("Weit"), 1e300, 0, 1e300, 90, 0) << ""
        << "Zahlenbereich"
        << "";
    QTest::newRow("cut-off not a number") << Iq(65, 95) << "7o"
                                          << ""
                                          << "Der Trennwert ist keine Zahl: „7o“.";
    // A cut-off is a decimal as the main window's fields take it, written out: a report
    // cannot say "unter 1e2".
    QTest::newRow("cut-off with an exponent") << Iq(65, 95) << "1e2"
                                              << ""
                                              << "Der Trennwert ist keine Zahl: „1e2“.";
}

void ScoreCheckTest::notCheckable()
{
    QFETCH(ComparedRow, row);
    QFETCH(QString, cutoff);
    QFETCH(QString, problem);
    QFETCH(QString, cutoffProblem);

    const ScoreCheck check =
        CheckScore(row, k5, cutoff, CutoffDirection::Below, Hypothesis::Regression);
    QCOMPARE(check.cutoffProblem, cutoffProblem);
    if (problem.isEmpty()) {
        QVERIFY(check.checkable());
        // The intervals stand; only the test against the cut-off is missing.
        for (const HypothesisColumn& column : check.columns) {
            QVERIFY(!column.interval.isEmpty());
            QVERIFY(column.verdict.isEmpty() && column.probability.isEmpty());
        }
        return;
    }
    QVERIFY(!check.checkable());
    QVERIFY2(check.reason.contains(problem), qPrintable(check.reason));
    QVERIFY(check.sentence.isEmpty());
    for (const HypothesisColumn& column : check.columns)
        QVERIFY(column.interval.isEmpty() && column.centre.isEmpty());
    QVERIFY(ScoreCheckRows(check).empty());
    QVERIFY(ScoreCheckMimeData(check) == nullptr);
    // The row is still listed.
    QCOMPARE(check.row.name, row.name);
}

void ScoreCheckTest::levels()
{
    // The default is the row's own level; other numbers count as it.
    QCOMPARE(DefaultCheckLevel(Row(QStringLiteral("A"), 1, 0, 1, 90, 0, 10)), k10);
    QCOMPARE(DefaultCheckLevel(Row(QStringLiteral("A"), 1, 0, 1, 90, 0, 5)), k5);
    ComparedRow restored = Iq(65, 95);
    restored.source.reset();
    QCOMPARE(DefaultCheckLevel(restored), k10);
    QCOMPARE(CheckScore(Iq(140, 97), 7, QString(), CutoffDirection::Below, Hypothesis::Regression)
                 .column(Hypothesis::Regression)
                 .interval,
             QStringLiteral("134 bis 144"));
    // The note names both quantiles of each level.
    QCOMPARE(LevelNote(k10), "10" + kNbsp +
                                 "%: Intervalle mit z = 1.644810267 (zweiseitig, wie die "
                                 "Klassifikation), Trennwert mit z = 1.282 (einseitig)");
    QVERIFY(LevelNote(k1).contains(QLatin1String("z = 2.5758293035489004 (zweiseitig)")));
    QVERIFY(LevelNote(k1).contains(QLatin1String("z = 2.326 (einseitig)")));
}

void ScoreCheckTest::sentence()
{
    const ComparedRow row = Row(QStringLiteral("Gesamt-IQ"), 65, 100, 15, 95);
    const ScoreCheck regression =
        CheckScore(row, k5, QStringLiteral("70"), CutoffDirection::Below, Hypothesis::Regression);
    QCOMPARE(regression.sentence,
             "Unter der Regressionshypothese beträgt der geschätzte wahre Wert von „Gesamt-IQ“ "
             "(Testwert 65; M = 100, SD = 15, rtt = .95) 66.75; er liegt mit 95" +
                 kNbsp +
                 "% Sicherheit zwischen 60 und 73 (PR <1 bis 4) und bei einer "
                 "Irrtumswahrscheinlichkeit von 5" +
                 kNbsp +
                 "% nicht bedeutsam unter 70 (einseitig, obere Grenze 72; Wahrscheinlichkeit, "
                 "dass der wahre Wert unter 70 liegt: 84.0" +
                 kNbsp + "%).");
    const ScoreCheck equivalence =
        CheckScore(row, k5, QString(), CutoffDirection::Above, Hypothesis::Equivalence);
    QCOMPARE(equivalence.sentence,
             "Unter der Äquivalenzhypothese liegt der wahre Wert von „Gesamt-IQ“ (Testwert 65; "
             "M = 100, SD = 15, rtt = .95) mit 95" +
                 kNbsp + "% Sicherheit zwischen 58 und 72 (PR <1 bis 3).");
    QVERIFY(!regression.note.isEmpty());
}

// The report: the sentence before the table in both forms; the table has one row per
// hypothesis, and a name's markup stays text.
void ScoreCheckTest::report()
{
    const ScoreCheck check =
        CheckScore(Row(QStringLiteral("A<b>&"), 65, 100, 15, 95), k5, QStringLiteral("70"),
                   CutoffDirection::Below, Hypothesis::Regression);
    const std::unique_ptr<QMimeData> data = ScoreCheckMimeData(check);
    QVERIFY(data != nullptr);
    const QString text = data->text();
    QVERIFY(text.startsWith(check.sentence + "\n\nHypothese\tMittelpunkt\t"));
    // The header says what the probability is of.
    QVERIFY(text.contains("\tUrteil\tWahrscheinlichkeit, dass der wahre Wert unter 70 liegt\n"));
    QVERIFY(text.contains("\nRegressionshypothese\t66.75\t3.2692\t60 bis 73\tPR <1 bis 4\t72\t"
                          "nicht bedeutsam unter 70\t84.0" +
                          kNbsp + "%\n"));
    QCOMPARE(text.count('\n'), 5);
    const QString html = QString::fromUtf8(data->data("text/html"));
    const qsizetype paragraph = html.indexOf("<p>Unter der Regressionshypothese");
    QVERIFY(paragraph > 0 && paragraph < html.indexOf("<table"));
    QVERIFY(html.contains("„A&lt;b&gt;&amp;“"));
    QVERIFY(!html.contains("A<b>"));
    QCOMPARE(html.count("<tr>"), 3);
    QVERIFY(html.contains("<td>Äquivalenzhypothese</td><td>65</td><td>3.3541</td>"));
}

QTEST_APPLESS_MAIN(ScoreCheckTest)
#include "scorecheck_test.moc"
