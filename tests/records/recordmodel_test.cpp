// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The table model: the table rules as cases against the model, checked by Qt's model tester.
#include "records/recordmodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace mirelo;

namespace
{

// The text carries the record number and the zero-based column, so a cell that lands in the wrong
// row or column shows up in the comparison: Tagged(2) has "R2 c0" in its first cell.
TabRecord Tagged(int k)
{
    TabRecord record;
    for (int c = 0; c < kTabColumns; ++c)
        record[c] = QStringLiteral("R%1 c%2").arg(k).arg(c);
    return record;
}

// Column 0 of every row the model shows.
QStringList Column0(const RecordModel& model)
{
    // Reads through the model's index and data, not through Records(), so the blank row of an
    // empty table is seen as well: the result is then one empty string, not an empty list.
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, 0).data().toString();
    return texts;
}

} // namespace

// The slots share no state: each test builds its own model, so they can run alone or in any order.
class RecordModelTest : public QObject
{
    Q_OBJECT

private slots:
    void rules_data();
    void rules();
    void emptyRowIsBlankAndReadOnly();
    void modes_data();
    void modes();
    void replaceRecords();
};

void RecordModelTest::rules_data()
{
    // A script of steps: "add N" adds records numbered on from the last, "del T B" deletes the
    // records T..B, "export" marks the table exported.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("shown"); // column 0 of each row
    QTest::addColumn<int>("refused");       // adds the table refused
    QTest::addColumn<int>("unexported");
    QTest::addColumn<int>("deletedSinceExport");

    QTest::newRow("empty: one blank row") << QStringList{} << QStringList{""} << 0 << 0 << 0;
    QTest::newRow("first add fills the blank row")
        << QStringList{"add 1"} << QStringList{"R1 c0"} << 0 << 1 << 0;
    QTest::newRow("adds keep their order")
        << QStringList{"add 3"} << QStringList{"R1 c0", "R2 c0", "R3 c0"} << 0 << 3 << 0;
    QTest::newRow("middle row") << QStringList{"add 3", "del 2 2"} << QStringList{"R1 c0", "R3 c0"}
                                << 0 << 2 << 0;
    QTest::newRow("range of three in five")
        << QStringList{"add 5", "del 2 4"} << QStringList{"R1 c0", "R5 c0"} << 0 << 2 << 0;
    QTest::newRow("the only record leaves a blank row")
        << QStringList{"add 1", "del 1 1"} << QStringList{""} << 0 << 0 << 0;
    QTest::newRow("all of several")
        << QStringList{"add 4", "del 1 4"} << QStringList{""} << 0 << 0 << 0;
    // "del 0 2" works as 1..2 and leaves R3 as record 1. "del 2 9" then starts past the last
    // record and removes nothing.
    QTest::newRow("range clamped to the records")
        << QStringList{"add 3", "del 0 2", "del 2 9"} << QStringList{"R3 c0"} << 0 << 1 << 0;
    QTest::newRow("reversed range deletes nothing")
        << QStringList{"add 3", "del 3 2"} << QStringList{"R1 c0", "R2 c0", "R3 c0"} << 0 << 3 << 0;
    QTest::newRow("delete on an empty table")
        << QStringList{"del 1 1"} << QStringList{""} << 0 << 0 << 0;
    // Numbers go on after a delete: the first step used 1 and 2, so the new record is R3.
    QTest::newRow("add after emptying")
        << QStringList{"add 2", "del 1 2", "add 1"} << QStringList{"R3 c0"} << 0 << 1 << 0;

    QStringList hundred;
    for (int k = 1; k <= 100; ++k)
        hundred << QStringLiteral("R%1 c0").arg(k);
    QTest::newRow("100 records") << QStringList{"add 100"} << hundred << 0 << 100 << 0;
    // A full table keeps its 100 records and turns the new one away; the oldest is not pushed out.
    QTest::newRow("the 101st add is refused") << QStringList{"add 101"} << hundred << 1 << 100 << 0;
    // Drops R1, which "del 1 1" removes, leaving R2 to R100.
    QStringList room = hundred.mid(1);
    // The refused add has used up number 101, so the one that fits after the delete is R102.
    room << "R102 c0";
    QTest::newRow("room again after a delete")
        << QStringList{"add 101", "del 1 1", "add 1"} << room << 1 << 100 << 0;

    // R2 and R3 were exported before they went, so both count as deleted since the export; the two
    // left are still marked exported.
    QTest::newRow("export, then delete exported rows")
        << QStringList{"add 4", "export", "del 2 3"} << QStringList{"R1 c0", "R4 c0"} << 0 << 0
        << 2;
    // R4 was added after the export and deleting it does not count as a deletion since then. Of
    // the rows left, R3 alone is unexported.
    QTest::newRow("rows added after the export")
        << QStringList{"add 2", "export", "add 2", "del 4 4"}
        << QStringList{"R1 c0", "R2 c0", "R3 c0"} << 0 << 1 << 0;
    // Deleting the exported R1 raises the count to 1. The second export sets it back to 0 and
    // marks R4 exported too.
    QTest::newRow("a new export settles the deletions")
        << QStringList{"add 3", "export", "del 1 1", "add 1", "export"}
        << QStringList{"R2 c0", "R3 c0", "R4 c0"} << 0 << 0 << 0;
}

// Plays the script on a fresh model and keeps its own count of the changes that should be
// announced, to compare with the signals at the end.
void RecordModelTest::rules()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, shown);
    QFETCH(int, refused);
    QFETCH(int, unexported);
    QFETCH(int, deletedSinceExport);

    RecordModel model;
    // Set before the spy is attached, so a signal from here could not disturb the count.
    model.SetMode(TableKind::Invariance);
    // Attached before the first step, so it checks the model's signals and structure during the
    // inserts and removals, and reports a violation as a test failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy changes(&model, &RecordModel::recordsChanged);
    int next = 1;
    int refusals = 0;
    int changesExpected = 0;
    for (const QString& step : steps) {
        const QStringList words = step.split(u' ');
        if (words[0] == "add") {
            for (int i = 0; i < words[1].toInt(); ++i) {
                // The number advances whether or not the table takes the record.
                if (model.AddRecord(Tagged(next++)))
                    ++changesExpected;
                else
                    ++refusals;
            }
        } else if (words[0] == "del") {
            // A delete is one change however many records go, and none if the count stays the
            // same: "del 2 4" of five expects one signal, "del 3 2" expects none.
            const int before = model.RecordCount();
            model.RemoveRecords(words[1].toInt(), words[2].toInt());
            changesExpected += model.RecordCount() != before ? 1 : 0;
        } else {
            // Any word other than "add" and "del" ends up here, so a mistyped step would run as an
            // export.
            model.MarkExported();
            ++changesExpected;
        }
    }
    QCOMPARE(Column0(model), shown);
    // An empty table still has one row, the blank one.
    QCOMPARE(model.rowCount(), std::max(model.RecordCount(), 1));
    QCOMPARE(refusals, refused);
    QCOMPARE(model.Records().UnexportedCount(), unexported);
    QCOMPARE(model.Records().DeletedSinceExport(), deletedSinceExport);
    QCOMPARE(changes.size(), changesExpected); // every change is announced, and only changes
    // Every cell of a record row is the stored cell.
    for (int k = 1; k <= model.RecordCount(); ++k) {
        // Records are numbered from 1 and model rows from 0, so record k is in row k - 1.
        for (int c = 0; c < kTabColumns; ++c)
            QCOMPARE(model.index(k - 1, c).data().toString(), model.Records().Record(k)[c]);
    }
}

void RecordModelTest::emptyRowIsBlankAndReadOnly()
{
    RecordModel model;
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.columnCount(), kTabColumns);
    for (int c = 0; c < kTabColumns; ++c) {
        const QModelIndex index = model.index(0, c);
        QCOMPARE(index.data().toString(), QString());
        QVERIFY(!model.flags(index).testFlag(Qt::ItemIsEditable));
        QVERIFY(model.flags(index).testFlag(Qt::ItemIsSelectable));
    }
    // The record takes over the blank row, and read-only holds for it too: setData must return
    // false and leave the cell as it was.
    QVERIFY(model.AddRecord(Tagged(1)));
    QVERIFY(!model.flags(model.index(0, 3)).testFlag(Qt::ItemIsEditable));
    QVERIFY(!model.setData(model.index(0, 3), QStringLiteral("x")));
    QCOMPARE(model.index(0, 3).data().toString(), QStringLiteral("R1 c3"));
}

void RecordModelTest::modes_data()
{
    // An int rather than a TableKind, so that numbers outside the two modes can be tried.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("headers");

    const QStringList invariance{"Nr.",          "Bezeichnung",   "Rel.-koeff.", "Sp N",
                                 "Linke Grenze", "Rechte Grenze", "Intervall",   "Invarianz"};
    QTest::newRow("0: invariance") << 0 << "Invarianzberechnung nach Huber" << invariance;
    QTest::newRow("1: classification")
        << 1 << "Klassifikation der Testwerte nach Westhoff und Kluck"
        << QStringList{"Bezeichnung", "Testwert", "SP-M",    "SP-SD",
                       "L-Grenze",    "R-Grenze", "Methode", "Klassifikation"};
    // Any other number leaves the mode set before.
    QTest::newRow("2 changes nothing") << 2 << "Invarianzberechnung nach Huber" << invariance;
    QTest::newRow("-1 changes nothing") << -1 << "Invarianzberechnung nach Huber" << invariance;
}

void RecordModelTest::modes()
{
    QFETCH(int, mode);
    QFETCH(QString, title);
    QFETCH(QStringList, headers);

    RecordModel model;
    // Gives the refused numbers a known mode to fall back on, which is why their rows expect the
    // invariance title and headers.
    QVERIFY(model.SetMode(TableKind::Invariance));
    // The result tells whether the number was accepted; setting the current mode again, as row 0
    // does, counts as accepted.
    QCOMPARE(model.SetMode(static_cast<TableKind>(mode)), mode == 0 || mode == 1);
    QCOMPARE(model.Title(), title);
    for (int c = 0; c < kTabColumns; ++c) {
        QCOMPARE(model.headerData(c, Qt::Horizontal).toString(), headers[c]);
        QCOMPARE(model.Headers()[c], headers[c]);
    }
}

void RecordModelTest::replaceRecords()
{
    RecordModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // A record that must be gone after the replacement.
    QVERIFY(model.AddRecord(Tagged(9)));
    RecordStore store;
    // The second argument is the exported mark; one record has it and one lacks it, to show that
    // the marks come across per record.
    QVERIFY(store.AddRecord(Tagged(1), true));
    QVERIFY(store.AddRecord(Tagged(2), false));
    store.SetDeletedSinceExport(3);
    // Attached after the add above, so the replacement alone is counted: one signal for the whole
    // exchange, not one per record.
    QSignalSpy changes(&model, &RecordModel::recordsChanged);
    model.ReplaceRecords(store);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(Column0(model), (QStringList{"R1 c0", "R2 c0"}));
    QVERIFY(model.Records().Exported(1));
    QVERIFY(!model.Records().Exported(2));
    QCOMPARE(model.Records().DeletedSinceExport(), 3);
    // An empty store brings the blank row back, with the model tester still watching the change.
    model.ReplaceRecords(RecordStore{});
    QCOMPARE(Column0(model), QStringList{""});
}

// Runs on a QCoreApplication, so the model is tested without a display.
QTEST_GUILESS_MAIN(RecordModelTest)
#include "recordmodel_test.moc"
