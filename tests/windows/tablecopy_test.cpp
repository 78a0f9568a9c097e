// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Copying rows of a result table: Ctrl+C and the context menu's "Kopieren" and "Alles kopieren"
// put the header row and the selected (or all) rows on the clipboard as HTML and as text.
#include "records/recordmodel.h"
#include "records/tablemode.h"
#include "tests/support/testsupport.h"
#include "windows/tabelle.h"
#include "windows/tablecopy.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace mirelo;

namespace
{

// Checks the copying twice over: on a bare QTableWidget filled by hand, and inside a TFTabelle
// window filled through AddRecord. Most tests write a marker to the clipboard, start a copy by key
// press or action, and compare the clipboard with lines built by the helper functions. Cell texts
// carry their own row and column number, so a wrong row, column or order shows in the comparison.
// The clipboard is shared by the whole program, which is why the marker has to be set after the
// selection and before the copy.
const QStringList kHeaders{"Nr.",          "Bezeichnung",   "Rel.-koeff.", "Sp N",
                           "Linke Grenze", "Rechte Grenze", "Intervall",   "Invarianz"};

// A window with a grid of `records` tagged rows (or one empty row when there are none) and a
// button, the way a table window holds its grid.
class GridWindow : public QWidget
{
public:
    // With records = 0 the grid still gets max(0, 1) = 1 row, but the filling loop does not run,
    // so that row has no items.
    explicit GridWindow(int records) : records_(records)
    {
        auto* layout = new QVBoxLayout(this);
        grid = new QTableWidget(std::max(records, 1), kTabColumns, this);
        grid->setHorizontalHeaderLabels(kHeaders);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        for (int r = 0; r < records; ++r) {
            for (int c = 0; c < kTabColumns; ++c) {
                // Row numbers in the texts start at 1 and column numbers at 0: r = 1, c = 2 gives
                // "R2 c2". PlainLine must build the same pattern.
                grid->setItem(r, c,
                              new QTableWidgetItem(QStringLiteral("R%1 c%2").arg(r + 1).arg(c)));
            }
        }
        button = new QPushButton(QStringLiteral("Schließen"), this);
        layout->addWidget(grid);
        layout->addWidget(button);
        // The callback answers the number of records, not of grid rows. For an empty table these
        // differ (0 records, 1 row), and only the callback tells the placeholder row from a real
        // one.
        copy = new TableCopy(grid, [this] { return records_; });
    }

    QTableWidget* grid;
    QPushButton* button;
    TableCopy* copy;

private:
    int records_;
};

// Takes the record number counted from 1, so PlainLine(2) is the expected text of model row 1: "R2
// c0", a tab, "R2 c1" and so on, ended by a newline.
QString PlainLine(int record)
{
    QStringList cells;
    for (int c = 0; c < kTabColumns; ++c) {
        cells << QStringLiteral("R%1 c%2").arg(record).arg(c);
    }
    return cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
}

// Joins all labels of kHeaders, while PlainLine counts to kTabColumns; the two lines have the same
// number of cells only as long as the list holds kTabColumns labels.
QString HeaderLine()
{
    return kHeaders.join(QLatin1Char('\t')) + QLatin1Char('\n');
}

// Both ends are model rows counted from 0 and are included. The old selection is cleared first
// because setRangeSelected adds to what is already selected.
void SelectRows(QTableWidget* grid, int first, int last)
{
    grid->clearSelection();
    grid->setRangeSelected(QTableWidgetSelectionRange(first, 0, last, kTabColumns - 1), true);
}

// Replaces whatever an earlier copy left behind; without it a copy that never happened could pass
// on old contents.
void PutMarker()
{
    QApplication::clipboard()->setText(QStringLiteral("marker"));
}

} // namespace

// Qt Test runs each private slot as a test of its own; a slot ending in _data fills the rows with
// which the test of the same name is run, once per row.
class TableCopyTest : public QObject
{
    Q_OBJECT

private slots:
    void contextMenuHoldsBothActions();
    void ctrlCCopiesTheSelectedRows_data();
    void ctrlCCopiesTheSelectedRows();
    void copyAll_data();
    void copyAll();
    void nothingSelectedLeavesTheClipboard();

    // From here on the tests use the whole table window instead of the bare grid.
    void tableWindowCopiesSelectedRows();
    void tableWindowCopiesAllFromItsContextMenu();
    void tableWindowColumnsWidenByDragging();
};

// Under ActionsContextMenu Qt builds the menu from the widget's own action list, so the order
// checked here is the order the user sees.
void TableCopyTest::contextMenuHoldsBothActions()
{
    GridWindow window(2);
    QCOMPARE(window.grid->contextMenuPolicy(), Qt::ActionsContextMenu);
    const QList<QAction*> actions = window.grid->actions();
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions[0]->text(), QStringLiteral("&Kopieren"));
    QCOMPARE(actions[0]->shortcut(), QKeySequence(QKeySequence::Copy));
    QCOMPARE(actions[1]->text(), QStringLiteral("&Alles kopieren"));
}

void TableCopyTest::ctrlCCopiesTheSelectedRows_data()
{
    QTest::addColumn<int>("first"); // selected model rows
    QTest::addColumn<int>("last");
    QTest::addColumn<bool>("fromButton"); // the focus on the window's button, not the grid
    QTest::addColumn<QString>("text");

    // Model rows count from 0 and records from 1, so row 1 is expected as PlainLine(2), and rows 1
    // to 3 as records 2, 3 and 4.
    QTest::newRow("one row") << 1 << 1 << false << HeaderLine() + PlainLine(2);
    QTest::newRow("a range of three")
        << 1 << 3 << false << HeaderLine() + PlainLine(2) + PlainLine(3) + PlainLine(4);
    QTest::newRow("focus on a button") << 0 << 0 << true << HeaderLine() + PlainLine(1);
}

void TableCopyTest::ctrlCCopiesTheSelectedRows()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(bool, fromButton);
    QFETCH(QString, text);

    GridWindow window(5);
    // Qt delivers a shortcut only in the active window, so the key press below would reach nothing
    // if the window were merely shown.
    QVERIFY(ShowActive(window));
    SelectRows(window.grid, first, last);
    // The cast gives both branches of the conditional one common type; the two pointer types do
    // not convert to each other.
    QWidget* target = fromButton ? static_cast<QWidget*>(window.button) : window.grid;
    target->setFocus();
    PutMarker();
    QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);

    const QMimeData* data = QApplication::clipboard()->mimeData();
    QCOMPARE(data->text(), text);
    const QString html = QString::fromUtf8(data->data(QStringLiteral("text/html")));
    QVERIFY(html.contains(QStringLiteral("<tr><th>Nr.</th><th>Bezeichnung</th>")));
    // Data rows begin with a td cell and the header row with a th cell, so this counts data rows
    // only: rows 1 to 3 must give 3 - 1 + 1 = 3.
    QCOMPARE(html.count(QStringLiteral("<tr><td>")), last - first + 1);
    QVERIFY(html.contains(QStringLiteral("<td>R%1 c0</td>").arg(first + 1)));
}

void TableCopyTest::copyAll_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("text");

    QTest::newRow("three records")
        << 3 << HeaderLine() + PlainLine(1) + PlainLine(2) + PlainLine(3);
    QTest::newRow("no records: the empty row is not copied") << 0 << HeaderLine();
}

// One row is selected beforehand to show that the selection does not limit "Alles kopieren". The
// action is triggered directly, so the window needs no activation. Without records the marker must
// still give way to the header line.
void TableCopyTest::copyAll()
{
    QFETCH(int, records);
    QFETCH(QString, text);

    GridWindow window(records);
    window.show();
    SelectRows(window.grid, 0, 0);
    PutMarker();
    window.copy->copyAllAction()->trigger();
    QCOMPARE(QApplication::clipboard()->mimeData()->text(), text);
    QVERIFY(QApplication::clipboard()->mimeData()->hasHtml());
}

// Two ways of having nothing to copy: a selected row that is no record, and records of which none
// is selected. In both the clipboard must stay untouched, not be emptied or given a lone header.
void TableCopyTest::nothingSelectedLeavesTheClipboard()
{
    GridWindow empty(0);
    QVERIFY(ShowActive(empty));
    SelectRows(empty.grid, 0, 0); // the empty row of a table without records
    PutMarker();
    QTest::keyClick(empty.grid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("marker"));

    // The marker is not set again: the comparison above has just shown that it is still there, and
    // a failed QCOMPARE would have left the test.
    GridWindow window(3);
    QVERIFY(ShowActive(window));
    window.grid->clearSelection();
    window.grid->setFocus();
    QTest::keyClick(window.grid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("marker"));
}

namespace
{

// A classification table window with records "K1" .. "Kn", shown.
struct ShownTable {
    // Failures here end the program through qFatal. QVERIFY would only return from this
    // constructor, and the test would go on with a half-filled window.
    explicit ShownTable(int count)
    {
        window.SetMode(TableKind::Classification);
        for (int k = 1; k <= count; ++k) {
            TabRecord record;
            for (int c = 0; c < kTabColumns; ++c) {
                record[c] = QStringLiteral("K%1 c%2").arg(k).arg(c);
            }
            if (!window.AddRecord(record)) {
                qFatal("record %d refused", k);
            }
        }
        if (!ShowActive(window)) {
            qFatal("table window not active");
        }
        // The grid is looked up by its object name and held as the general view type, which is
        // enough for clicks and keys; a test that needs the header casts it to QTableView.
        grid = window.findChild<QAbstractItemView*>(QStringLiteral("STabelle"));
    }

    // Clicks the first cell of model row `row`, with `modifier` held.
    void clickRow(int row, Qt::KeyboardModifiers modifier = Qt::NoModifier) const
    {
        // visualRect answers in viewport coordinates, so the click goes to the viewport and not to
        // the view, whose frame and headers would shift the point.
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifier, cell.center());
    }

    RecordModel records; // before the window: it outlives it
    TFTabelle window{records};
    QAbstractItemView* grid = nullptr;
};

// Counts from 1 like the constructor of ShownTable and must follow its text pattern:
// ClassificationLine(2) belongs to model row 1.
QString ClassificationLine(int k)
{
    QStringList cells;
    for (int c = 0; c < kTabColumns; ++c) {
        cells << QStringLiteral("K%1 c%2").arg(k).arg(c);
    }
    return cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
}

// The headings are written out here instead of being read from the window, so a changed heading
// makes the comparisons fail.
const QString kClassificationHeaderLine = QStringLiteral(
    "Bezeichnung\tTestwert\tSP-M\tSP-SD\tL-Grenze\tR-Grenze\tMethode\tKlassifikation\n");

} // namespace

// A click on row 1 and a Shift click on row 2 select the range between them, which holds the
// records K2 and K3.
void TableCopyTest::tableWindowCopiesSelectedRows()
{
    ShownTable table(4);
    table.clickRow(1);
    table.clickRow(2, Qt::ShiftModifier);
    PutMarker();
    QTest::keyClick(table.grid, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    QCOMPARE(data->text(),
             kClassificationHeaderLine + ClassificationLine(2) + ClassificationLine(3));
    const QString html = QString::fromUtf8(data->data(QStringLiteral("text/html")));
    QVERIFY(html.contains(QStringLiteral("<tr><th>Bezeichnung</th><th>Testwert</th>")));
    QCOMPARE(html.count(QStringLiteral("<tr><td>")), 2);

    // Ctrl+C also from the window's buttons.
    PutMarker();
    QWidget* close = table.window.findChild<QWidget*>(QStringLiteral("BClose"));
    // Moving the focus leaves the selection in the grid alone, so the same two records are
    // expected; the fresh marker proves that this second key press did copy.
    close->setFocus();
    QTest::keyClick(close, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(),
             kClassificationHeaderLine + ClassificationLine(2) + ClassificationLine(3));
}

void TableCopyTest::tableWindowCopiesAllFromItsContextMenu()
{
    ShownTable table(3);
    QCOMPARE(table.grid->contextMenuPolicy(), Qt::ActionsContextMenu);
    QStringList texts;
    // A separator is an action with an empty text, hence the empty string in the expected list.
    for (QAction* action : table.grid->actions()) {
        texts << action->text();
    }
    // The classification table's menu ends with its profile and comparing two rows, after a
    // separator.
    QCOMPARE(texts, QStringList({"&Kopieren", "&Alles kopieren", "", "&Profil anzeigen …",
                                 "&Testwert prüfen …", "Testwerte &vergleichen …"}));
    // Each entry has an access key of its own.
    QCOMPARE(AccessKeyProblems(table.grid->actions()), QStringList());
    // Only the first of three records is selected, yet all three must arrive on the clipboard.
    table.clickRow(0);
    PutMarker();
    table.window.findChild<QAction*>(QStringLiteral("AllesKopieren"))->trigger();
    QCOMPARE(QApplication::clipboard()->text(), kClassificationHeaderLine + ClassificationLine(1) +
                                                    ClassificationLine(2) + ClassificationLine(3));
}

void TableCopyTest::tableWindowColumnsWidenByDragging()
{
    ShownTable table(1);
    auto* view = qobject_cast<QTableView*>(table.grid);
    QVERIFY(view != nullptr);
    QHeaderView* header = view->horizontalHeader();
    // The widths come from the table mode itself, so the test follows a change of the layout. They
    // are checked before the drag, since the result is measured against them.
    const std::array<int, kTabColumns> widths =
        TableModeFor(TableKind::Classification)->columnWidths;
    for (int c = 0; c < kTabColumns; ++c) {
        QCOMPARE(header->sectionSize(c), widths[c]);
    }
    QCOMPARE(header->sectionResizeMode(0), QHeaderView::Interactive);

    // Drag the right edge of "Bezeichnung" 60 pixels to the right.
    const int edge = header->sectionViewportPosition(0) + header->sectionSize(0) - 1;
    // The edge is the last pixel of the column: one that starts at 0 and is 150 wide has it at
    // 149. Half the header's height keeps the pointer well inside the header.
    const int y = header->height() / 2;
    // A drag needs the whole chain of press, moves and release. The pointer ends 60 pixels from
    // where it was pressed, so the first column must grow by exactly 60 while its neighbour keeps
    // its width and is only pushed along.
    QTest::mousePress(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(edge, y));
    QTest::mouseMove(header->viewport(), QPoint(edge + 30, y));
    QTest::mouseMove(header->viewport(), QPoint(edge + 60, y));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(edge + 60, y));
    QCOMPARE(header->sectionSize(0), widths[0] + 60);
    QCOMPARE(header->sectionSize(1), widths[1]);
}

// Supplies main() with a QApplication, which the widgets and the clipboard need. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TableCopyTest)
#include "tablecopy_test.moc"
