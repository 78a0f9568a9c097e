// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The record store, the 45-character cells and the rows the add actions build.
#include "records/recordcompose.h"
#include "records/recordstore.h"
#include "tests/support/classificationrows.h"

#include <QTest>

using namespace mirelo;

// Checks how a store of up to 100 eight-cell records adds, cuts, refuses and removes, and what the
// record builders write into the cells. StoreOf fills a store with tagged records, so that after a
// removal FirstCells and Tagged can tell which records are left and in what order. A slot whose
// name ends in _data fills a table, and the slot named without that ending runs once per row and
// fetches the columns by name. The metatype, declared outside the namespace as the macro requires,
// lets such a table hold a ClassificationSource column.
Q_DECLARE_METATYPE(mirelo::ClassificationSource)

namespace
{

// U+1F600 is stored as the units D83D DE00. The surrogate rows below use D83D on its own as a pair
// that was never completed.
const QString kGrin = QStringLiteral("\U0001F600"); // outside the BMP: two UTF-16 units

// A record whose cells name it: "<tag> c0" .. "<tag> c7".
TabRecord Tagged(const QString& tag)
{
    TabRecord record;
    // The texts differ in each column and stay far below 45 characters ("R100 c7" has 7), so the
    // store keeps them uncut and a whole record can be compared with a fresh Tagged record.
    for (int c = 0; c < kTabColumns; ++c)
        record[c] = tag + QStringLiteral(" c") + QString::number(c);
    return record;
}

// Store holding records "R1" .. "Rn".
RecordStore StoreOf(int n)
{
    RecordStore store;
    // Counts from 1 like the store, so record k carries the tag "Rk". With n = 0 the store stays
    // empty.
    for (int i = 1; i <= n; ++i) {
        // QVERIFY leaves its function with a plain return, which a function returning a store
        // cannot do, so a refusal ends the whole run instead. Hence n must not exceed kMaxRecords.
        if (!store.AddRecord(Tagged(QStringLiteral("R%1").arg(i))))
            qFatal("store refused record %d", i);
    }
    return store;
}

QStringList FirstCells(const RecordStore& store)
{
    QStringList cells;
    // Record numbers run from 1 to the count. Of "R2 c0" the part before the first space is kept,
    // "R2".
    for (int k = 1; k <= store.RecordCount(); ++k)
        cells << store.Record(k)[0].section(QLatin1Char(' '), 0, 0);
    return cells;
}

} // namespace

// Has no fields: each test slot builds its own records and stores, so no slot depends on what
// another left behind.
class TabRecordTest : public QObject
{
    Q_OBJECT

private slots:
    void tabCellCut_data();
    void tabCellCut();
    void addCutsEveryCell();
    void hundredAcceptedHundredFirstRefused();
    void removeRecord_data();
    void removeRecord();
    void invarianceRecord_data();
    void invarianceRecord();
    void classificationRecord();
    void classificationSource_data();
    void classificationSource();
    void storeKeepsSources();
};

// The limit counts characters, not UTF-16 units: a surrogate pair is one character, so a stored
// text can be up to 90 units long.
void TabRecordTest::tabCellCut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");

    // One below the limit and exactly at it, so that whatever is appended becomes the 45th or the
    // 46th character.
    const QString a44(44, QLatin1Char('a'));
    const QString a45(45, QLatin1Char('a'));
    QTest::newRow("short text kept")
        << QStringLiteral("Gedächtnis") << QStringLiteral("Gedächtnis");
    // QString compares null and empty as equal, so this row does not tell which of the two TabCell
    // returns.
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("exactly 45 kept") << a45 << a45;
    QTest::newRow("name of 60 cut to 45")
        << QString(60, QLatin1Char('N')) << QString(45, QLatin1Char('N'));
    QTest::newRow("umlauts count once") << QString(50, QChar(0xE4)) << QString(45, QChar(0xE4));
    // 47 units in all. A cut after 45 units would leave half of the pair at the end; here 46 units
    // are kept, 44 letters and the whole pair.
    QTest::newRow("pair as 45th character kept whole")
        << a44 + kGrin + QStringLiteral("b") << a44 + kGrin;
    QTest::newRow("pair as 46th character dropped whole") << a45 + kGrin << a45;
    QTest::newRow("pair counts as one character")
        << kGrin + QString(50, QLatin1Char('a')) << kGrin + a44;
    // 46 pairs are 92 units; 45 pairs, 90 units, stay.
    QTest::newRow("45 pairs kept") << kGrin.repeated(46) << kGrin.repeated(45);
    // The unit after the surrogate is a letter, so it forms no pair and takes one place: 46
    // characters come in, and the last letter goes.
    QTest::newRow("lone high surrogate counts as one")
        << QString(QChar(0xD83D)) + a45 << QString(QChar(0xD83D)) + a44;
    // The text ends on a high surrogate, so looking for its second half must stop at the end of
    // the text. With 45 characters nothing is cut.
    QTest::newRow("high surrogate as 45th with its pair beyond the text")
        << a44 + QString(QChar(0xD83D)) << a44 + QString(QChar(0xD83D));
}

void TabRecordTest::tabCellCut()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QCOMPARE(TabCell(text), stored);
}

void TabRecordTest::addCutsEveryCell()
{
    TabRecord record;
    for (int c = 0; c < kTabColumns; ++c)
        record[c] = QString(60, QChar(u'0' + c));
    RecordStore store;
    QVERIFY(store.AddRecord(record));
    for (int c = 0; c < kTabColumns; ++c)
        QCOMPARE(store.Record(1)[c], QString(45, QChar(u'0' + c)));
}

void TabRecordTest::hundredAcceptedHundredFirstRefused()
{
    // StoreOf stops the run if one of the first 100 is refused, so reaching the next line already
    // proves that they were accepted.
    RecordStore store = StoreOf(kMaxRecords);
    QCOMPARE(store.RecordCount(), 100);
    QVERIFY(!store.AddRecord(Tagged(QStringLiteral("R101"))));
    QCOMPARE(store.RecordCount(), 100);
    // A refusal must leave the store as it was: the last record is still R100, not overwritten by
    // R101.
    QCOMPARE(store.Record(100), Tagged(QStringLiteral("R100")));

    // Room again after a deletion.
    store.RemoveRecord(1);
    QVERIFY(store.AddRecord(Tagged(QStringLiteral("R101"))));
    QCOMPARE(store.RecordCount(), 100);
    // The records behind the deleted one move up by one, R2 from 2 to 1, and the new one goes to
    // the end, at 100.
    QCOMPARE(store.Record(1), Tagged(QStringLiteral("R2")));
    QCOMPARE(store.Record(100), Tagged(QStringLiteral("R101")));
}

void TabRecordTest::removeRecord_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("k");
    QTest::addColumn<QStringList>("remaining");

    QTest::newRow("first of three") << 3 << 1 << QStringList{"R2", "R3"};
    QTest::newRow("middle of three") << 3 << 2 << QStringList{"R1", "R3"};
    QTest::newRow("last of three") << 3 << 3 << QStringList{"R1", "R2"};
    QTest::newRow("the only record") << 1 << 1 << QStringList{};
    // Records count from 1, so 0 lies before the first one. Such a number must neither fail nor
    // remove a neighbour.
    QTest::newRow("record 0 ignored") << 2 << 0 << QStringList{"R1", "R2"};
    QTest::newRow("beyond the count ignored") << 2 << 3 << QStringList{"R1", "R2"};
    QTest::newRow("empty store") << 0 << 1 << QStringList{};
}

void TabRecordTest::removeRecord()
{
    QFETCH(int, count);
    QFETCH(int, k);
    QFETCH(QStringList, remaining);

    RecordStore store = StoreOf(count);
    store.RemoveRecord(k);
    // Also compares the lengths, and QCOMPARE leaves the slot when it fails, so remaining[i - 1]
    // below stays within the list.
    QCOMPARE(FirstCells(store), remaining);
    // Whole records move, not just their first cells.
    for (int i = 1; i <= store.RecordCount(); ++i)
        QCOMPARE(store.Record(i), Tagged(remaining[i - 1]));
}

void TabRecordTest::invarianceRecord_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("reliability");
    QTest::addColumn<int>("sampleSize");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QStringList>("cells");

    // The bounds and the width go into their cells as given. The builder writes the reliability,
    // given in hundredths, as 90 to "0.90", and joins verdict and suffix; the suffix brings its
    // own leading space.
    QTest::newRow("R=90 N=100 at 5%")
        << 1 << 90 << 100 << "0.85"
        << "0.93"
        << "0.08"
        << "Praktisch invariant"
        << " (p<.05)" << QStringList{"1",    "Gedächtnis", "0.90", "100",
                                     "0.85", "0.93",       "0.08", "Praktisch invariant (p<.05)"};
    QTest::newRow("R=10 keeps its zero")
        << 2 << 10 << 4 << "-0.95"
        << "0.97"
        << "1.92"
        << "Nicht praktisch invariant"
        << " (p<.01)"
        << QStringList{"2",     "Gedächtnis", "0.10", "4",
                       "-0.95", "0.97",       "1.92", "Nicht praktisch invariant (p<.01)"};
    QTest::newRow("R=1 is 0.1") << 3 << 1 << 399 << ""
                                << ""
                                << ""
                                << "Praktisch invariant"
                                << " (p<.05)" << QStringList{"3",   "Gedächtnis",
                                                             "0.1", "399",
                                                             "",    "",
                                                             "",    "Praktisch invariant (p<.05)"};
    // The suffix is passed in as for the smaller samples, but at N = 400 the last cell holds the
    // verdict alone. N = 399 in the row above still gets it.
    QTest::newRow("N=400 without suffix")
        << 12 << 85 << 400 << ""
        << ""
        << ""
        << "Essentiell Invariant"
        << " (p<.05)"
        << QStringList{"12", "Gedächtnis", "0.85", "400", "", "", "", "Essentiell Invariant"};
    QTest::newRow("largest sample")
        << 100 << 99 << 9999999 << ""
        << ""
        << ""
        << "Essentiell Invariant"
        << " (p<.01)"
        << QStringList{"100", "Gedächtnis", "0.99", "9999999", "", "", "", "Essentiell Invariant"};
}

void TabRecordTest::invarianceRecord()
{
    QFETCH(int, number);
    QFETCH(int, reliability);
    QFETCH(int, sampleSize);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, width);
    QFETCH(QString, verdict);
    QFETCH(QString, suffix);
    QFETCH(QStringList, cells);

    const TabRecord record = MakeInvarianceRecord(number, QStringLiteral("Gedächtnis"), reliability,
                                                  sampleSize, left, right, width, verdict, suffix);
    // Turned into a list so that all eight cells are compared at once, in column order.
    QCOMPARE(QStringList(record.begin(), record.end()), cells);
}

void TabRecordTest::classificationRecord()
{
    // Seven texts go in and eight cells come out: the builder itself puts "P-M-K" in the seventh,
    // between the upper bound and the verdict.
    const TabRecord record = MakeClassificationRecord(
        QStringLiteral("Rechnen"), QStringLiteral("45.5"), QStringLiteral("50"),
        QStringLiteral("10"), QStringLiteral("39.1"), QStringLiteral("51.9"),
        QStringLiteral("unterdurchschnittlich - durchschnittlich"));
    const QStringList expected{
        "Rechnen", "45.5", "50",    "10",
        "39.1",    "51.9", "P-M-K", "unterdurchschnittlich - durchschnittlich"};
    QCOMPARE(QStringList(record.begin(), record.end()), expected);
}

void TabRecordTest::classificationSource_data()
{
    QTest::addColumn<QString>("scoreText");
    QTest::addColumn<QString>("meanText");
    QTest::addColumn<QString>("sdText");
    QTest::addColumn<int>("reliability");
    QTest::addColumn<int>("level"); // entry of the error probability list
    // Zero or negative: -2 stands for two decimals, and the source keeps it as 2.
    QTest::addColumn<int>("nksDigit");
    QTest::addColumn<ClassificationSource>("expected");

    QTest::newRow("T 62, R 90 at 10%")
        << "62"
        << "50"
        << "10" << 90 << 0 << 0 << ClassificationSource{62, 50, 10, 90, 10, 0};
    QTest::newRow("IQ 87.25 at 5% with two decimals")
        << "87.25"
        << "100"
        << "15" << 85 << 1 << -2 << ClassificationSource{87.25, 100, 15, 85, 5, 2};
    // The source holds the numbers read from the texts, 45 for " 4.5e1 ", while the cell keeps the
    // text with its spaces and exponent.
    QTest::newRow("texts with spaces and exponent")
        << " 4.5e1 "
        << "50.0"
        << "1e1" << 1 << 0 << -1 << ClassificationSource{45, 50, 10, 1, 10, 1};
    QTest::newRow("SD 0") << "0"
                          << "0"
                          << "0" << 99 << 1 << 0 << ClassificationSource{0, 0, 0, 99, 5, 0};
}

void TabRecordTest::classificationSource()
{
    QFETCH(QString, scoreText);
    QFETCH(QString, meanText);
    QFETCH(QString, sdText);
    QFETCH(int, reliability);
    QFETCH(int, level);
    QFETCH(int, nksDigit);
    QFETCH(ClassificationSource, expected);

    // The buffers behind qPrintable last only until the end of this statement, so none of these
    // pointers may be kept for later use.
    const ClassificationCheck check =
        TypedClassification(qPrintable(scoreText), qPrintable(meanText), qPrintable(sdText),
                            reliability, level, nksDigit);

    const ClassificationSource source = MakeClassificationSource(check);
    // Compared field by field, so a failure names the field that differs.
    QCOMPARE(source.score, expected.score);
    QCOMPARE(source.mean, expected.mean);
    QCOMPARE(source.sd, expected.sd);
    QCOMPARE(source.reliabilityHundredths, expected.reliabilityHundredths);
    QCOMPARE(source.alphaPercent, expected.alphaPercent);
    QCOMPARE(source.decimals, expected.decimals);
    // The cells stay those of the row as it always was.
    const TabRecord record = MakeClassificationRecord(QStringLiteral("Rechnen"), check);
    QCOMPARE(record[1], scoreText);
    QCOMPARE(record[2], meanText);
}

void TabRecordTest::storeKeepsSources()
{
    // The two sources differ in score, reliability, level and decimals, so a source attached to
    // the wrong record cannot pass for the right one.
    const ClassificationSource first{62, 50, 10, 90, 10, 0};
    const ClassificationSource third{45, 50, 10, 80, 5, 1};
    RecordStore store;
    QVERIFY(store.AddRecord(Tagged(QStringLiteral("R1")), first));
    QVERIFY(store.AddRecord(Tagged(QStringLiteral("R2")))); // no source
    // The third argument is the flag that Exported reads back; the two records before it are added
    // without it.
    QVERIFY(store.AddRecord(Tagged(QStringLiteral("R3")), third, true));
    QCOMPARE(store.Source(2), std::nullopt);

    // Each source moves with its record.
    store.RemoveRecord(2);
    // The extra parentheses keep the macro from taking the comma inside the braces as the end of
    // an argument.
    QCOMPARE(FirstCells(store), (QStringList{"R1", "R3"}));
    QCOMPARE(store.Source(1), first);
    QCOMPARE(store.Source(2), third);
    // The flag moved from 3 to 2 with its record. Flags tied to the position would show here what
    // R2 was added with.
    QVERIFY(store.Exported(2));

    // A full store refuses a record with a source as it does any other.
    RecordStore full = StoreOf(kMaxRecords);
    QVERIFY(!full.AddRecord(Tagged(QStringLiteral("R101")), first));
    QCOMPARE(full.RecordCount(), kMaxRecords);
}

// Runs the slots without creating an application object, so code tested here must not need one.
// The moc file is included below because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TabRecordTest)
#include "recordstore_test.moc"
