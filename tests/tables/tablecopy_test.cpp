// Copying rows of a result table: Ctrl+C and the context menu's "Kopieren" and "Alles kopieren"
// put the header row and the selected (or all) rows on the clipboard as HTML and as text.
#include "tablecopy.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace mirelo;

namespace
{

// Labels the grid and also builds the expected text in HeaderLine(), so the two cannot drift
// apart.
const QStringList kHeaders{"Nr.",          "Bezeichnung",   "Rel.-koeff.", "Sp N",
                           "Linke Grenze", "Rechte Grenze", "Intervall",   "Invarianz"};

// A window with a grid of `records` tagged rows (or one empty row when there are none) and a
// button, the way a table window holds its grid.
class GridWindow : public QWidget
{
public:
    explicit GridWindow(int records) : records_(records)
    {
        auto* layout = new QVBoxLayout(this);
        // With 0 records one row remains, and its cells get no items.
        grid = new QTableWidget(std::max(records, 1), kTabColumns, this);
        grid->setHorizontalHeaderLabels(kHeaders);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        for (int r = 0; r < records; ++r) {
            for (int c = 0; c < kTabColumns; ++c) {
                grid->setItem(r, c,
                              new QTableWidgetItem(QStringLiteral("R%1 c%2").arg(r + 1).arg(c)));
            }
        }
        button = new QPushButton(QStringLiteral("Schließen"), this);
        layout->addWidget(grid);
        layout->addWidget(button);
        // The copier asks for the number of records, because the grid's row count is 1 both for no
        // record and for one.
        copy = new TableCopy(grid, [this] { return records_; });
    }

    QTableWidget* grid;
    QPushButton* button;
    TableCopy* copy;

private:
    int records_;
};

// The line expected for one record, its cells parted by tabs. `record` counts from 1 like the tags
// in the grid, so model row 1 is PlainLine(2), which starts with "R2 c0".
QString PlainLine(int record)
{
    QStringList cells;
    for (int c = 0; c < kTabColumns; ++c) {
        cells << QStringLiteral("R%1 c%2").arg(record).arg(c);
    }
    return cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
}

QString HeaderLine()
{
    return kHeaders.join(QLatin1Char('\t')) + QLatin1Char('\n');
}

// Selects the model rows `first` to `last`, both included, over all columns and drops any earlier
// selection.
void SelectRows(QTableWidget* grid, int first, int last)
{
    grid->clearSelection();
    grid->setRangeSelected(QTableWidgetSelectionRange(first, 0, last, kTabColumns - 1), true);
}

// Puts a known text on the clipboard, so that a test can tell a copy from a clipboard left alone.
void PutMarker()
{
    QApplication::clipboard()->setText(QStringLiteral("marker"));
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// one it is named after.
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
};

void TableCopyTest::contextMenuHoldsBothActions()
{
    GridWindow window(2);
    // Under this policy the grid's own actions are its context menu, so checking the list of
    // actions checks the menu and its order.
    QCOMPARE(window.grid->contextMenuPolicy(), Qt::ActionsContextMenu);
    const QList<QAction*> actions = window.grid->actions();
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions[0]->text(), QStringLiteral("Kopieren"));
    QCOMPARE(actions[0]->shortcut(), QKeySequence(QKeySequence::Copy));
    QCOMPARE(actions[1]->text(), QStringLiteral("Alles kopieren"));
}

void TableCopyTest::ctrlCCopiesTheSelectedRows_data()
{
    QTest::addColumn<int>("first"); // selected model rows
    QTest::addColumn<int>("last");
    QTest::addColumn<bool>("fromButton"); // the focus on the window's button, not the grid
    QTest::addColumn<QString>("text");

    // The selection counts from 0 and the tags from 1, so row 1 is expected as PlainLine(2).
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
    window.show();
    // The shortcut works only in the active window.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    SelectRows(window.grid, first, last);
    QWidget* target = fromButton ? static_cast<QWidget*>(window.button) : window.grid;
    target->setFocus();
    PutMarker();
    QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);

    const QMimeData* data = QApplication::clipboard()->mimeData();
    QCOMPARE(data->text(), text);
    const QString html = QString::fromUtf8(data->data(QStringLiteral("text/html")));
    QVERIFY(html.contains(QStringLiteral("<tr><th>Nr.</th><th>Bezeichnung</th>")));
    // Data rows alone start with a td cell, as the header uses th. Rows 1 to 3 must give 3 - 1 + 1
    // = 3.
    QCOMPARE(html.count(QStringLiteral("<tr><td>")), last - first + 1);
    QVERIFY(html.contains(QStringLiteral("<td>R%1 c0</td>").arg(first + 1)));
}

void TableCopyTest::copyAll_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("text");

    QTest::newRow("three records")
        << 3 << HeaderLine() + PlainLine(1) + PlainLine(2) + PlainLine(3);
    // The grid still shows one row here, and only the header may arrive.
    QTest::newRow("no records: the empty row is not copied") << 0 << HeaderLine();
}

void TableCopyTest::copyAll()
{
    QFETCH(int, records);
    QFETCH(QString, text);

    GridWindow window(records);
    window.show();
    // One row is selected on purpose: with three records all three must still be copied.
    SelectRows(window.grid, 0, 0);
    PutMarker();
    // Triggered directly, so the window need not be active.
    window.copy->copyAllAction()->trigger();
    QCOMPARE(QApplication::clipboard()->mimeData()->text(), text);
    QVERIFY(QApplication::clipboard()->mimeData()->hasHtml());
}

void TableCopyTest::nothingSelectedLeavesTheClipboard()
{
    GridWindow empty(0);
    empty.show();
    QVERIFY(QTest::qWaitForWindowActive(&empty));
    // The row is really selected here, so only the record count of 0 can keep it off the
    // clipboard.
    SelectRows(empty.grid, 0, 0); // the empty row of a table without records
    PutMarker();
    QTest::keyClick(empty.grid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("marker"));

    GridWindow window(3);
    window.show();
    // Needed for the result to mean anything: in an inactive window the key might do nothing, and
    // the marker would stay for the wrong reason.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The opposite case: there are records, but none is selected. The marker from the first half
    // is still on the clipboard, as the comparison above has shown.
    window.grid->clearSelection();
    window.grid->setFocus();
    QTest::keyClick(window.grid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("marker"));
}

QTEST_MAIN(TableCopyTest)
#include "tablecopy_test.moc"
