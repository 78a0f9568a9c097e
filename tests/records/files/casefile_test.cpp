// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The case file on disk: both tables come back with every field, a file the program cannot
// open whole is refused with the reason and left as it was, and a failed save keeps the
// earlier file.
#include "records/files/casefile.h"
#include "records/tablemode.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/recordfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace mirelo;

namespace
{

// A classification row and the calculation that reproduces it: score 62 against mean 50 and
// SD 10, reliability .90, error probability 10 %, no decimals.
const TabRecord kWortschatz{"Wortschatz", "62", "50",    "10",
                            "57",         "67", "P-M-K", "durchschnittlich - überdurchschnittlich"};
const ClassificationSource kWortschatzSource{62, 50, 10, 90, 10, 0};

TabRecord Row(const QString& tag, int k)
{
    TabRecord record;
    for (int c = 0; c < kTabColumns; ++c)
        record[c] = QStringLiteral("%1 %2.%3").arg(tag).arg(k).arg(c);
    return record;
}

// Both tables with every field a record can hold: exported and not, a kept calculation and
// none, cells at the full length with characters beyond ASCII, and exported rows deleted.
TableStores SampleTables()
{
    TableStores tables;
    RecordStore& invariance = tables[KindNumber(TableKind::Invariance)];
    (void)invariance.AddRecord(Row(QStringLiteral("Gedächtnis"), 1), true);
    TabRecord odd = Row(QStringLiteral("x"), 2);
    odd[1] = QString(44, QLatin1Char('a')) + QStringLiteral("😀"); // 45 characters
    odd[2] = QStringLiteral("Tab\there, \"Anführung\", \\, \u0001 und\nZeile");
    odd[3] = QString();
    (void)invariance.AddRecord(odd);
    invariance.SetDeletedSinceExport(2);

    RecordStore& classification = tables[KindNumber(TableKind::Classification)];
    (void)classification.AddRecord(kWortschatz, kWortschatzSource, true);
    (void)classification.AddRecord(Row(QStringLiteral("ältere Zeile"), 1)); // keeps no source
    (void)classification.AddRecord(kWortschatz, kWortschatzSource);
    return tables;
}

// `bytes` with `from` replaced by `to` once; a fixture that no longer holds `from` fails.
QByteArray Edited(QByteArray bytes, const QByteArray& from, const QByteArray& to)
{
    const qsizetype at = bytes.indexOf(from);
    if (at < 0)
        qFatal("no %s in the case", from.constData());
    return bytes.replace(at, from.size(), to);
}

const QString kDamaged = QStringLiteral("Die Datei ist unvollständig oder beschädigt. ");
const QString kInClassifications =
    QStringLiteral("In der Tabelle „Klassifikation der Testwerte nach Westhoff und Kluck“ ");

} // namespace

class CaseFileTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void bothTablesComeBackWithEveryField();
    void fullTablesComeBack();
    void refusedFileIsLeftAsItWas_data();
    void refusedFileIsLeftAsItWas();
    void moreThanHundredRecordsAreRefused_data();
    void moreThanHundredRecordsAreRefused();
    void failedSaveKeepsTheEarlierFile();
    void onlyARegularFileIsRead();
    void leftTemporariesGo_data();
    void leftTemporariesGo();
    void comparedWithTheSavedCase_data();
    void comparedWithTheSavedCase();

private:
    mode_t umask_ = 0;
};

void CaseFileTest::init()
{
    umask_ = ::umask(022); // the usual one: a new case file must still be the user's alone
}

void CaseFileTest::cleanup()
{
    ::umask(umask_);
}

void CaseFileTest::bothTablesComeBackWithEveryField()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Fall Müller.mirelo"));
    const TableStores tables = SampleTables();
    QVERIFY(WriteCaseFile(path, tables));

    struct stat info {
    };
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
    QCOMPARE(info.st_mode & 0777, mode_t(0600));
    const QByteArray bytes = ReadAll(path);
    QVERIFY(bytes.startsWith(R"({"format":"mirelo-case","tables":[{)"));
    QVERIFY(bytes.endsWith(R"(],"version":1})"));

    const CaseReading reading = ReadCaseFile(path);
    QCOMPARE(reading.reason, QString());
    QVERIFY(reading.tables);
    QCOMPARE(Dump(*reading.tables), Dump(tables));
    // What comes back is saved as the same bytes: nothing was dropped or added on the way.
    QCOMPARE(CaseBytes(*reading.tables), bytes);
}

void CaseFileTest::fullTablesComeBack()
{
    TableStores tables;
    for (int k = 1; k <= kMaxRecords; ++k) {
        // Every cell at its full length in characters of four UTF-8 bytes, the largest a
        // program's case can be.
        TabRecord wide;
        wide.fill(QStringLiteral("😀").repeated(kMaxTabCellLength));
        (void)tables[0].AddRecord(wide, k % 2 == 0);
        (void)tables[1].AddRecord(kWortschatz, kWortschatzSource, k % 3 == 0);
    }
    QVERIFY(CaseBytes(tables).size() <= kMaxCaseBytes);
    const CaseReading reading = ReadCase(CaseBytes(tables));
    QVERIFY(reading.tables);
    QCOMPARE(Dump(*reading.tables), Dump(tables));
}

void CaseFileTest::refusedFileIsLeftAsItWas_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem");

    const QByteArray good = CaseBytes(SampleTables());
    const QByteArray version = R"("version":1)";
    QTest::newRow("newer version")
        << Edited(good, version, R"("version":2)")
        << QStringLiteral("Der Fall stammt von einer neueren Version von Mirelo und kann mit "
                          "dieser nicht geöffnet werden.");
    QTest::newRow("far newer version")
        << Edited(good, version, R"("version":1e300)")
        << QStringLiteral("Der Fall stammt von einer neueren Version von Mirelo und kann mit "
                          "dieser nicht geöffnet werden.");
    QTest::newRow("a journal") << JournalBytes(SampleTables())
                               << QStringLiteral("Die Datei ist kein Fall von Mirelo.");
    QTest::newRow("no format") << Edited(good, R"("format":"mirelo-case",)", "")
                               << QStringLiteral("Die Datei ist kein Fall von Mirelo.");
    QTest::newRow("cut off") << good.left(good.size() / 2)
                             << kDamaged + QStringLiteral("Sie enthält keinen lesbaren Fall.");
    QTest::newRow("empty") << QByteArray()
                           << kDamaged + QStringLiteral("Sie enthält keinen lesbaren Fall.");
    QTest::newRow("version 0") << Edited(good, version, R"("version":0)")
                               << kDamaged + QStringLiteral("Ihre Versionsangabe ist ungültig.");
    QTest::newRow("version 1.5") << Edited(good, version, R"("version":1.5)")
                                 << kDamaged + QStringLiteral("Ihre Versionsangabe ist ungültig.");
    QTest::newRow("key twice at the top")
        << Edited(good, version, R"("version":1,"tables":[])")
        << kDamaged + QStringLiteral("Sie enthält einen Eintrag doppelt.");
    QTest::newRow("no tables") << Edited(good, R"("tables":)", R"("tabellen":)")
                               << kDamaged + QStringLiteral("Die Liste der Tabellen fehlt.");
    QTest::newRow("second table without mode")
        << Edited(good, R"({"deletedSinceExport":0,"mode":1,)", R"({"deletedSinceExport":0,)")
        << kDamaged + QStringLiteral("Die 2. Tabelle ist ungültig.");
    QTest::newRow("a mode twice") << Edited(good, R"("mode":1,)", R"("mode":0,)")
                                  << kDamaged + QStringLiteral("Die 2. Tabelle ist ungültig.");
    QTest::newRow("record of seven cells")
        << Edited(good, R"("cells":["ältere Zeile 1.0",)", R"("cells":[)")
        << kDamaged + kInClassifications + QStringLiteral("ist Zeile 2 nicht lesbar.");
    QTest::newRow("record without exported")
        << Edited(good, R"(,"exported":true})", "}")
        << kDamaged + QStringLiteral("In der Tabelle „Invarianzberechnung nach Huber“ ist Zeile 1 "
                                     "nicht lesbar.");
    QTest::newRow("key twice in a record")
        << Edited(good, R"("exported":false})", R"("exported":false,"exported":false})")
        << kDamaged + QStringLiteral("In der Tabelle „Invarianzberechnung nach Huber“ enthält "
                                     "Zeile 2 einen Eintrag doppelt.");
    QTest::newRow("source out of range")
        << Edited(good, R"("reliabilityHundredths":90)", R"("reliabilityHundredths":100)")
        << kDamaged + kInClassifications +
               QStringLiteral("ist die gespeicherte Berechnung von Zeile 1 nicht lesbar.");
    QTest::newRow("source of another score")
        << Edited(good, R"("score":62)", R"("score":63)")
        << kDamaged + kInClassifications +
               QStringLiteral("passt die gespeicherte Berechnung von Zeile 1 nicht zu den Werten "
                              "der Zeile.");
}

void CaseFileTest::refusedFileIsLeftAsItWas()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fall.mirelo"));
    WriteFile(path, bytes);
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    const QDateTime changed = QFileInfo(path).lastModified();

    const CaseReading reading = ReadCaseFile(path);
    QVERIFY(!reading.tables);
    QCOMPARE(reading.reason, problem);
    QCOMPARE(ReadAll(path), bytes);
    QCOMPARE(QFileInfo(path).lastModified(), changed);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("fall.mirelo")});
}

void CaseFileTest::moreThanHundredRecordsAreRefused_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<QString>("title");
    QTest::newRow("invariance") << 0 << QStringLiteral("„Invarianzberechnung nach Huber“");
    QTest::newRow("classification")
        << 1 << QStringLiteral("„Klassifikation der Testwerte nach Westhoff und Kluck“");
}

void CaseFileTest::moreThanHundredRecordsAreRefused()
{
    QFETCH(int, table);
    QFETCH(QString, title);

    // A full table, and one record more written into the file by hand.
    TableStores tables;
    for (int k = 1; k <= kMaxRecords; ++k)
        (void)tables[table].AddRecord(kWortschatz, kWortschatzSource);
    const QByteArray full = CaseBytes(tables);
    QVERIFY(ReadCase(full).tables);
    const QByteArray record = R"({"cells":["Wortschatz",)";
    const qsizetype first = full.indexOf(record);
    const qsizetype second = full.indexOf(record, first + 1);
    QVERIFY(first > 0 && second > first);
    const QByteArray overfull =
        QByteArray(full).insert(first, full.mid(first, second - first)); // 101 records

    const CaseReading reading = ReadCase(overfull);
    QVERIFY(!reading.tables);
    QCOMPARE(reading.reason, QStringLiteral("Die Tabelle %1 enthält 101 Zeilen; eine Tabelle "
                                            "fasst höchstens 100. Der Fall wird nicht gekürzt "
                                            "geöffnet.")
                                 .arg(title));
}

void CaseFileTest::failedSaveKeepsTheEarlierFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fall.mirelo"));
    QVERIFY(WriteCaseFile(path, SampleTables()));
    const QByteArray before = ReadAll(path);

    TableStores big;
    for (int k = 1; k <= kMaxRecords; ++k)
        (void)big[1].AddRecord(kWortschatz, kWortschatzSource);
    FileResult written;
    {
        FileSizeLimit limit(4096); // the full table is far larger
        written = WriteCaseFile(path, big);
    }
    QVERIFY(!written);
    QVERIFY2(written.reason.endsWith(QStringLiteral("Die Datei wird zu groß.")),
             qPrintable(written.reason));
    QCOMPARE(ReadAll(path), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("fall.mirelo")});

    // Into a folder that is not there: nothing is written anywhere.
    const FileResult nowhere =
        WriteCaseFile(dir.filePath(QStringLiteral("fehlt/fall.mirelo")), big);
    QVERIFY(!nowhere);
    QVERIFY(!nowhere.reason.isEmpty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("fall.mirelo")});

    QVERIFY(WriteCaseFile(path, big)); // room again
    QCOMPARE(ReadCaseFile(path).tables->at(1).RecordCount(), kMaxRecords);
}

void CaseFileTest::onlyARegularFileIsRead()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fall.mirelo"));
    QVERIFY(WriteCaseFile(path, SampleTables()));

    // A link the user made to a case opens the case.
    const QString link = dir.filePath(QStringLiteral("verknüpfung.mirelo"));
    QVERIFY(QFile::link(path, link));
    QVERIFY(ReadCaseFile(link).tables);

    const CaseReading folder = ReadCaseFile(dir.path());
    QVERIFY(!folder.tables);
    QCOMPARE(folder.reason, QStringLiteral("Die Datei ist keine gewöhnliche Datei."));

    const CaseReading missing = ReadCaseFile(dir.filePath(QStringLiteral("fehlt.mirelo")));
    QVERIFY(!missing.tables);
    QCOMPARE(missing.reason, QStringLiteral("Die Datei wurde nicht gefunden."));

    // A file far larger than any case is not read at all.
    const QString large = dir.filePath(QStringLiteral("groß.mirelo"));
    WriteFile(large, QByteArray(kMaxCaseBytes + 1, ' '));
    const CaseReading tooLarge = ReadCaseFile(large);
    QVERIFY(!tooLarge.tables);
    QCOMPARE(tooLarge.reason, QStringLiteral("Die Datei ist zu groß für einen Fall von Mirelo."));
}

// A save killed between naming its new file and renaming it leaves a hidden copy of the client
// data; the next open or save of a case in that folder removes it, however new, when it is the
// program's own: its name pattern, the user's, mode 600, a regular file.
void CaseFileTest::leftTemporariesGo_data()
{
    QTest::addColumn<bool>("save"); // else open
    QTest::newRow("open") << false;
    QTest::newRow("save") << true;
}

void CaseFileTest::leftTemporariesGo()
{
    QFETCH(bool, save);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Fall.mirelo"));
    QVERIFY(WriteCaseFile(path, SampleTables()));
    const auto make = [&dir](const char* name, mode_t mode) {
        const QString file = dir.filePath(QString::fromLatin1(name));
        WriteFile(file, "Kopie der Klientendaten");
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), mode), 0);
    };
    make(".mirelo-k3x9q.tmp", 0600); // just left by a killed save
    make(".mirelo-a1.tmp", 0644);    // not the user's alone: the ten-minute rule holds
    make(".mirelo-Abc.tmp", 0600);   // not the program's name pattern
    make("notizen.tmp", 0600);
    QVERIFY(QFile::link(dir.filePath("notizen.tmp"), dir.filePath(".mirelo-link.tmp")));

    if (save)
        QVERIFY(WriteCaseFile(path, SampleTables()));
    else
        QVERIFY(ReadCaseFile(path).tables);
    QDir folder(dir.path());
    folder.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    QCOMPARE(folder.entryList(QDir::NoFilter, QDir::Name),
             (QStringList{".mirelo-Abc.tmp", ".mirelo-a1.tmp", ".mirelo-link.tmp", "Fall.mirelo",
                          "notizen.tmp"}));
}

void CaseFileTest::comparedWithTheSavedCase_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<bool>("same");
    QTest::addColumn<bool>("sameFile"); // a case file of either would be the same
    QTest::addColumn<int>("onlyHere");  // rows neither the export nor the saved case holds
    // Each a change to the sample's tables.
    QTest::newRow("none") << 0 << true << true << 0;
    QTest::newRow("exported since") << 1 << true << false << 0;
    QTest::newRow("exported rows deleted") << 2 << true << false << 0;
    // The saved table holds the row twice, the export once more.
    QTest::newRow("a row added a third time") << 3 << false << false << 0;
    QTest::newRow("a row deleted") << 4 << false << false << 0;
    QTest::newRow("same cells, no calculation") << 5 << false << false << 1;
    QTest::newRow("same rows in the other table") << 6 << false << false << 3;
    QTest::newRow("a new row added") << 7 << false << false << 1;
    QTest::newRow("a new row added and exported") << 8 << false << false << 0;
}

void CaseFileTest::comparedWithTheSavedCase()
{
    QFETCH(int, change);
    QFETCH(bool, same);
    QFETCH(bool, sameFile);
    QFETCH(int, onlyHere);

    const TableStores saved = SampleTables();
    TableStores now = SampleTables();
    RecordStore& classification = now[KindNumber(TableKind::Classification)];
    switch (change) {
    case 1:
        classification.MarkExported();
        break;
    case 2:
        classification.SetDeletedSinceExport(5);
        break;
    case 3:
        (void)classification.AddRecord(kWortschatz, kWortschatzSource);
        break;
    case 4:
        classification.RemoveRecord(2);
        break;
    case 5: {
        RecordStore without;
        for (int k = 1; k <= classification.RecordCount(); ++k)
            (void)without.AddRecord(classification.Record(k), std::nullopt,
                                    classification.Exported(k));
        classification = without;
        break;
    }
    case 6:
        std::swap(now[0], now[1]);
        break;
    case 7:
    case 8:
        (void)classification.AddRecord(Row(QStringLiteral("neu"), 1), change == 8);
        break;
    }
    QCOMPARE(SameRows(now, saved), same);
    QCOMPARE(SameRows(saved, now), same);
    bool sameTables = true;
    int only = 0;
    for (int t = 0; t < 2; ++t) {
        QCOMPARE(SameTable(now[t], saved[t], TableCompare::Rows),
                 SameTable(saved[t], now[t], TableCompare::Rows));
        sameTables = sameTables && SameTable(now[t], saved[t], TableCompare::Everything);
        only += RowsOnlyIn(now[t], saved[t]);
    }
    QCOMPARE(sameTables, sameFile);
    QCOMPARE(sameTables, CaseBytes(now) == CaseBytes(saved));
    QCOMPARE(only, onlyHere);
}

QTEST_GUILESS_MAIN(CaseFileTest)
#include "casefile_test.moc"
