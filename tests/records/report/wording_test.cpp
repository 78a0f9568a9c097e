// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The report wording: names and quotes keep to one line and one writing direction, numbers
// never show more digits than they carry, and the difference and the critical difference are
// printed so that comparing the two printed numbers gives the printed verdict.
#include "calc/difference.h"
#include "calc/numbers.h"
#include "records/report/wording.h"

#include <QTest>

#include <cmath>

using namespace mirelo;

namespace
{

const QChar kNbsp(0x00A0);

// The number at the front of an amount ("12.396 Punkte" -> 12.396).
double Leading(const QString& amount)
{
    return ParseDecimal(amount.section(QLatin1Char(' '), 0, 0).toStdString());
}

} // namespace

class WordingTest : public QObject
{
    Q_OBJECT

private slots:
    void names_data();
    void names();
    void shownNumbers_data();
    void shownNumbers();
    void differences_data();
    void differences();
    void differencesTellTheVerdict();
    void amounts();
    void keptTogether_data();
    void keptTogether();
    void pTexts_data();
    void pTexts();
    void probabilitiesAgainstConfidence_data();
    void probabilitiesAgainstConfidence();
};

void WordingTest::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("rowName");
    QTest::addColumn<QString>("quoted");

    QTest::newRow("plain") << "Wortschatz"
                           << "Wortschatz"
                           << "„Wortschatz“";
    QTest::newRow("empty") << ""
                           << "Zeile 4"
                           << "Zeile 4";
    QTest::newRow("blank") << "   "
                           << "Zeile 4"
                           << "Zeile 4";
    QTest::newRow("line break and tab") << "Wort\nschatz\tA"
                                        << "Wort schatz A"
                                        << "„Wort schatz A“";
    QTest::newRow("CR LF is one break") << "A\r\nB"
                                        << "A B"
                                        << "„A B“";
    QTest::newRow("right-to-left override") << "Test\u202Eabc"
                                            << "Testabc"
                                            << "„Testabc“";
    QTest::newRow("isolates") << "\u2067Test\u2069"
                              << "Test"
                              << "„Test“";
    QTest::newRow("only controls") << "\n\u202E"
                                   << "Zeile 4"
                                   << "Zeile 4";
}

void WordingTest::names()
{
    QFETCH(QString, name);
    QFETCH(QString, rowName);
    QFETCH(QString, quoted);
    QCOMPARE(RowName(name, 4), rowName);
    QCOMPARE(QuotedRowName(name, 4), quoted);
    // A title in a question is held on one line: no blank inside the quotes is left to break.
    if (!quoted.startsWith(u'Z')) {
        const QString unbroken = QuotedUnbroken(name);
        QVERIFY(!unbroken.contains(u' '));
        QCOMPARE(QString(unbroken).replace(QChar(0x00A0), u' '), quoted);
    }
}

void WordingTest::shownNumbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");

    QTest::newRow("as asked") << 12.4 << 3 << "12.400";
    QTest::newRow("no padding past the carried digits") << 10.7351649 << 20 << "10.7351649";
    QTest::newRow("large: no decimals left") << 123456789.0 << 2 << "123456789";
    QTest::newRow("beyond nine digits: exponent") << 1e300 << 2 << "1E+300";
    QTest::newRow("small") << 0.125 << 2 << "0.13";
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 2 << "";
}

void WordingTest::shownNumbers()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(ShownNumber(value, decimals), text);
    QVERIFY(CarriedDecimals(value, decimals) <= kMostShownDecimals);
}

void WordingTest::differences_data()
{
    QTest::addColumn<double>("difference");
    QTest::addColumn<double>("critical");
    QTest::addColumn<bool>("significant");
    QTest::addColumn<bool>("points");
    QTest::addColumn<int>("fewest");
    QTest::addColumn<QString>("shownDifference");
    QTest::addColumn<QString>("shownCritical");

    const double criticalT80 = *CriticalDifference(0.8, 0.8, kZTwoSided5Percent) * 10; // 12.3959...
    // T 62.4 against T 50 at 5 %: 12.4 reads equal to 12.4 and 12.40 to 12.40.
    QTest::newRow("62.4 against 50") << 12.4 << criticalT80 << true << true << 1 << "12.400 Punkte"
                                     << "12.396 Punkte";
    QTest::newRow("the same, the other way round")
        << -12.4 << criticalT80 << true << true << 1 << "12.400 Punkte"
        << "12.396 Punkte";
    // Not significant and already reading no larger: nothing added.
    QTest::newRow("12.38 not significant")
        << 12.38 << criticalT80 << false << true << 0 << "12 Punkte"
        << "12 Punkte";
    QTest::newRow("17 against 8.77") << 17.0 << 8.7650 << true << true << 0 << "17 Punkte"
                                     << "9 Punkte";
    // Rounded up, 12.46 would read as 12 against 12: one more decimal tells.
    QTest::newRow("one more decimal") << 12.46 << 12.44 << true << true << 0 << "12.5 Punkte"
                                      << "12.4 Punkte";
    QTest::newRow("half a point is not one point")
        << 0.5 << 0.1 << true << true << 1 << "0.5 Punkte"
        << "0.1 Punkte";
    QTest::newRow("one point") << 1.0 << 0.4 << true << true << 0 << "1 Punkt"
                               << "0 Punkte";
    QTest::newRow("z units") << 2.7 << 1.24 << true << false << 2 << "2.70 z-Einheiten"
                             << "1.24 z-Einheiten";
    // Rounding keeps the order, so a difference that is not significant never needs more.
    QTest::newRow("z units, not significant")
        << 1.2449 << 1.2451 << false << false << 2 << "1.24 z-Einheiten"
        << "1.25 z-Einheiten";
    // A tie the verdict calls not significant may read equal.
    QTest::newRow("equal") << 10.0 << 10.0 << false << true << 0 << "10 Punkte"
                           << "10 Punkte";
    // Absurd numbers stop at the digits they carry.
    QTest::newRow("huge") << 1e300 << 1e299 << true << true << 3 << "1E+300 Punkte"
                          << "1E+299 Punkte";
}

void WordingTest::differences()
{
    QFETCH(double, difference);
    QFETCH(double, critical);
    QFETCH(bool, significant);
    QFETCH(bool, points);
    QFETCH(int, fewest);
    QFETCH(QString, shownDifference);
    QFETCH(QString, shownCritical);

    const ShownDifference shown =
        ShowDifference(difference, critical, significant,
                       points ? DifferenceUnits::ScalePoints : DifferenceUnits::ZUnits, fewest);
    QCOMPARE(shown.difference, shownDifference);
    QCOMPARE(shown.critical, shownCritical);
}

// Over a grid of differences near their critical difference, the printed numbers always tell
// the verdict the calculation reached, with the same number of decimals on both sides.
void WordingTest::differencesTellTheVerdict()
{
    const int reliabilities[] = {70, 80, 85, 90, 95};
    const double zs[] = {kZTwoSided10Percent, kZTwoSided5Percent, kZTwoSided1Percent};
    int checked = 0;
    for (const int r1 : reliabilities) {
        for (const int r2 : reliabilities) {
            for (const double z : zs) {
                const double criticalZ = *CriticalDifference(r1 / 100.0, r2 / 100.0, z);
                const double critical = criticalZ * 10;
                for (int step = -30; step <= 30; ++step) {
                    const double difference = critical + step * 0.001;
                    const bool significant = IsSignificantDifference(difference, critical);
                    for (const int fewest : {0, 1, 2}) {
                        const ShownDifference shown =
                            ShowDifference(difference, critical, significant,
                                           DifferenceUnits::ScalePoints, fewest);
                        const bool readsLarger =
                            Leading(shown.difference) > Leading(shown.critical);
                        QVERIFY2(readsLarger == significant,
                                 qPrintable(shown.difference + " / " + shown.critical));
                        QVERIFY(shown.decimals >= fewest);
                        ++checked;
                    }
                }
            }
        }
    }
    QVERIFY(checked > 10000);
}

// A label wraps a sentence only between words, never inside a number with its symbols; the
// text between stays as it was.
void WordingTest::keptTogether_data()
{
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("kept"); // "~" a non-breaking space, "^" a word joiner
    QTest::newRow("coefficient") << "(Testwert 62; M = 50, SD = 10, rtt = .95)"
                                 << "(Testwert 62; M~=~50, SD~=~10, rtt~=~.^95)";
    QTest::newRow("negative z") << "z = -1.04 und z = −0.5"
                                << "z~=~-^1.04 und z~=~−^0.5";
    QTest::newRow("percent and ranks") << "mit 95 % Sicherheit (PR 84 bis 98, PR <1)"
                                       << "mit 95~% Sicherheit (PR~84 bis 98, PR~<1)";
    QTest::newRow("p below") << "p < .001, p ≤ .05"
                             << "p~<~.^001, p~≤~.^05";
    QTest::newRow("words and hyphens stay") << "Bonferroni-Holm, 1.5-fach"
                                            << "Bonferroni-Holm, 1.5-fach";
    QTest::newRow("already kept") << QString("95") + kNbsp + "%"
                                  << "95~%";
}

void WordingTest::keptTogether()
{
    QFETCH(QString, sentence);
    QFETCH(QString, kept);
    kept.replace(u'~', kNbsp).replace(u'^', QChar(0x2060));
    QCOMPARE(KeptTogether(sentence), kept);
}

void WordingTest::amounts()
{
    QCOMPARE(PercentText(5), QString("5") + kNbsp + "%");
    QCOMPARE(ErrorProbabilityNote(10), QString("Irrtumswahrscheinlichkeit 10") + kNbsp + "%");
    QCOMPARE(ReliabilityWords(90), QString(".90"));
    QCOMPARE(ReliabilityWords(100), QString("1.00"));
    QCOMPARE(ScaleWords("50", "10"), QString("M = 50, SD = 10"));
    QCOMPARE(PercentileRankWords(60, 70, 50, 10), QString("PR 84 bis 98"));
    QCOMPARE(PercentileRankWords(60, 70, 50, 10, QString::fromUtf8("–")),
             QString::fromUtf8("PR 84–98"));
    QCOMPARE(PercentileRankWords(60, 70, 50, 0), QString());
    QCOMPARE(DecimalsOfText("62.40"), 2);
    QCOMPARE(DecimalsOfText("62"), 0);
    QCOMPARE(ShownScaleNumber(7.5), QString("7.5"));
    QCOMPARE(ShownScaleNumber(1e300), QString("1E+300"));
    // A probability in percent with one decimal, rounded half up on its digits.
    QCOMPARE(ProbabilityPercentText(0.83991, 95, false), QString("84.0") + kNbsp + "%");
    QCOMPARE(ProbabilityPercentText(0.00049, 95, false), QString("0.0") + kNbsp + "%");
    QCOMPARE(ProbabilityPercentText(0.99951, 95, true), QString("100.0") + kNbsp + "%");
    QCOMPARE(ProbabilityPercentText(0.0625, 95, false), QString("6.3") + kNbsp + "%");
    QCOMPARE(ProbabilityPercentText(std::nan(""), 95, false), QString());
}

// A p beside its verdict: three decimals unless they would read as the level or beyond it.
void WordingTest::pTexts_data()
{
    QTest::addColumn<double>("p");
    QTest::addColumn<int>("alpha");
    QTest::addColumn<bool>("significant");
    QTest::addColumn<QString>("text");

    QTest::newRow("plain") << 0.0201 << 5 << true << ".020";
    QTest::newRow("just below the level") << 0.049726 << 5 << true << ".0497";
    QTest::newRow("just above the level") << 0.0503 << 5 << false << ".0503";
    QTest::newRow("very close below") << 0.0499996 << 5 << true << ".0499996";
    QTest::newRow("below .001") << 0.0004 << 5 << true << "< .001";
    QTest::newRow("at 1 %, .0099") << 0.00996 << 1 << true << ".00996";
    QTest::newRow("not significant far off") << 0.6041 << 5 << false << ".604";
    QTest::newRow("one") << 1.0 << 5 << false << "1.000";
    QTest::newRow("NaN") << std::nan("") << 5 << false << "";
}

void WordingTest::pTexts()
{
    QFETCH(double, p);
    QFETCH(int, alpha);
    QFETCH(bool, significant);
    QFETCH(QString, text);
    QCOMPARE(PText(p, alpha, significant), text);
}

// A probability beside a verdict that holds above the confidence: one decimal unless it would
// read as the confidence itself or beyond it.
void WordingTest::probabilitiesAgainstConfidence_data()
{
    QTest::addColumn<double>("probability");
    QTest::addColumn<int>("confidence");
    QTest::addColumn<bool>("significant");
    QTest::addColumn<QString>("text");

    QTest::newRow("plain") << 0.8399 << 95 << false << "84.0";
    QTest::newRow("94.96 not beyond 95") << 0.9496 << 95 << false << "94.96";
    QTest::newRow("95.04 beyond 95") << 0.9504 << 95 << true << "95.04";
    QTest::newRow("94.94 reads 94.9") << 0.9494 << 95 << false << "94.9";
    QTest::newRow("90.88 beyond 90") << 0.908789 << 90 << true << "90.9";
    QTest::newRow("certain") << 1.0 << 95 << true << "100.0";
    QTest::newRow("impossible") << 0.0 << 95 << false << "0.0";
}

void WordingTest::probabilitiesAgainstConfidence()
{
    QFETCH(double, probability);
    QFETCH(int, confidence);
    QFETCH(bool, significant);
    QFETCH(QString, text);
    QCOMPARE(ProbabilityPercentText(probability, confidence, significant),
             text + QChar(0x00A0) + "%");
}

QTEST_GUILESS_MAIN(WordingTest)
#include "wording_test.moc"
