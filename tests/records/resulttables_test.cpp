// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The result tables and their journal: every change is written to the folder the tables are
// given, and the end of the run removes the journal exactly when nothing would be lost.
#include "records/resulttables.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace mirelo;

namespace
{

TabRecord Row(const QString& name)
{
    return {QStringLiteral("1"),    name,
            QStringLiteral("0.90"), QStringLiteral("100"),
            QStringLiteral("0.85"), QStringLiteral("0.93"),
            QStringLiteral("0.08"), QStringLiteral("Praktisch invariant (p<.05)")};
}

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// What a run did before it ended.
enum class Run {
    Nothing,
    Unexported,
    Exported,
    ExportedThenDeleted,
    UnexportedConfirmed,
    ConfirmedThenChanged
};

} // namespace

class ResultTablesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void journalGoesToTheGivenFolder();
    void endOfRun_data();
    void endOfRun();
    void restoreReplacesBothTables();
    void journalKeepsTheCaseFile();
    void lastChangeReachesTheDiskBeforeTheEnd();
    void writeFailureIsReported();

private:
    std::unique_ptr<QTemporaryDir> state;
    std::unique_ptr<QTemporaryDir> environment;
    QString folder() const { return state->filePath(QStringLiteral("mirelo")); }
};

void ResultTablesTest::init()
{
    state = std::make_unique<QTemporaryDir>();
    environment = std::make_unique<QTemporaryDir>();
    qputenv("XDG_STATE_HOME", environment->path().toUtf8());
}

void ResultTablesTest::cleanup()
{
    // Nothing ever goes to the state folder of the environment.
    QCOMPARE(Entries(environment->path()), QStringList{});
    environment.reset();
    state.reset();
}

void ResultTablesTest::journalGoesToTheGivenFolder()
{
    ResultTables tables(folder());
    QCOMPARE(tables.Table(TableKind::Invariance).Title(),
             QStringLiteral("Invarianzberechnung nach Huber"));
    QCOMPARE(tables.Table(TableKind::Classification).Title(),
             QStringLiteral("Klassifikation der Testwerte nach Westhoff und Kluck"));
    QVERIFY(!QDir(folder()).exists()); // nothing before the first change

    QVERIFY(tables.Classification().AddRecord(Row(QStringLiteral("Ä"))));
    QVERIFY(tables.FlushJournal());
    QVERIFY(tables.JournalPath().startsWith(folder() + QStringLiteral("/journal-")));
    QFile file(tables.JournalPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const JournalReading reading = ReadJournal(file.readAll());
    QVERIFY2(reading.tables, qPrintable(reading.reason));
    QCOMPARE(reading.tables->at(1).Record(1)[1], QStringLiteral("Ä"));
    QCOMPARE(reading.tables->at(0).RecordCount(), 0);
}

void ResultTablesTest::endOfRun_data()
{
    QTest::addColumn<Run>("run");
    QTest::addColumn<bool>("kept");

    QTest::newRow("no change") << Run::Nothing << false;
    QTest::newRow("unexported rows") << Run::Unexported << true;
    QTest::newRow("every row exported") << Run::Exported << false;
    QTest::newRow("exported rows deleted since") << Run::ExportedThenDeleted << false;
    QTest::newRow("end confirmed") << Run::UnexportedConfirmed << false;
    QTest::newRow("a change after the confirmed end") << Run::ConfirmedThenChanged << true;
}

void ResultTablesTest::endOfRun()
{
    QFETCH(Run, run);
    QFETCH(bool, kept);

    QString journal;
    {
        ResultTables tables(folder());
        if (run != Run::Nothing)
            QVERIFY(tables.Invariance().AddRecord(Row(QStringLiteral("A"))));
        if (run == Run::ExportedThenDeleted)
            QVERIFY(tables.Invariance().AddRecord(Row(QStringLiteral("B"))));
        if (run == Run::Exported || run == Run::ExportedThenDeleted)
            tables.Invariance().MarkExported();
        if (run == Run::ExportedThenDeleted)
            tables.Invariance().RemoveRecords(2, 2);
        if (run == Run::UnexportedConfirmed || run == Run::ConfirmedThenChanged)
            tables.ConfirmEnd();
        if (run == Run::ConfirmedThenChanged)
            QVERIFY(tables.Classification().AddRecord(Row(QStringLiteral("B"))));
        QVERIFY(tables.FlushJournal());
        journal = tables.JournalPath();
    }
    if (run == Run::Nothing) {
        QVERIFY(!QDir(folder()).exists());
        return;
    }
    QCOMPARE(QFile::exists(journal), kept);
    QVERIFY(!QFile::exists(journal + QStringLiteral(".lock"))); // the lock goes either way
}

void ResultTablesTest::restoreReplacesBothTables()
{
    TableStores earlier;
    QVERIFY(earlier[0].AddRecord(Row(QStringLiteral("alt")), true));
    QVERIFY(earlier[1].AddRecord(Row(QStringLiteral("K")), false));
    earlier[0].SetDeletedSinceExport(3);

    ResultTables tables(folder());
    QVERIFY(tables.Invariance().AddRecord(Row(QStringLiteral("neu"))));
    tables.Restore(earlier);
    const TableStores now = tables.Contents();
    for (int t = 0; t < 2; ++t) {
        QCOMPARE(now[t].RecordCount(), 1);
        QCOMPARE(now[t].Record(1), earlier[t].Record(1));
        QCOMPARE(now[t].Exported(1), earlier[t].Exported(1));
        QCOMPARE(now[t].DeletedSinceExport(), earlier[t].DeletedSinceExport());
    }
}

void ResultTablesTest::journalKeepsTheCaseFile()
{
    const QString path = QStringLiteral("/home/anna/Fälle/Müller.mirelo");
    const auto journalCase = [](ResultTables& tables) {
        if (!tables.FlushJournal())
            return QStringLiteral("(not written)");
        QFile file(tables.JournalPath());
        return file.open(QIODevice::ReadOnly) ? ReadJournal(file.readAll()).caseFile
                                              : QStringLiteral("(unreadable)");
    };
    {
        ResultTables tables(folder());
        QVERIFY(tables.Invariance().AddRecord(Row(QStringLiteral("A"))));
        QCOMPARE(journalCase(tables), QString());
        // A case named without a change of its rows (saved as, opened with the same rows) is
        // written at once, and stays with every later change.
        tables.SetCase(path, TableStores());
        QCOMPARE(tables.Case().FilePath(), path);
        QCOMPARE(journalCase(tables), path);
        QVERIFY(tables.Classification().AddRecord(Row(QStringLiteral("B"))));
        QCOMPARE(journalCase(tables), path);
        tables.SetCase(QString(), TableStores()); // "Neuer Fall"
        QCOMPARE(journalCase(tables), QString());
    }
    // Rows taken over from an earlier run carry their case into this run's first journal.
    TableStores earlier;
    QVERIFY(earlier[0].AddRecord(Row(QStringLiteral("alt"))));
    ResultTables tables(folder());
    tables.TakeOver(earlier, path, nullptr);
    QCOMPARE(tables.Case().FilePath(), path);
    QCOMPARE(journalCase(tables), path);
}

void ResultTablesTest::lastChangeReachesTheDiskBeforeTheEnd()
{
    // Changes faster than the disk: the journal ends up with the newest content, and the end of
    // the run does not drop what still waits to be written.
    {
        ResultTables tables(folder());
        for (int k = 1; k <= kMaxRecords; ++k)
            QVERIFY(tables.Invariance().AddRecord(Row(QStringLiteral("R%1").arg(k))));
        tables.Invariance().RemoveRecords(1, 1);
    }
    const QStringList files =
        QDir(folder()).entryList({QStringLiteral("journal-*.json")}, QDir::Files);
    QCOMPARE(files.size(), 1);
    QFile file(folder() + u'/' + files.front());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const JournalReading reading = ReadJournal(file.readAll());
    QVERIFY2(reading.tables, qPrintable(reading.reason));
    QCOMPARE(reading.tables->at(0).RecordCount(), kMaxRecords - 1);
    QCOMPARE(reading.tables->at(0).Record(1)[1], QStringLiteral("R2"));
}

void ResultTablesTest::writeFailureIsReported()
{
    // A regular file where the journal folder should be.
    QFile blocker(folder());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ResultTables tables(folder());
    QSignalSpy failed(&tables, &ResultTables::journalWriteFailed);
    QVERIFY(tables.Invariance().AddRecord(Row(QStringLiteral("A"))));
    const FileResult flushed = tables.FlushJournal();
    QVERIFY(!flushed);
    // Told on the thread of the tables, once the event loop runs.
    QTRY_COMPARE(failed.size(), 1);
    QCOMPARE(failed.front().front().toString(), flushed.reason);
    QVERIFY2(flushed.reason.endsWith(QStringLiteral("Ein Teil des Pfades ist kein Ordner.")),
             qPrintable(flushed.reason));
}

QTEST_GUILESS_MAIN(ResultTablesTest)
#include "resulttables_test.moc"
