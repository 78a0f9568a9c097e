// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Comparing two classification rows: the numbers, units, verdict and report sentence the
// comparison window shows, and why rows cannot be compared.
#include "records/report/scorecomparison.h"

#include <QTest>

using namespace mirelo;

// Runs pairs of classification rows through CompareRows and checks the result as the exact German
// text a user reads. The data functions build rows with Row, and where needed strip their source
// with Restored; the test of the same name then fetches one case at a time, either with a verdict
// or with a reason why there is none. Two further tests check how the rows themselves are listed
// and how ComparedRowOf reads them out of a RecordStore. Custom row types can be table columns
// only because the metatype is declared here, at global scope and before the first addColumn.
Q_DECLARE_METATYPE(mirelo::ComparedRow)

namespace
{

// A no-break space keeps the number and the percent sign on one line; an ordinary space in an
// expected text would fail the comparison although it looks the same.
const QString kNbspPercent = QStringLiteral("\u00A0%");

// A classification row as the main window adds it: cells as typed, with its source.
ComparedRow Row(int number, const QString& name, double score, double mean, double sd,
                int reliability, int decimals = 0)
{
    // The cells are text and the source keeps the doubles, so a test can change one without the
    // other. Reliability is given in hundredths, 90 for .90. The row's own level is fixed at 10 %,
    // so cases that expect 5 % or 1 % show that the level passed to CompareRows decides.
    return ComparedRow{number,
                       name,
                       QString::number(score),
                       QString::number(mean),
                       QString::number(sd),
                       ClassificationSource{score, mean, sd, reliability, 10, decimals}};
}

// The same row as a journal of an older version gives it back: no source.
ComparedRow Restored(ComparedRow row)
{
    // The row came in by value, so the caller's row keeps its source and can be used again in
    // other cases.
    row.source.reset();
    return row;
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data is not a test
// itself: it is called before its namesake to fill the table, so the two names must stay in step.
class ScoreComparisonTest : public QObject
{
    Q_OBJECT

private slots:
    void compared_data();
    void compared();
    void notComparable_data();
    void notComparable();
    void rowsAsListed();
    void rowsOfTheStore();
};

// Levels are indices: 0 for 10 %, 1 for 5 %, 2 for 1 %. An empty expected sentence means the exact
// wording is not compared for that case.
void ScoreComparisonTest::compared_data()
{
    QTest::addColumn<ComparedRow>("first");
    QTest::addColumn<ComparedRow>("second");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("difference");
    QTest::addColumn<QString>("critical");
    QTest::addColumn<bool>("significant");
    QTest::addColumn<QString>("sentence");

    const ComparedRow wortschatz = Row(1, QStringLiteral("Wortschatz"), 62, 50, 10, 90);
    const ComparedRow rechnen = Row(2, QStringLiteral("Rechnen"), 45, 50, 10, 80);
    // The critical difference is z * SD * sqrt(2 - r1 - r2): 1.96 * 10 * sqrt(2 - .90 - .80) =
    // 10.74, printed as 11. The difference of 17 lies beyond it.
    QTest::newRow("T 62 and T 45 at 5%: bedeutsam")
        << wortschatz << rechnen << 1 << "17 Punkte"
        << "11 Punkte" << true
        << "Der Unterschied zwischen „Wortschatz“ (62) und „Rechnen“ (45) beträgt 17 Punkte und "
           "ist bei einer Irrtumswahrscheinlichkeit von 5\u00A0% bedeutsam (kritische Differenz "
           "11 Punkte).";
    // Swapping the rows swaps the names in the sentence, but the difference stays a positive 17
    // instead of turning into -17.
    QTest::newRow("the order of the rows is the order of the sentence")
        << rechnen << wortschatz << 1 << "17 Punkte"
        << "11 Punkte" << true
        << "Der Unterschied zwischen „Rechnen“ (45) und „Wortschatz“ (62) beträgt 17 Punkte und "
           "ist bei einer Irrtumswahrscheinlichkeit von 5\u00A0% bedeutsam (kritische Differenz "
           "11 Punkte).";

    // The worked example: SD 10, reliabilities .80, 5 %: 12.40 points.
    const ComparedRow t55 = Row(3, QStringLiteral("Gedächtnis"), 55, 50, 10, 80);
    const ComparedRow t45 = Row(4, QStringLiteral("Aufmerksamkeit"), 45, 50, 10, 80);
    QTest::newRow("T 55 and T 45, r .80 at 5%: nicht bedeutsam")
        << t55 << t45 << 1 << "10 Punkte"
        << "12 Punkte" << false
        << "Der Unterschied zwischen „Gedächtnis“ (55) und „Aufmerksamkeit“ (45) beträgt "
           "10 Punkte und ist bei einer Irrtumswahrscheinlichkeit von 5\u00A0% nicht bedeutsam "
           "(kritische Differenz 12 Punkte).";
    // 1.645 * 10 * sqrt(.40) = 10.40 also prints as 10. Two equal numbers already read as "not
    // beyond", which agrees with the verdict, so no decimals are added here.
    QTest::newRow("10 points against 10.40 at 10%: just not")
        << t55 << t45 << 0 << "10 Punkte"
        << "10 Punkte" << false
        << "Der Unterschied zwischen „Gedächtnis“ (55) und „Aufmerksamkeit“ (45) beträgt "
           "10 Punkte und ist bei einer Irrtumswahrscheinlichkeit von 10\u00A0% nicht bedeutsam "
           "(kritische Differenz 10 Punkte).";

    // 13 points: beyond 9.01 (10 %) and 10.74 (5 %), within 14.11 (1 %).
    const ComparedRow t58 = Row(5, QStringLiteral("Wortschatz"), 58, 50, 10, 90);
    QTest::newRow("13 points at 10%") << t58 << rechnen << 0 << "13 Punkte"
                                      << "9 Punkte" << true << QString();
    QTest::newRow("13 points at 5%") << t58 << rechnen << 1 << "13 Punkte"
                                     << "11 Punkte" << true << QString();
    // The pair that is significant at 10 % and 5 % no longer is at 1 %: 2.576 * 10 * sqrt(.30) =
    // 14.11 is more than 13.
    QTest::newRow("13 points at 1%")
        << t58 << rechnen << 2 << "13 Punkte"
        << "14 Punkte" << false
        << "Der Unterschied zwischen „Wortschatz“ (58) und „Rechnen“ (45) beträgt 13 Punkte und "
           "ist bei einer Irrtumswahrscheinlichkeit von 1\u00A0% nicht bedeutsam (kritische "
           "Differenz 14 Punkte).";
    // The result equals that of level 1 above: an index outside the three levels gives neither an
    // error nor an empty comparison.
    QTest::newRow("an unknown level counts as 5%") << t58 << rechnen << 7 << "13 Punkte"
                                                   << "11 Punkte" << true << QString();

    // Two decimals against one gives two for both numbers: 100.5 - 87.25 = 13.25, and 1.96 * 15 *
    // sqrt(.30) = 16.10 keeps its final zero. The scores in brackets stay as typed.
    QTest::newRow("decimals: the row with more decides")
        << Row(1, QStringLiteral("A"), 87.25, 100, 15, 85, 2)
        << Row(2, QStringLiteral("B"), 100.5, 100, 15, 85, 1) << 1 << "13.25 Punkte"
        << "16.10 Punkte" << false
        << "Der Unterschied zwischen „A“ (87.25) und „B“ (100.5) beträgt 13.25 Punkte und ist bei "
           "einer Irrtumswahrscheinlichkeit von 5\u00A0% nicht bedeutsam (kritische Differenz "
           "16.10 Punkte).";
    // The printed numbers tell the verdict: 12.4 against 12.3959... needs three decimals.
    QTest::newRow("62.4 and 50 at 5%: enough decimals to tell")
        << Row(1, QStringLiteral("A"), 62.4, 50, 10, 80)
        << Row(2, QStringLiteral("B"), 50, 50, 10, 80) << 1 << "12.400 Punkte"
        << "12.396 Punkte" << true
        << "Der Unterschied zwischen „A“ (62.4) und „B“ (50) beträgt 12.400 Punkte und ist bei "
           "einer Irrtumswahrscheinlichkeit von 5\u00A0% bedeutsam (kritische Differenz "
           "12.396 Punkte).";
    // Both sources ask for 0 decimals, yet the score 50.5 has one. Rounded to whole points the
    // difference would no longer match the two scores printed beside it.
    QTest::newRow("half a point: as many decimals as the score")
        << Row(1, QStringLiteral("A"), 50.5, 50, 10, 90)
        << Row(2, QStringLiteral("B"), 50, 50, 10, 90) << 1 << "0.5 Punkte"
        << "8.8 Punkte" << false << QString();
    // The line break becomes a space and the invisible direction mark U+202E is dropped; left in,
    // it could reverse the text that follows it in a pasted report.
    QTest::newRow("names made one line")
        << Row(1, QStringLiteral("Wort\nschatz\u202E"), 62, 50, 10, 90) << rechnen << 1
        << "17 Punkte"
        << "11 Punkte" << true
        << "Der Unterschied zwischen „Wort schatz“ (62) und „Rechnen“ (45) beträgt 17 Punkte und "
           "ist bei einer Irrtumswahrscheinlichkeit von 5\u00A0% bedeutsam (kritische Differenz "
           "11 Punkte).";
    // Exactly one point takes the singular "Punkt", while the critical difference, 1.96 * 10 *
    // sqrt(.20) = 8.77, keeps the plural.
    QTest::newRow("one point") << Row(1, QStringLiteral("A"), 51, 50, 10, 90)
                               << Row(2, QStringLiteral("B"), 50, 50, 10, 90) << 1 << "1 Punkt"
                               << "9 Punkte" << false << QString();
    // Equal scores are a valid comparison with difference 0, not a reason to refuse one, and zero
    // takes the plural.
    QTest::newRow("no difference") << Row(1, QStringLiteral("A"), 50, 50, 10, 90)
                                   << Row(2, QStringLiteral("B"), 50, 50, 10, 90) << 1 << "0 Punkte"
                                   << "9 Punkte" << false << QString();

    // Different scales are compared as standard scores: (115 - 100) / 15 = 1.0 and (45 - 50) / 10
    // = -0.5 lie 1.50 apart. The critical value drops the SD, 1.96 * sqrt(.30) = 1.07, and the
    // sentence names each scale because the raw scores alone would not explain the difference.
    QTest::newRow("IQ 115 and T 45: z units")
        << Row(1, QStringLiteral("Gedächtnis"), 115, 100, 15, 90) << rechnen << 1
        << "1.50 z-Einheiten"
        << "1.07 z-Einheiten" << true
        << "Der Unterschied zwischen „Gedächtnis“ (115; M = 100, SD = 15) und „Rechnen“ (45; "
           "M = 50, SD = 10) beträgt 1.50 z-Einheiten und ist bei einer Irrtumswahrscheinlichkeit "
           "von 5\u00A0% bedeutsam (kritische Differenz 1.07 z-Einheiten).";
    // Both scores lie one SD above their mean, so the difference is 0.00 although the raw scores
    // are 55 apart.
    QTest::newRow("IQ 115 and T 60 stand equally high")
        << Row(1, QStringLiteral("A"), 115, 100, 15, 90)
        << Row(2, QStringLiteral("B"), 60, 50, 10, 90) << 0 << "0.00 z-Einheiten"
        << "0.74 z-Einheiten" << false << QString();
    // An equal mean is not enough for scale points; the SD must match too. Here 20 / 10 = 2.00
    // stands against 0 / 20 = 0.
    QTest::newRow("same mean, other SD: z units")
        << Row(1, QStringLiteral("A"), 70, 50, 10, 90)
        << Row(2, QStringLiteral("B"), 50, 50, 20, 90) << 1 << "2.00 z-Einheiten"
        << "0.88 z-Einheiten" << true << QString();

    // A row without a name is called by its number, without quotation marks, so it cannot be taken
    // for a row named "Zeile 2".
    QTest::newRow("a row without a name")
        << wortschatz << Row(2, QString(), 45, 50, 10, 80) << 1 << "17 Punkte"
        << "11 Punkte" << true
        << "Der Unterschied zwischen „Wortschatz“ (62) und Zeile 2 (45) beträgt 17 Punkte und ist "
           "bei einer Irrtumswahrscheinlichkeit von 5\u00A0% bedeutsam (kritische Differenz "
           "11 Punkte).";
}

void ScoreComparisonTest::compared()
{
    QFETCH(ComparedRow, first);
    QFETCH(ComparedRow, second);
    QFETCH(int, level);
    QFETCH(QString, difference);
    QFETCH(QString, critical);
    QFETCH(bool, significant);
    QFETCH(QString, sentence);

    const ScoreComparison c = CompareRows(first, second, level);
    // A failed check leaves the function at once, so the reason is printed here before the empty
    // texts below could hide it.
    QVERIFY2(c.comparable(), qPrintable(c.reason));
    QCOMPARE(c.difference, difference);
    QCOMPARE(c.critical, critical);
    QCOMPARE(c.significant, significant);
    // The same mapping as the levels of the table, with 5 % for whatever is neither 0 nor 2; this
    // also covers the case with level 7.
    const QString percent = QStringLiteral("%1%2")
                                .arg(level == 0   ? 10
                                     : level == 2 ? 1
                                                  : 5)
                                .arg(kNbspPercent);
    QCOMPARE(c.verdict,
             (significant ? QStringLiteral("bedeutsam") : QStringLiteral("nicht bedeutsam")) +
                 QStringLiteral(" (Irrtumswahrscheinlichkeit ") + percent + u')');
    // The kind of unit is read off the expected difference, so a case needs no column of its own
    // for it.
    QVERIFY(c.units.contains(difference.endsWith(QLatin1String("z-Einheiten"))
                                 ? QStringLiteral("z-Einheiten")
                                 : QStringLiteral("Punkten der Skala")));
    // Cases without an expected sentence still go through the checks below, which hold for each
    // comparison.
    if (!sentence.isEmpty())
        QCOMPARE(c.sentence, sentence);
    // One line: a report sentence is pasted as it is.
    QVERIFY(!c.sentence.contains(u'\n'));
    QVERIFY(c.sentence.contains(c.difference) && c.sentence.contains(c.critical));
}

// The whole reason is compared, since its grammar changes with one or two affected rows and with
// named or unnamed ones.
void ScoreComparisonTest::notComparable_data()
{
    QTest::addColumn<ComparedRow>("first");
    QTest::addColumn<ComparedRow>("second");
    QTest::addColumn<QString>("problem");

    const ComparedRow wortschatz = Row(1, QStringLiteral("Wortschatz"), 62, 50, 10, 90);
    const ComparedRow rechnen = Row(2, QStringLiteral("Rechnen"), 45, 50, 10, 80);
    QTest::newRow("second restored from an older journal")
        << wortschatz << Restored(rechnen)
        << "Für „Rechnen“ ist keine Reliabilität gespeichert: die Zeile stammt aus der Sicherung "
           "einer älteren Programmversion. Ohne Reliabilität gibt es keine kritische Differenz. "
           "Berechnen Sie den Testwert neu und fügen Sie ihn der Tabelle wieder hinzu.";
    QTest::newRow("both restored")
        << Restored(wortschatz) << Restored(rechnen)
        << "Für „Wortschatz“ und „Rechnen“ ist keine Reliabilität gespeichert: die Zeilen stammen "
           "aus der Sicherung einer älteren Programmversion. Ohne Reliabilität gibt es keine "
           "kritische Differenz. Berechnen Sie die Testwerte neu und fügen Sie sie der Tabelle "
           "wieder hinzu.";
    // Each row has a different problem, but only one is reported: the missing reliability comes
    // before the SD of 0.
    QTest::newRow("restored and SD 0: the missing reliability first")
        << Restored(wortschatz) << Row(2, QStringLiteral("B"), 0, 0, 0, 90)
        << "Für „Wortschatz“ ist keine Reliabilität gespeichert: die Zeile stammt aus der "
           "Sicherung einer älteren Programmversion. Ohne Reliabilität gibt es keine kritische "
           "Differenz. Berechnen Sie den Testwert neu und fügen Sie ihn der Tabelle wieder hinzu.";
    QTest::newRow("first on a scale with SD 0")
        << Row(1, QStringLiteral("Eigene Skala"), 3, 3, 0, 90) << rechnen
        << "„Eigene Skala“ liegt auf einer Skala mit der Standardabweichung 0. Ohne Streuung "
           "lassen sich Testwerte nicht als Standardwerte vergleichen.";
    // "Zeile 6" comes from the row's number in the table, not from its place as the second row of
    // the pair.
    QTest::newRow("both on scales with SD 0, one unnamed")
        << Row(1, QStringLiteral("A"), 0, 0, 0, 90) << Row(6, QString(), 0, 0, 0, 90)
        << "„A“ und Zeile 6 liegen auf einer Skala mit der Standardabweichung 0. Ohne Streuung "
           "lassen sich Testwerte nicht als Standardwerte vergleichen.";
    // Each score is a finite double, but their difference of 3.4e308 is beyond the largest one,
    // about 1.8e308.
    QTest::newRow("difference beyond the double range")
        << Row(1, QStringLiteral("A"), 1.7e308, 0, 1, 90)
        << Row(2, QStringLiteral("B"), -1.7e308, 0, 1, 90)
        << "Die Testwerte lassen sich nicht vergleichen: ihr Unterschied übersteigt den "
           "Zahlenbereich.";
    // Here the difference of 1e308 still fits. The critical difference does not: even at 10 %,
    // 1.645 * 1.7e308 * sqrt(2 - .10 - .10) is about 3.75e308.
    QTest::newRow("critical points beyond the double range")
        << Row(1, QStringLiteral("A"), 1e308, 0, 1.7e308, 10)
        << Row(2, QStringLiteral("B"), 0, 0, 1.7e308, 10)
        << "Die Testwerte lassen sich nicht vergleichen: ihr Unterschied übersteigt den "
           "Zahlenbereich.";
}

void ScoreComparisonTest::notComparable()
{
    QFETCH(ComparedRow, first);
    QFETCH(ComparedRow, second);
    QFETCH(QString, problem);

    // The reason must not depend on the level, and no result may be left half filled: a number or
    // verdict beside a reason could be read as valid.
    for (int level = 0; level < 3; ++level) {
        const ScoreComparison c = CompareRows(first, second, level);
        QVERIFY(!c.comparable());
        QCOMPARE(c.reason, problem);
        QVERIFY(c.difference.isEmpty() && c.critical.isEmpty() && c.verdict.isEmpty());
        QVERIFY(c.sentence.isEmpty());
        QVERIFY(!c.significant);
    }
}

void ScoreComparisonTest::rowsAsListed()
{
    ComparedRow typed = Row(3, QStringLiteral("Rechnen"), 45.5, 50, 10, 85);
    typed.score = QStringLiteral("45.50"); // the cells as typed
    typed.mean = QStringLiteral("50.0");
    // The second row has no source, so this pair cannot be compared; both rows must still be
    // listed in full, with "nicht gespeichert" in place of the reliability. The texts come from
    // the cells, hence 45.50 and not the 45.5 of the source.
    const ScoreComparison c = CompareRows(typed, Restored(Row(7, QString(), 60, 50, 10, 5)), 1);
    QCOMPARE(c.rows[0].name, QStringLiteral("Rechnen"));
    QCOMPARE(c.rows[0].score, QStringLiteral("45.50"));
    QCOMPARE(c.rows[0].scale, QStringLiteral("M = 50.0, SD = 10"));
    QCOMPARE(c.rows[0].reliability, QStringLiteral(".85"));
    QCOMPARE(c.rows[1].name, QStringLiteral("Zeile 7"));
    QCOMPARE(c.rows[1].reliability, QStringLiteral("nicht gespeichert"));
    // .05 reads as such, not as .5.
    QCOMPARE(CompareRows(Row(1, "A", 1, 0, 1, 5), typed, 1).rows[0].reliability,
             QStringLiteral(".05"));
}

// Row numbers start at 1, so number 1 is the record added first. Name, score, mean and SD are the
// first four cells of a record.
void ScoreComparisonTest::rowsOfTheStore()
{
    RecordStore store;
    QVERIFY(store.AddRecord({"Wortschatz", "62", "50", "10", "58", "66", "P-M-K", "x"},
                            ClassificationSource{62, 50, 10, 90, 10, 0}));
    // Added without a source, this record must come back with an empty one, not with a source made
    // up from its cells; that is what marks a row as not comparable.
    QVERIFY(store.AddRecord({"Rechnen", "45", "50", "10", "40", "50", "P-M-K", "y"}));
    const ComparedRow first = ComparedRowOf(store, 1);
    const ComparedRow second = ComparedRowOf(store, 2);
    QCOMPARE(first.number, 1);
    QCOMPARE(first.name, QStringLiteral("Wortschatz"));
    QCOMPARE(first.score, QStringLiteral("62"));
    QCOMPARE(first.mean, QStringLiteral("50"));
    QCOMPARE(first.sd, QStringLiteral("10"));
    // The extra brackets are needed: without them the macro would take the commas inside the
    // braces as separating its own arguments.
    QCOMPARE(first.source, (ClassificationSource{62, 50, 10, 90, 10, 0}));
    QCOMPARE(second.number, 2);
    QCOMPARE(second.source, std::nullopt);
}

// The class is defined in this source file, so the generated moc code has to be included at its
// end; without it the test would not link.
QTEST_APPLESS_MAIN(ScoreComparisonTest)
#include "scorecomparison_test.moc"
