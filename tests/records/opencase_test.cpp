// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The case the result tables belong to: what is unsaved, which rows only the tables hold, whether
// a file of the tables would be the case's, and which case rows restored from a journal belong
// to after what became of its file.
#include "records/opencase.h"

#include "records/files/casefile.h"
#include "records/resulttables.h"
#include "tests/support/recordfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace mirelo;

namespace
{

TabRecord Row(const QString& tag)
{
    TabRecord record;
    for (int c = 0; c < kTabColumns; ++c)
        record[c] = QStringLiteral("%1.%2").arg(tag).arg(c);
    return record;
}

// What changes after the tables were saved (or, without a file, after their rows were added).
enum class Change { Nothing, Exported, RowAdded, ExportedRowAdded, RowDeleted, AllDeleted };

// What became of the case file between the save and the restore.
enum class FileAfter { Same, OtherRows, Gone, Damaged, NoCase };

} // namespace

Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(FileAfter)

class OpenCaseTest : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void comparedWithTheTables_data();
    void comparedWithTheTables();
    void restoredRowsFindTheirCase_data();
    void restoredRowsFindTheirCase();

private:
    std::unique_ptr<QTemporaryDir> dir;
    QString folder() const { return dir->filePath(QStringLiteral("mirelo")); }
};

void OpenCaseTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
}

void OpenCaseTest::comparedWithTheTables_data()
{
    QTest::addColumn<bool>("saved"); // the rows were saved in a case file
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("unsaved");  // HasUnsavedRows
    QTest::addColumn<bool>("sameFile"); // a file of the tables would be the case's
    QTest::addColumn<int>("onlyHere");  // of both tables, rows neither an export nor the case holds

    QTest::newRow("no file, no rows") << false << Change::AllDeleted << false << true << 0;
    QTest::newRow("no file, rows") << false << Change::Nothing << true << false << 2;
    QTest::newRow("no file, the rows exported") << false << Change::Exported << true << false << 0;
    QTest::newRow("saved") << true << Change::Nothing << false << true << 0;
    QTest::newRow("saved, then exported") << true << Change::Exported << false << false << 0;
    QTest::newRow("saved, a row added") << true << Change::RowAdded << true << false << 1;
    QTest::newRow("saved, an exported row added")
        << true << Change::ExportedRowAdded << true << false << 0;
    QTest::newRow("saved, a row deleted") << true << Change::RowDeleted << true << false << 0;
    QTest::newRow("saved, every row deleted") << true << Change::AllDeleted << true << false << 0;
}

void OpenCaseTest::comparedWithTheTables()
{
    QFETCH(bool, saved);
    QFETCH(Change, change);
    QFETCH(bool, unsaved);
    QFETCH(bool, sameFile);
    QFETCH(int, onlyHere);

    ResultTables tables(folder());
    QVERIFY(tables.Invariance().AddRecord(Row(QStringLiteral("inv"))));
    QVERIFY(tables.Classification().AddRecord(Row(QStringLiteral("kl"))));
    const QString path = dir->filePath(QStringLiteral("Fall.mirelo"));
    if (saved)
        tables.SetCase(path, tables.Contents());
    switch (change) {
    case Change::Nothing:
        break;
    case Change::Exported:
        tables.Invariance().MarkExported();
        tables.Classification().MarkExported();
        break;
    case Change::RowAdded:
    case Change::ExportedRowAdded:
        QVERIFY(tables.Invariance().AddRecord(Row(QStringLiteral("neu"))));
        if (change == Change::ExportedRowAdded)
            tables.Invariance().MarkExported();
        break;
    case Change::RowDeleted:
        tables.Classification().RemoveRecords(1, 1);
        break;
    case Change::AllDeleted:
        tables.Restore(TableStores());
        break;
    }

    const OpenCase& open = tables.Case();
    QCOMPARE(open.FilePath(), saved ? path : QString());
    QCOMPARE(open.HasUnsavedRows(), unsaved);
    QCOMPARE(open.MatchesSaved(TableCompare::Rows), !unsaved);
    QCOMPARE(open.MatchesSaved(TableCompare::Everything), sameFile);
    QCOMPARE(open.RowsOnlyHere(TableKind::Invariance) +
                 open.RowsOnlyHere(TableKind::Classification),
             onlyHere);
}

void OpenCaseTest::restoredRowsFindTheirCase_data()
{
    QTest::addColumn<FileAfter>("after");
    QTest::addColumn<bool>("named");   // the rows belong to the case file still
    QTest::addColumn<bool>("unsaved"); // HasUnsavedRows

    QTest::newRow("the file holds the rows") << FileAfter::Same << true << false;
    QTest::newRow("the file holds other rows") << FileAfter::OtherRows << true << true;
    // Saving writes it anew.
    QTest::newRow("the file is gone") << FileAfter::Gone << true << true;
    // Not saved over without a question.
    QTest::newRow("the file is damaged") << FileAfter::Damaged << false << true;
    QTest::newRow("no case") << FileAfter::NoCase << false << true;
}

void OpenCaseTest::restoredRowsFindTheirCase()
{
    QFETCH(FileAfter, after);
    QFETCH(bool, named);
    QFETCH(bool, unsaved);

    TableStores rows;
    QVERIFY(rows[0].AddRecord(Row(QStringLiteral("alt"))));
    const QString path = dir->filePath(QStringLiteral("Fall Müller.mirelo"));
    TableStores other;
    QVERIFY(other[1].AddRecord(Row(QStringLiteral("anders"))));
    switch (after) {
    case FileAfter::Same:
        QVERIFY(WriteCaseFile(path, rows));
        break;
    case FileAfter::OtherRows:
        QVERIFY(WriteCaseFile(path, other));
        break;
    case FileAfter::Damaged:
        WriteFile(path, "{\"format\":\"mirelo-case\"");
        break;
    case FileAfter::Gone:
    case FileAfter::NoCase:
        break;
    }

    ResultTables tables(folder());
    tables.TakeOver(rows, after == FileAfter::NoCase ? QString() : path, nullptr);
    QCOMPARE(tables.Case().FilePath(), named ? path : QString());
    QCOMPARE(tables.Case().HasUnsavedRows(), unsaved);
    // The journal names the case the rows belong to now.
    QVERIFY(tables.FlushJournal());
    QCOMPARE(ReadJournal(ReadAll(tables.JournalPath())).caseFile, named ? path : QString());
}

QTEST_GUILESS_MAIN(OpenCaseTest)
#include "opencase_test.moc"
