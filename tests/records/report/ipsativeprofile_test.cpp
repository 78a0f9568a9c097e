// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Strengths and weaknesses of a profile: the rows chosen, the rows left out with their reasons,
// the numbers in the scale's points or in z units, the table and the sentences.
#include "records/report/ipsativeprofile.h"

#include <QTest>

using namespace mirelo;

namespace
{

struct Row {
    const char* name;
    const char* score;
    const char* mean;
    const char* sd;
    int reliability; // 0: not kept
};

std::vector<ProfileRow> RowsOf(const std::vector<Row>& rows)
{
    RecordStore store;
    for (const Row& row : rows) {
        const QString score = QString::fromUtf8(row.score);
        const double value = score.toDouble();
        const double sd = QString::fromUtf8(row.sd).toDouble();
        std::optional<ClassificationSource> source;
        if (row.reliability > 0)
            source = ClassificationSource{
                value, QString::fromUtf8(row.mean).toDouble(), sd, row.reliability, 10, 0};
        const QString lower = QString::number(value - 5);
        const QString upper = QString::number(value + 5);
        (void)store.AddRecord({QString::fromUtf8(row.name), score, QString::fromUtf8(row.mean),
                               QString::fromUtf8(row.sd), lower, upper, "P-M-K",
                               "durchschnittlich"},
                              source);
    }
    return ProfileRows(store);
}

const std::vector<Row> kIq = {{"Sprachverständnis", "118", "100", "15", 96},
                              {"Wahrnehmung", "107", "100", "15", 95},
                              {"Arbeitsgedächtnis", "77", "100", "15", 94},
                              {"Verarbeitung", "68", "100", "15", 90}};

} // namespace

class IpsativeProfileTest : public QObject
{
    Q_OBJECT

private slots:
    void workedExample_data();
    void workedExample();
    void rowsLeftOut();
    void mixedScalesInZUnits();
    void noneSignificant();
    void tableShowsWhatDecides_data();
    void tableShowsWhatDecides();
    void tableAsTsvAndHtml();
    void copiedTextAndPage();
    void meanText();
};

void IpsativeProfileTest::workedExample_data()
{
    QTest::addColumn<int>("correction");
    QTest::addColumn<QList<double>>("critical");

    QTest::newRow("keine") << int(Correction::None) << QList<double>{5.549, 5.925, 6.280, 7.532};
    QTest::newRow("Bonferroni") << int(Correction::Bonferroni)
                                << QList<double>{7.07, 7.55, 8.00, 9.60};
}

// IQ 118, 107, 77, 68 with reliabilities .96 .. .90 at 5 %: mean 92.5, deviations +25.5,
// +14.5, -15.5, -24.5 points; two strengths and two weaknesses either way.
void IpsativeProfileTest::workedExample()
{
    QFETCH(int, correction);
    QFETCH(QList<double>, critical);

    const std::vector<ProfileRow> rows = RowsOf(kIq);
    const IpsativeFindings findings =
        AnalyseIpsative(rows, {}, 5, static_cast<Correction>(correction));
    QVERIFY(findings.computed);
    QVERIFY(findings.inScalePoints);
    QCOMPARE(findings.taking, 4);
    QVERIFY(findings.leftOut.empty());
    QVERIFY(std::fabs(findings.personMean - 92.5) < 1e-9);
    const double deviations[] = {25.5, 14.5, -15.5, -24.5};
    const int directions[] = {1, 1, -1, -1};
    QCOMPARE(findings.rows.size(), 4U);
    for (size_t i = 0; i < 4; ++i) {
        const IpsativeRow& row = findings.rows[i];
        QCOMPARE(row.row, static_cast<int>(i));
        QVERIFY2(std::fabs(row.deviation - deviations[i]) < 1e-9, qPrintable(QString::number(i)));
        QVERIFY2(std::fabs(row.critical - critical[static_cast<qsizetype>(i)]) < 0.005,
                 qPrintable(QString::number(row.critical)));
        QCOMPARE(row.direction, directions[i]);
    }

    const QString text = IpsativeText(rows, findings, 5, static_cast<Correction>(correction));
    QVERIFY2(text.startsWith("Stärken und Schwächen gegenüber dem eigenen Mittelwert (92.5) "),
             qPrintable(text));
    QVERIFY2(
        text.contains("„Sprachverständnis“ (118) ist eine relative Stärke: 25.5 Punkte über dem "
                      "eigenen Mittelwert"),
        qPrintable(text));
    QVERIFY2(text.contains("„Verarbeitung“ (68) ist eine relative Schwäche: 24.5 Punkte unter dem "
                           "eigenen Mittelwert"),
             qPrintable(text));
    QCOMPARE(text.count("ist eine "), 4);
}

// Rows that cannot take part or were not chosen are named with their reason; with fewer than
// three left the analysis says so.
void IpsativeProfileTest::rowsLeftOut()
{
    std::vector<Row> table = kIq;
    table.push_back({"Fragebogen", "60", "50", "10", 0});
    table.push_back({"Ohne Streuung", "5", "5", "0", 80});
    const std::vector<ProfileRow> rows = RowsOf(table);

    const IpsativeFindings all = AnalyseIpsative(rows, {}, 5, Correction::Holm);
    QVERIFY(all.computed);
    QCOMPARE(all.taking, 4);
    QVERIFY(all.inScalePoints); // the rows left out do not make the units z
    const QString text = IpsativeText(rows, all, 5, Correction::Holm);
    QVERIFY2(text.contains("Nicht einbezogen, weil ihre Reliabilität nicht gespeichert ist "
                           "(Zeilen einer älteren Sitzung): „Fragebogen“."),
             qPrintable(text));
    QVERIFY2(text.contains("Nicht einbezogen, weil die Skala keine Streuung hat (SD 0): "
                           "„Ohne Streuung“."),
             qPrintable(text));

    const IpsativeFindings two =
        AnalyseIpsative(rows, {true, false, true, false, true, true}, 5, Correction::Holm);
    QVERIFY(!two.computed);
    QCOMPARE(two.taking, 2);
    const QString twoText = IpsativeText(rows, two, 5, Correction::Holm);
    QVERIFY2(twoText.startsWith("Für Stärken und Schwächen braucht es mindestens drei "
                                "einbezogene Zeilen"),
             qPrintable(twoText));
    QVERIFY2(twoText.contains("Nicht einbezogen, weil abgewählt: „Wahrnehmung“, "
                              "„Verarbeitung“."),
             qPrintable(twoText));
    QVERIFY(IpsativeTableOf(rows, two).cells.empty());
}

// Rows of different scales are weighed in z units, and the table and sentences say so.
void IpsativeProfileTest::mixedScalesInZUnits()
{
    const std::vector<ProfileRow> rows = RowsOf({{"IQ", "130", "100", "15", 95},
                                                 {"T Lesen", "50", "50", "10", 90},
                                                 {"T Rechnen", "30", "50", "10", 90}});
    const IpsativeFindings findings = AnalyseIpsative(rows, {}, 5, Correction::None);
    QVERIFY(findings.computed);
    QVERIFY(!findings.inScalePoints);
    QVERIFY(std::fabs(findings.personMean - 0.0) < 1e-9); // z 2, 0, -2
    QVERIFY(std::fabs(findings.rows[0].deviation - 2.0) < 1e-9);
    const IpsativeTable table = IpsativeTableOf(rows, findings);
    QCOMPARE(table.header[2], QString("Abweichung vom eigenen Mittelwert (z-Einheiten)"));
    QCOMPARE(table.cells[0][2], QString("+2.00"));
    QCOMPARE(table.cells[1][2], QString("0.00"));
    QCOMPARE(table.cells[2][2], QString("-2.00"));
    const QString text = IpsativeText(rows, findings, 5, Correction::None);
    QVERIFY2(text.contains(
                 "„IQ“ (130; M = 100, SD = 15) ist eine relative Stärke: 2.00 z-Einheiten über"),
             qPrintable(text));
    QVERIFY2(text.contains("Angaben in z-Einheiten"), qPrintable(text));
}

// A flat profile has neither; the sentence says so.
void IpsativeProfileTest::noneSignificant()
{
    const std::vector<ProfileRow> rows = RowsOf({{"A", "101", "100", "15", 90},
                                                 {"B", "99", "100", "15", 90},
                                                 {"C", "100", "100", "15", 90}});
    const IpsativeFindings findings = AnalyseIpsative(rows, {}, 5, Correction::Holm);
    QVERIFY(findings.computed);
    for (const IpsativeRow& row : findings.rows)
        QCOMPARE(row.direction, 0);
    const QString text = IpsativeText(rows, findings, 5, Correction::Holm);
    QVERIFY2(text.contains("Keine Zeile weicht bedeutsam vom eigenen Mittelwert ab."),
             qPrintable(text));
    QVERIFY2(text.contains("Irrtumswahrscheinlichkeit von 5\u00A0% (Korrektur: Bonferroni-Holm)"),
             qPrintable(text));
    const IpsativeTable table = IpsativeTableOf(rows, findings);
    for (const QStringList& cells : table.cells)
        QCOMPARE(cells[5], QString("–"));
}

// Every row shows numbers a reader sets against one threshold to reach its verdict: the
// correction's adjusted p against alpha, printed until it agrees, and the deviation against a
// critical deviation only where the step-down tested the row.
void IpsativeProfileTest::tableShowsWhatDecides_data()
{
    QTest::addColumn<QStringList>("scores");
    QTest::addColumn<int>("correction");
    QTest::addColumn<QString>("pHeader");
    QTest::addColumn<QList<QStringList>>("cells"); // deviation, critical, p, verdict
    QTest::addColumn<QString>("stepDown");         // part of the sentences, or empty

    // IQ 109, 91, 100 (r .90), 5 %: equal |deviations| 9 points, p .0201 each. Holm tests the
    // first at .05 / 3 (critical 9.27) and stops: the second is not tested, whatever its own
    // critical deviation at .05 / 2 (8.68) would say, and both have the adjusted p .0604.
    QTest::newRow("Holm stops at the first of a tie")
        << QStringList{"109", "91", "100"} << int(Correction::Holm)
        << "p (korrigiert: Bonferroni-Holm)"
        << QList<QStringList>{{"+9.0", "9.3", ".060", "–"},
                              {"-9.0", "–", ".060", "–"},
                              {"0.0", "–", "1.000", "–"}}
        << "Die schrittweise Prüfung nach Bonferroni-Holm endete bei „A“;";
    QTest::newRow("Bonferroni") << QStringList{"109", "91", "100"} << int(Correction::Bonferroni)
                                << "p (korrigiert: Bonferroni)"
                                << QList<QStringList>{{"+9.0", "9.3", ".060", "–"},
                                                      {"-9.0", "9.3", ".060", "–"},
                                                      {"0.0", "9.3", "1.000", "–"}}
                                << "";
    QTest::newRow("no correction")
        << QStringList{"109", "91", "100"} << int(Correction::None) << "p"
        << QList<QStringList>{{"+9.0", "7.6", ".020", "relative Stärke"},
                              {"-9.0", "7.6", ".020", "relative Schwäche"},
                              {"0.0", "7.6", "1.000", "–"}}
        << "";
    // p .04973 would read ".050", the level itself, beside a strength: one digit more.
    QTest::newRow("p just below the level")
        << QStringList{"107.6", "92.4", "100"} << int(Correction::None) << "p"
        << QList<QStringList>{{"+7.60", "7.59", ".0497", "relative Stärke"},
                              {"-7.60", "7.59", ".0497", "relative Schwäche"},
                              {"0.00", "7.59", "1.000", "–"}}
        << "";
}

void IpsativeProfileTest::tableShowsWhatDecides()
{
    QFETCH(QStringList, scores);
    QFETCH(int, correction);
    QFETCH(QString, pHeader);
    QFETCH(QList<QStringList>, cells);
    QFETCH(QString, stepDown);

    std::vector<Row> table;
    std::vector<QByteArray> texts;
    for (const QString& score : scores)
        texts.push_back(score.toUtf8());
    const char* names[] = {"A", "B", "C"};
    for (std::size_t i = 0; i < texts.size(); ++i)
        table.push_back({names[i], texts[i].constData(), "100", "15", 90});
    const std::vector<ProfileRow> rows = RowsOf(table);
    const auto chosen = static_cast<Correction>(correction);
    const IpsativeFindings findings = AnalyseIpsative(rows, {}, 5, chosen);
    const IpsativeTable result = IpsativeTableOf(rows, findings);
    QCOMPARE(result.header[4], pHeader);
    QCOMPARE(result.cells.size(), std::size_t(cells.size()));
    for (qsizetype i = 0; i < cells.size(); ++i)
        QCOMPARE(result.cells[static_cast<std::size_t>(i)].mid(2), cells[i]);
    const QString text = IpsativeText(rows, findings, 5, chosen);
    if (stepDown.isEmpty())
        QVERIFY2(!text.contains("schrittweise"), qPrintable(text));
    else
        QVERIFY2(text.contains(stepDown), qPrintable(text));
}

void IpsativeProfileTest::tableAsTsvAndHtml()
{
    std::vector<Row> table = kIq;
    table[0].name = "A & <B>";
    const std::vector<ProfileRow> rows = RowsOf(table);
    const IpsativeTable result =
        IpsativeTableOf(rows, AnalyseIpsative(rows, {}, 5, Correction::Bonferroni));
    QCOMPARE(result.cells.size(), 4U);
    QCOMPARE(result.cells[0][0], QString("A & <B>"));
    QCOMPARE(result.cells[0][2], QString("+25.5"));
    QCOMPARE(result.cells[0][3], QString("7.1"));
    QCOMPARE(result.cells[0][4], QString("< .001"));
    QCOMPARE(result.cells[0][5], QString("relative Stärke"));
    QCOMPARE(result.cells[3][5], QString("relative Schwäche"));

    const QStringList lines = IpsativeTableTsv(result).split('\n');
    QCOMPARE(lines.size(), 6); // header, four rows, the closing line break
    QCOMPARE(lines[1].split('\t'), result.cells[0]);
    const QString html = IpsativeTableHtml(result);
    QVERIFY(html.contains("<td>A &amp; &lt;B&gt;</td>"));
    QCOMPARE(html.count("<tr>"), 5);
}

// What the profile window copies: pairs, table, sentences, in that order, as text and as a
// page; a name with markup characters stays text in every part of the page.
void IpsativeProfileTest::copiedTextAndPage()
{
    std::vector<Row> table = kIq;
    table[0].name = "A & <B> \"C\"";
    const std::vector<ProfileRow> rows = RowsOf(table);
    const IpsativeFindings findings = AnalyseIpsative(rows, {}, 5, Correction::Holm);
    const IpsativeTable result = IpsativeTableOf(rows, findings);
    const QString sentences = IpsativeText(rows, findings, 5, Correction::Holm);
    const QString pairs = "Paare:\n„A & <B> \"C\"“ liegt über „Wahrnehmung“.";

    QCOMPARE(IpsativeCopyText(pairs, result, sentences),
             pairs + "\n\n" + IpsativeTableTsv(result) + "\n" + sentences);

    const QString page = IpsativeCopyHtml(pairs, result, sentences);
    QVERIFY(page.startsWith("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>\n"
                            "<p>Paare:<br>\n„A &amp; &lt;B&gt; &quot;C&quot;“ liegt über "
                            "„Wahrnehmung“.</p>\n<table>"));
    QVERIFY(page.endsWith("</table>\n<p>" +
                          QString(sentences).toHtmlEscaped().replace("\n", "<br>\n") +
                          "</p>\n</body></html>\n"));
    QVERIFY(page.contains(IpsativeTableHtml(result)));
    QVERIFY(!page.contains("<B>"));
}

// The person's mean: a decimal more than the scores in the scale's points, z with two
// decimals for mixed scales, nothing without a result.
void IpsativeProfileTest::meanText()
{
    const std::vector<ProfileRow> iq = RowsOf(kIq);
    QCOMPARE(IpsativeMeanText(iq, AnalyseIpsative(iq, {}, 5, Correction::None)), QString("92.5"));
    std::vector<Row> mixed = kIq;
    mixed.push_back({"Fragebogen", "70", "50", "10", 88});
    const std::vector<ProfileRow> rows = RowsOf(mixed);
    // z: 1.2, 0.4667, -1.5333, -2.1333 and 2; their mean is 0.
    QCOMPARE(IpsativeMeanText(rows, AnalyseIpsative(rows, {}, 5, Correction::None)),
             QString("z = 0.00"));
    QCOMPARE(
        IpsativeMeanText(iq, AnalyseIpsative(iq, {true, true, false, false}, 5, Correction::None)),
        QString());
}

QTEST_GUILESS_MAIN(IpsativeProfileTest)
#include "ipsativeprofile_test.moc"
