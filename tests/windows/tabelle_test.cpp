// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The table window driven through its controls: layout, grid, deleting rows and the export.
#include "records/recordmodel.h"
#include "records/tablemode.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/testsupport.h"
#include "windows/tabelle.h"

#include <QApplication>
#include <QDirIterator>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace mirelo;

namespace
{

// Fixed date and time that init() installs as the window's stamp source, so the stamp in an
// exported page is the same on each run and the page can be compared byte for byte.
const ExportStamp kStamp{QStringLiteral("16.12.2024"), QStringLiteral("14:05:09")};

// Eight cells in the order of the invariance headers, "Nr." to "Invarianz".
// exportWritesPageAndHides compares its export with the golden page invariance_one.htm, so a value
// changed here no longer matches that file.
const TabRecord kInvarianceRecord{"1",    "Gedächtnis", "0.90", "100",
                                  "0.85", "0.93",       "0.08", "Praktisch invariant (p<.05)"};

// Reads a reference page from the directory compiled in as RECORDS_GOLDEN_DIR. A file that cannot
// be opened ends the whole run through qFatal, so no test goes on to compare against empty bytes.
QByteArray Golden(const QString& name)
{
    QFile file(QStringLiteral(RECORDS_GOLDEN_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("golden file %s missing", qPrintable(name));
    return file.readAll();
}

// Gives an empty array for a file that cannot be opened, so an export that wrote nothing fails the
// caller's comparison instead of stopping the run.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the file or replaces its old content. A short write counts as a failure too and ends the
// run, because a test on half-prepared files would prove nothing.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot prepare %s", qPrintable(path));
}

// Every entry below `dir` with the bytes of the files: what a failed export must leave alone.
QMap<QString, QByteArray> Snapshot(const QString& dir)
{
    QMap<QString, QByteArray> entries;
    // Hidden and System are needed so that a left-behind temporary file with a leading dot, or a
    // dangling link, also lands in the map.
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Folders get a marker instead of bytes, so an empty folder counts as an entry and a
        // folder turned into a file shows up as a difference. The map sorts by path, which makes
        // two snapshots comparable whatever order the iterator used.
        entries.insert(path, it.fileInfo().isDir() ? QByteArray("<dir>") : ReadAll(path));
    }
    return entries;
}

// Each cell names its own place: Tagged("R2") gives "R2 c0", "R2 c1" and so on. A mixed-up row or
// column is then visible in the failing comparison.
TabRecord Tagged(const QString& tag)
{
    TabRecord record;
    for (int c = 0; c < kTabColumns; ++c)
        record[c] = tag + QStringLiteral(" c") + QString::number(c);
    return record;
}

// Reads the display text, which is what the grid draws. It can be shorter than the text that was
// added, as longNameShownCut shows.
QString Cell(QTableView* grid, int row, int column)
{
    return grid->model()->index(row, column).data().toString();
}

// For a table without records this gives a list with one empty string, not an empty list, because
// the model still reports one row. StoreColumn0 gives an empty list in the same state.
QStringList GridColumn0(QTableView* grid)
{
    QStringList texts;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        texts << Cell(grid, row, 0);
    return texts;
}

// The rows the grid highlights (0-based) and its current row.
QList<int> SelectedRows(QTableView* grid)
{
    QList<int> rows;
    for (const QModelIndex& index : grid->selectionModel()->selectedRows())
        rows << index.row();
    // selectedRows() promises no order: rows picked upwards or with Ctrl may come in any sequence.
    // Sorting lets the tests compare with a fixed list.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Reads past the grid, straight from the records, so a test can tell a wrong store from a wrong
// display. Records count from 1 here, while grid rows count from 0.
QStringList StoreColumn0(const TFTabelle& window)
{
    QStringList texts;
    for (int k = 1; k <= window.RecordCount(); ++k)
        texts << window.Records().Record(k)[0];
    return texts;
}

} // namespace

// Qt Test calls init() and cleanup() around each test function, and around each data row of the
// functions that have a matching "_data" slot. Every run therefore starts with an empty model, a
// hidden window in invariance mode and an empty temporary folder. The tests act through the named
// controls or the window's own calls, then check the grid and the records separately.
class TabelleTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowFrame();
    void controls_data();
    void controls();
    void gridSettings();
    void modes_data();
    void modes();
    void unknownModeChangesNothing();

    void startsWithOneEmptyRow();
    void showsTheModelItIsGiven();
    void gridShowsTheStore();
    void showSelectsFirstRow();
    void longNameShownCut();
    void cellsNotEditable();
    void closeHidesAndKeepsRecords();

    void deleteSelection_data();
    void deleteSelection();
    void deleteRowsPickedWithCtrl();
    void ctrlClickKeepsTheOnlySelectedRow();
    void deleteOnEmptyTableDoesNothing();
    void deleteWithoutSelectionDoesNothing();
    void deleteOnlyRowRightAfterOpening();
    void deleteTwiceKeepsDeleting();
    void mouseBelowRowsKeepsSelection_data();
    void mouseBelowRowsKeepsSelection();

    void exportMarksRecordsExported();
    void exportWritesPageAndHides();
    void exportAfterDeletingMiddleRow();
    void exportToNameOutsideWindows1252();
    void cancelledDialogWritesNothing();
    void failedExportLeavesEverything_data();
    void failedExportLeavesEverything();

    void saveDialogAppendsSuffix();
    void saveDialogCancel();

private:
    // The controls are found by object name, so the names set in the window are part of what these
    // tests rely on. A renamed control makes findChild return null.
    QTableView* grid() const { return window->findChild<QTableView*>("STabelle"); }
    QPushButton* button(const char* name) const { return window->findChild<QPushButton*>(name); }
    void addTagged(int n);
    void clickRow(int gridRow, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    std::unique_ptr<RecordModel> model; // outlives the window that shows it
    // Declared after `model`: members are destroyed in reverse order, so even without cleanup()
    // the window goes before the model it refers to.
    std::unique_ptr<TFTabelle> window;
    std::unique_ptr<QTemporaryDir> dir;
};

// Invariance mode is set here because several tests count on it: the golden page, the "Nr." header
// cell and the check that unknown modes change nothing.
void TabelleTest::init()
{
    model = std::make_unique<RecordModel>();
    window = std::make_unique<TFTabelle>(*model);
    window->SetMode(TableKind::Invariance);
    window->SetStampSource([] { return kStamp; });
    dir = std::make_unique<QTemporaryDir>();
    // When this check fails Qt Test skips the test function, so no export is tried without a
    // folder.
    QVERIFY(dir->isValid());
}

// The window goes first because it holds a reference to the model. Qt Test also calls this after a
// failed check, so a window left open by a test that returned early does not reach the next one.
void TabelleTest::cleanup()
{
    window.reset();
    model.reset();
    dir.reset();
}

// Adds "R1" to "Rn", so "R2" is record 2 and grid row 1. A failing QVERIFY in here returns only
// from this helper: the test is marked as failed but its remaining lines still run.
void TabelleTest::addTagged(int n)
{
    for (int i = 1; i <= n; ++i)
        QVERIFY(window->AddRecord(Tagged(QStringLiteral("R%1").arg(i))));
}

// Clicks grid row `gridRow` (1 is the first row below the header).
void TabelleTest::clickRow(int gridRow, Qt::KeyboardModifiers modifiers)
{
    QTableView* g = grid();
    // gridRow 3 becomes model row 2. A row the model does not have gives an invalid rectangle,
    // which the next check catches before a click goes astray.
    const QRect cell = g->visualRect(g->model()->index(gridRow - 1, 1));
    QVERIFY(cell.isValid());
    // visualRect() is in viewport coordinates, so the click has to go to the viewport and not to
    // the view around it, where the header would shift it.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, modifiers, cell.center());
}

void TabelleTest::windowFrame()
{
    QCOMPARE(window->metaObject()->className(), "mirelo::TFTabelle");
    QCOMPARE(window->windowTitle(), QStringLiteral("Tabelle - Ansicht errechneter Werte"));
    QVERIFY(window->isWindow());
    QVERIFY(!window->isVisible()); // created hidden
    // Checked while the window is still hidden, since a window manager may place it elsewhere once
    // it is shown.
    QCOMPARE(window->pos(), QPoint(23, 147));
    QCOMPARE(window->size(), QSize(725, 262));
    // Minimum and maximum equal to the size make the window fixed, which goes with the absent
    // maximize button below.
    QCOMPARE(window->minimumSize(), QSize(725, 262));
    QCOMPARE(window->maximumSize(), QSize(725, 262));

    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    // Without this, closing the table as the last visible window could end the whole application.
    QVERIFY(!window->testAttribute(Qt::WA_QuitOnClose));

    QCOMPARE(window->font().family(), QStringLiteral("Liberation Sans"));
    // pixelSize() gives -1 for a font set in points, so this also holds the fonts to pixel sizes.
    // The fixed geometry needs that: point sizes would grow with the screen's resolution.
    QCOMPARE(window->font().pixelSize(), 10);
    const QFont heading = window->findChild<QLabel*>("LTabInfo")->font();
    QCOMPARE(heading.pixelSize(), 13);
    QVERIFY(heading.bold());

    // Focus order: the grid first, then "Schließen", "Speichern unter" and the delete button.
    window->show();
    // Waits for the active window, not just an exposed one, because only an active window has a
    // focus widget.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QCOMPARE(QApplication::focusWidget(), grid());
    // Four presses of Tab go once round and end at the grid again. The first one must leave the
    // grid, although a QTableView by default uses Tab to move from cell to cell.
    const QList<QWidget*> order{button("BClose"), button("BSave"), button("delbut"), grid()};
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

void TabelleTest::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");

    QTest::newRow("LTabInfo") << "LTabInfo" << QRect(0, 0, 207, 16)
                              << "Bisher berechnete Parameter:";
    // The grid has no caption. controls() compares the text of labels and buttons only, so the
    // empty string is never looked at.
    QTest::newRow("STabelle") << "STabelle" << QRect(5, 32, 713, 185) << "";
    QTest::newRow("BClose") << "BClose" << QRect(640, 224, 73, 25) << "Schließen";
    QTest::newRow("BSave") << "BSave" << QRect(504, 224, 115, 25) << "Speichern unter";
    QTest::newRow("delbut") << "delbut" << QRect(8, 224, 145, 25) << "ausgewählte Zeile(n) löschen";
}

void TabelleTest::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);

    auto* widget = window->findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
    // The caption is drawn whole: inside the label, or inside the button's frame and margins.
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        QCOMPARE(label->text(), text);
        QVERIFY(label->fontMetrics().horizontalAdvance(text) <= label->width());
    }
    if (auto* push = qobject_cast<QPushButton*>(widget)) {
        QCOMPARE(push->text(), text);
        const QStyle* style = push->style();
        // Margin and frame are taken off on both sides and come from the style in use, so the
        // check follows the style and not a fixed number of pixels.
        const int margins = 2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, push) +
                                 style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, push));
        QVERIFY2(push->fontMetrics().horizontalAdvance(text) + margins <= push->width(),
                 qPrintable(text));
    }
}

void TabelleTest::gridSettings()
{
    QTableView* g = grid();
    QCOMPARE(g->model()->columnCount(), 8);
    QCOMPARE(g->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(g->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(g->selectionMode(), QAbstractItemView::ExtendedSelection);
    QVERIFY(g->showGrid());
    // The window is hidden at this point, so isVisible() would be false for both headers.
    // isVisibleTo() asks whether they would show if the window did.
    QVERIFY(g->horizontalHeader()->isVisibleTo(window.get()));
    QVERIFY(!g->verticalHeader()->isVisibleTo(window.get()));
    QCOMPARE(g->horizontalHeader()->height(), 15);
    QCOMPARE(g->font().pixelSize(), 10);

    // Rows are added only now, after the window was built, so the height of 15 has to hold for
    // rows inserted later and not just for the first one.
    addTagged(3);
    for (int row = 0; row < 3; ++row)
        QCOMPARE(g->rowHeight(row), 15);
}

void TabelleTest::modes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QList<int>>("widths");

    // In both modes the widths add up to 700, for example 30 + 195 + 60 + 40 + 75 + 80 + 45 + 175,
    // which fits the grid's width of 713. Widening one column means taking the pixels from
    // another.
    QTest::newRow("0: invariance")
        << 0 << "Invarianzberechnung nach Huber"
        << QStringList{"Nr.",          "Bezeichnung",   "Rel.-koeff.", "Sp N",
                       "Linke Grenze", "Rechte Grenze", "Intervall",   "Invarianz"}
        << QList<int>{30, 195, 60, 40, 75, 80, 45, 175};
    QTest::newRow("1: classification")
        << 1 << "Klassifikation der Testwerte nach Westhoff und Kluck"
        << QStringList{"Bezeichnung", "Testwert", "SP-M",    "SP-SD",
                       "L-Grenze",    "R-Grenze", "Methode", "Klassifikation"}
        << QList<int>{205, 50, 40, 40, 50, 50, 50, 215};
}

void TabelleTest::modes()
{
    QFETCH(int, mode);
    QFETCH(QString, title);
    QFETCH(QStringList, headers);
    QFETCH(QList<int>, widths);

    // Uses a window of its own, because init() has already put the shared one into invariance
    // mode.
    RecordModel records;
    TFTabelle table(records);
    // The data rows give the mode as a number, so this also pins the values 0 and 1 of the two
    // TableKind modes.
    table.SetMode(static_cast<TableKind>(mode));
    QCOMPARE(table.Title(), title);
    auto* g = table.findChild<QTableView*>("STabelle");
    // Every header text is drawn whole inside its column, margins included.
    const int margins = 2 * g->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, g);
    for (int c = 0; c < 8; ++c) {
        QCOMPARE(g->model()->headerData(c, Qt::Horizontal).toString(), headers[c]);
        QCOMPARE(g->columnWidth(c), widths[c]);
        QVERIFY2(g->horizontalHeader()->fontMetrics().horizontalAdvance(headers[c]) + margins <=
                     widths[c],
                 qPrintable(headers[c]));
    }
}

void TabelleTest::unknownModeChangesNothing()
{
    // The numbers just above and just below the two known modes. Title, header text and column
    // width must stay as init() left them.
    window->SetMode(static_cast<TableKind>(2));
    window->SetMode(static_cast<TableKind>(-1));
    QCOMPARE(window->Title(), QStringLiteral("Invarianzberechnung nach Huber"));
    QCOMPARE(grid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nr."));
    QCOMPARE(grid()->columnWidth(1), 195);
}

void TabelleTest::startsWithOneEmptyRow()
{
    // A fresh pair without any SetMode call, so the empty row is there from construction on. It
    // belongs to the grid only: the record count stays 0.
    RecordModel records;
    TFTabelle fresh(records);
    QCOMPARE(fresh.RecordCount(), 0);
    auto* g = fresh.findChild<QTableView*>("STabelle");
    QCOMPARE(g->model()->rowCount(), 1);
    for (int c = 0; c < 8; ++c)
        QCOMPARE(Cell(g, 0, c), QString());
}

void TabelleTest::showsTheModelItIsGiven()
{
    // The records live in the model, which the window only shows: rows added to the model
    // before and after the window was made, and records put back into the model directly.
    RecordModel records;
    QVERIFY(records.SetMode(TableKind::Classification));
    QVERIFY(records.AddRecord(Tagged(QStringLiteral("vorher"))));
    TFTabelle shown(records);
    auto* g = shown.findChild<QTableView*>("STabelle");
    // The grid shows the RecordModel itself with no proxy between, so grid rows and model rows
    // have the same numbers.
    QCOMPARE(g->model(), &records);
    QCOMPARE(shown.RecordCount(), 1);
    QVERIFY(records.AddRecord(Tagged(QStringLiteral("nachher"))));
    QCOMPARE(shown.RecordCount(), 2);
    QCOMPARE(Cell(g, 1, 1), QStringLiteral("nachher c1"));

    // Putting records back has to reach the views as exactly one model reset, which the size check
    // below counts.
    QSignalSpy restored(&records, &QAbstractItemModel::modelReset);
    RecordStore earlier;
    for (const char* name : {"a", "b", "c"})
        QVERIFY(earlier.AddRecord(Tagged(QLatin1String(name))));
    shown.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown));
    // Moves the selection to the second row first. The first row found selected after the
    // replacement then cannot be a leftover from opening the window.
    g->selectionModel()->setCurrentIndex(
        g->model()->index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    records.ReplaceRecords(earlier);
    QCOMPARE(restored.size(), 1);
    QCOMPARE(shown.RecordCount(), 3);
    // A model reset leaves a view without current row and selection, so the window has to select
    // the first row again. Otherwise the delete button would have nothing to act on.
    QCOMPARE(g->currentIndex().row(), 0);
    QCOMPARE(g->selectionModel()->selectedRows().size(), 1);
}

void TabelleTest::gridShowsTheStore()
{
    // Hidden or shown, the grid follows every add and delete at once.
    addTagged(3);
    QCOMPARE(grid()->model()->rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        // Grid row 0 is record 1, hence the + 1.
        for (int c = 0; c < 8; ++c)
            QCOMPARE(Cell(grid(), row, c), window->Records().Record(row + 1)[c]);
    }

    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    clickRow(1);
    clickRow(2, Qt::ShiftModifier);
    QTest::mouseClick(button("delbut"), Qt::LeftButton);
    QCOMPARE(GridColumn0(grid()), QStringList{"R3 c0"});

    // No click in between: the first delete has moved the selection to "R3 c0", and this press
    // deletes that row.
    QTest::mouseClick(button("delbut"), Qt::LeftButton);
    QCOMPARE(GridColumn0(grid()), QStringList{""});
    // The new record takes the place of the empty row. Were it added below, the grid would show
    // two rows here.
    QVERIFY(window->AddRecord(Tagged("R4")));
    QCOMPARE(GridColumn0(grid()), QStringList{"R4 c0"});
}

void TabelleTest::showSelectsFirstRow()
{
    addTagged(3);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(SelectedRows(grid()), QList<int>{0});
    QCOMPARE(grid()->currentIndex().row(), 0);

    // Every time the window opens, whatever was selected before.
    clickRow(3);
    // Proves that the selection really had left the first row, so the check after reopening means
    // something.
    QCOMPARE(SelectedRows(grid()), QList<int>{2});
    window->hide();
    QVERIFY(window->AddRecord(Tagged("R4")));
    window->show();
    QCOMPARE(GridColumn0(grid()), (QStringList{"R1 c0", "R2 c0", "R3 c0", "R4 c0"}));
    QCOMPARE(SelectedRows(grid()), QList<int>{0});
    QCOMPARE(grid()->currentIndex().row(), 0);
}

void TabelleTest::longNameShownCut()
{
    TabRecord record = kInvarianceRecord;
    record[1] = QStringLiteral("Konzentrationsleistung unter Zeitdruck, Form B, Parallelversuch");
    // Guards the test text itself. The expected cell below is its first 45 characters, up to and
    // including the blank after "Form", so the cut adds no ellipsis and does not trim.
    QCOMPARE(record[1].size(), 63);
    QVERIFY(window->AddRecord(record));
    QCOMPARE(Cell(grid(), 0, 1), QStringLiteral("Konzentrationsleistung unter Zeitdruck, Form "));
}

void TabelleTest::cellsNotEditable()
{
    addTagged(1);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTableView* g = grid();
    const QPoint centre = g->visualRect(g->model()->index(0, 1)).center();
    // Tries the usual ways into a cell editor: double-click, typing and F2. Return would then
    // commit whatever had been typed, which the comparison of the cell would reveal.
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::keyClicks(g, "xyz");
    QTest::keyClick(g, Qt::Key_F2);
    QTest::keyClick(g, Qt::Key_Return);
    // The default delegate edits text in a QLineEdit that is a child of the view, so finding none
    // means that no editor is open.
    QVERIFY(!g->findChild<QLineEdit*>());
    QCOMPARE(Cell(g, 0, 1), QStringLiteral("R1 c1"));
}

void TabelleTest::closeHidesAndKeepsRecords()
{
    addTagged(2);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTest::mouseClick(button("BClose"), Qt::LeftButton);
    QVERIFY(!window->isVisible());
    // Closing only hides: the window object and its records can still be read after the click.
    QCOMPARE(StoreColumn0(*window), (QStringList{"R1 c0", "R2 c0"}));
}

void TabelleTest::deleteSelection_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<QStringList>("remaining");
    QTest::addColumn<int>("currentAfter"); // grid row, 1-based

    // After a delete the row now standing at the range's top is current, or the last row.
    QTest::newRow("middle row of three") << 3 << 2 << 2 << QStringList{"R1 c0", "R3 c0"} << 2;
    QTest::newRow("first row") << 3 << 1 << 1 << QStringList{"R2 c0", "R3 c0"} << 1;
    QTest::newRow("last row") << 3 << 3 << 3 << QStringList{"R1 c0", "R2 c0"} << 2;
    QTest::newRow("range of three in five") << 5 << 2 << 4 << QStringList{"R1 c0", "R5 c0"} << 2;
    // The first click is on row 4 and the Shift+click on row 2, so the selection's anchor lies
    // below its end. Result and current row must match the range picked downwards.
    QTest::newRow("range selected upwards") << 5 << 4 << 2 << QStringList{"R1 c0", "R5 c0"} << 2;
    QTest::newRow("range at the end") << 5 << 3 << 5 << QStringList{"R1 c0", "R2 c0"} << 2;
    // With no record left, grid row 1 is the empty row, and that one is current and selected.
    QTest::newRow("the only record") << 1 << 1 << 1 << QStringList{} << 1;
    QTest::newRow("all three") << 3 << 1 << 3 << QStringList{} << 1;
}

void TabelleTest::deleteSelection()
{
    QFETCH(int, count);
    QFETCH(int, top);
    QFETCH(int, bottom);
    QFETCH(QStringList, remaining);
    QFETCH(int, currentAfter);

    addTagged(count);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    clickRow(top);
    if (bottom != top)
        clickRow(bottom, Qt::ShiftModifier);
    // Checks the clicks before the delete, so a wrong selection is not mistaken for a wrong
    // deletion. Picking 4 then 2 gives |2 - 4| + 1 = 3 rows.
    QCOMPARE(grid()->selectionModel()->selectedRows().size(), std::abs(bottom - top) + 1);

    QTest::mouseClick(button("delbut"), Qt::LeftButton);

    QCOMPARE(window->RecordCount(), count - (std::abs(bottom - top) + 1));
    QCOMPARE(StoreColumn0(*window), remaining);
    // The grid shows the same without a refill, and keeps one empty row when nothing is left.
    const QStringList shown = remaining.isEmpty() ? QStringList{""} : remaining;
    QCOMPARE(GridColumn0(grid()), shown);
    if (remaining.isEmpty()) {
        for (int c = 0; c < 8; ++c)
            QCOMPARE(Cell(grid(), 0, c), QString());
    }
    // currentAfter counts from 1 like clickRow(), the model from 0.
    QCOMPARE(grid()->currentIndex().row(), currentAfter - 1);
    QCOMPARE(SelectedRows(grid()), QList<int>{currentAfter - 1});
}

// Rows picked one by one with Ctrl+click (for comparing two of them) go together, and only
// they: the rows between stay.
void TabelleTest::deleteRowsPickedWithCtrl()
{
    addTagged(6);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    clickRow(2);
    clickRow(4, Qt::ControlModifier);
    // Ctrl+Shift extends from row 4, the last one clicked, and keeps row 2, which Shift alone
    // would drop. Selected are grid rows 2, 4 and 5, or 1, 3 and 4 counted from 0.
    clickRow(5, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(SelectedRows(grid()), (QList<int>{1, 3, 4}));

    QTest::mouseClick(button("delbut"), Qt::LeftButton);

    QCOMPARE(window->RecordCount(), 3);
    // Each removed row moves those below it up by one, so the picked numbers hold only if that
    // shift is accounted for. R1, R3 and R6 being left proves that it was.
    QCOMPARE(StoreColumn0(*window), (QStringList{"R1 c0", "R3 c0", "R6 c0"}));
    QCOMPARE(GridColumn0(grid()), (QStringList{"R1 c0", "R3 c0", "R6 c0"}));
    QCOMPARE(grid()->currentIndex().row(), 1); // where the first deleted row stood
}

// Ctrl+click on the only selected row leaves it selected, so the delete button still deletes
// what the user sees highlighted.
void TabelleTest::ctrlClickKeepsTheOnlySelectedRow()
{
    addTagged(3);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    clickRow(2);
    // In a view's extended selection Ctrl+click toggles a row, which would normally leave nothing
    // selected here.
    clickRow(2, Qt::ControlModifier);
    QCOMPARE(SelectedRows(grid()), QList<int>{1});
    // With two selected, Ctrl+click still takes one of them away.
    clickRow(3, Qt::ControlModifier);
    QCOMPARE(SelectedRows(grid()), (QList<int>{1, 2}));
    clickRow(3, Qt::ControlModifier);
    QCOMPARE(SelectedRows(grid()), QList<int>{1});

    QTest::mouseClick(button("delbut"), Qt::LeftButton);
    QCOMPARE(StoreColumn0(*window), (QStringList{"R1 c0", "R3 c0"}));
}

void TabelleTest::deleteOnEmptyTableDoesNothing()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The click selects the empty row, so the delete button is pressed with a selected row that
    // stands for no record.
    clickRow(1);
    QTest::mouseClick(button("delbut"), Qt::LeftButton);
    QCOMPARE(window->RecordCount(), 0);
    QCOMPARE(grid()->model()->rowCount(), 1);
}

void TabelleTest::deleteWithoutSelectionDoesNothing()
{
    addTagged(3);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // clearSelection() leaves the current row where it was, so this shows that deleting goes by
    // the selection and not by the current row.
    grid()->clearSelection();
    QTest::mouseClick(button("delbut"), Qt::LeftButton);
    QCOMPARE(window->RecordCount(), 3);
    QCOMPARE(grid()->model()->rowCount(), 3);
}

void TabelleTest::deleteOnlyRowRightAfterOpening()
{
    // The user opens a one-row table and presses the delete button at once: the row that is
    // highlighted on opening goes.
    addTagged(1);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTest::mouseClick(button("delbut"), Qt::LeftButton);
    QCOMPARE(window->RecordCount(), 0);
    QCOMPARE(GridColumn0(grid()), QStringList{""});
}

void TabelleTest::deleteTwiceKeepsDeleting()
{
    // The row selected after a delete is what the next press deletes.
    addTagged(4);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // R2 goes first and R3 takes its place, then R3 goes and R4 takes its place, leaving R1 and
    // R4. The third press removes R4 and the selection falls back to R1, which the fourth removes.
    clickRow(2);
    QTest::mouseClick(button("delbut"), Qt::LeftButton);
    QTest::mouseClick(button("delbut"), Qt::LeftButton);
    QCOMPARE(StoreColumn0(*window), (QStringList{"R1 c0", "R4 c0"}));
    QTest::mouseClick(button("delbut"), Qt::LeftButton);
    QTest::mouseClick(button("delbut"), Qt::LeftButton);
    QCOMPARE(window->RecordCount(), 0);
}

// A press below the last row gives the view no index; left alone, it clears the selection and
// the delete button then deletes nothing. The selected row stays, and it is what is deleted.
void TabelleTest::mouseBelowRowsKeepsSelection_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<Qt::MouseButton>("mouseButton");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QList<int>>("selected"); // grid rows, 0-based

    // A data row must hold exactly the column's type. A bare Qt::NoModifier is a single enum value
    // and not the flags type, so it is converted once here; the Ctrl and Shift rows do the same in
    // place.
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const QList<int> second{1};
    QTest::newRow("click") << "click" << Qt::LeftButton << none << second;
    QTest::newRow("double-click") << "double-click" << Qt::LeftButton << none << second;
    QTest::newRow("Ctrl+click") << "click" << Qt::LeftButton
                                << Qt::KeyboardModifiers(Qt::ControlModifier) << second;
    QTest::newRow("Shift+click") << "click" << Qt::LeftButton
                                 << Qt::KeyboardModifiers(Qt::ShiftModifier) << second;
    QTest::newRow("middle button") << "click" << Qt::MiddleButton << none << second;
    QTest::newRow("right button") << "click" << Qt::RightButton << none << second;
    // The drag selects down to the last row and ends there.
    QTest::newRow("drag from the selected row to below the rows")
        << "drag" << Qt::LeftButton << none << QList<int>{1, 2};
}

void TabelleTest::mouseBelowRowsKeepsSelection()
{
    QFETCH(QString, action);
    QFETCH(Qt::MouseButton, mouseButton);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QList<int>, selected);

    addTagged(3);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    clickRow(2);
    QCOMPARE(SelectedRows(grid()), QList<int>{1});

    QWidget* viewport = grid()->viewport();
    const QRect lastRow = grid()->visualRect(grid()->model()->index(2, 1));
    // Three row heights under the last row, in the column that clickRow() uses. The two checks
    // that follow make sure the point is inside the viewport and over no row.
    const QPoint below(lastRow.center().x(), lastRow.bottom() + 3 * lastRow.height());
    QVERIFY(below.y() < viewport->height());
    QVERIFY(!grid()->indexAt(below).isValid());
    if (action == QLatin1String("click")) {
        QTest::mouseClick(viewport, mouseButton, modifiers, below);
    } else if (action == QLatin1String("double-click")) {
        // On a real double-click the view gets an ordinary click first, so the single click is
        // sent before it.
        QTest::mouseClick(viewport, mouseButton, modifiers, below);
        QTest::mouseDClick(viewport, mouseButton, modifiers, below);
    } else {
        const QPoint selectedPoint = grid()->visualRect(grid()->model()->index(1, 1)).center();
        QTest::mousePress(viewport, mouseButton, modifiers, selectedPoint);
        // The first move takes the selection down to the last row, the second leaves the rows.
        // What the first one selected must survive the second and the release.
        QTest::mouseMove(viewport, lastRow.center());
        QTest::mouseMove(viewport, below);
        QTest::mouseRelease(viewport, mouseButton, modifiers, below);
    }
    QCOMPARE(SelectedRows(grid()), selected);
    // A drag may leave either of its two rows current, so only membership in the selection is
    // asked for.
    QVERIFY(selected.contains(grid()->currentIndex().row()));

    QTest::mouseClick(button("delbut"), Qt::LeftButton);
    QCOMPARE(window->RecordCount(), 3 - selected.size());
}

void TabelleTest::exportMarksRecordsExported()
{
    // Only a successful export makes records exported; deletions of exported records count
    // until the next one.
    addTagged(3);
    // Made after the records were added, so their signals are not counted.
    QSignalSpy changes(model.get(), &RecordModel::recordsChanged);
    QCOMPARE(window->Records().UnexportedCount(), 3);
    {
        BoxAnswerer box;
        QVERIFY(!window->ExportHtml(dir->path())); // a folder: the export fails
        QCOMPARE(box.count, 1);
    }
    // The busy cursor of the write is gone again, also after a failure.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QCOMPARE(window->Records().UnexportedCount(), 3);
    QVERIFY(window->ExportHtml(dir->filePath("a.htm")));
    QCOMPARE(window->Records().UnexportedCount(), 0);
    QVERIFY(!window->Records().HasUnexportedChanges());
    // One signal, from the successful export: the failed one sent none.
    QCOMPARE(changes.size(), 1);

    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    clickRow(2);
    QTest::mouseClick(button("delbut"), Qt::LeftButton);
    QVERIFY(window->AddRecord(Tagged("R4")));
    // R2 had been exported and is now gone, R4 is new and not exported yet. The two are counted
    // apart, and the next export clears both.
    QCOMPARE(window->Records().DeletedSinceExport(), 1);
    QCOMPARE(window->Records().UnexportedCount(), 1);
    // The delete and the added record have each sent one more signal, 1 + 2 = 3.
    QCOMPARE(changes.size(), 3);
    QVERIFY(window->ExportHtml(dir->filePath("b.htm")));
    QCOMPARE(window->Records().DeletedSinceExport(), 0);
    QVERIFY(!window->Records().HasUnexportedChanges());
}

void TabelleTest::exportWritesPageAndHides()
{
    // A name with an umlaut and "&": the file system gets UTF-8, the page Windows-1252.
    const QString path = dir->filePath(QStringLiteral("Prüfung & Test.htm"));
    WriteFile(path, "an older export that is replaced\r\n");
    FileDialogAnswerer names(path);
    int stamps = 0;
    // The lambda holds the local counter by reference, so nothing may ask for a stamp after this
    // test returns. cleanup() destroys the window right afterwards.
    window->SetStampSource([&stamps] {
        ++stamps;
        return kStamp;
    });
    QVERIFY(window->AddRecord(kInvarianceRecord));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    {
        BoxAnswerer box;
        QTest::mouseClick(button("BSave"), Qt::LeftButton);
        // The file exists already, yet no box appears: once a name has been given, the export
        // replaces the file without a question of its own.
        QCOMPARE(box.count, 0);
    }
    QCOMPARE(names.Asked(), 1);
    QCOMPARE(stamps, 1); // date and time come from one moment
    QVERIFY(!window->isVisible());
    QCOMPARE(window->RecordCount(), 1);

    // The golden page was written for "/daten/Prüfung & Test.htm"; only the title line differs.
    QByteArray expected = Golden(QStringLiteral("invariance_one.htm"));
    // The literal is split after \xFC because the "f" of "fung" is a hex digit and would otherwise
    // be read as part of the escape.
    const QByteArray goldenTitle = "<HTML><HEAD><TITLE>/daten/Pr\xFC"
                                   "fung &amp; Test.htm";
    // The replacement below goes by length only, so the golden page must really begin with this
    // text.
    QVERIFY(expected.startsWith(goldenTitle));
    // The folder's path goes in as it is, so the temporary folder must have a path of plain
    // Latin-1 characters with nothing in it that the page would escape.
    expected.replace(0, goldenTitle.size(),
                     "<HTML><HEAD><TITLE>" + dir->path().toLatin1() +
                         "/Pr\xFC"
                         "fung &amp; Test.htm");
    QCOMPARE(ReadAll(path), expected);
    // Hidden files are listed as well, so a temporary file left beside the page would fail this.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"Prüfung & Test.htm"});
}

void TabelleTest::exportAfterDeletingMiddleRow()
{
    const QString path = dir->filePath(QStringLiteral("rest.htm"));
    addTagged(3);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    clickRow(2);
    QTest::mouseClick(button("delbut"), Qt::LeftButton);
    QVERIFY(window->ExportHtml(path));

    // Lines end in CR LF, so each part keeps its CR, and the LF after the last line adds one empty
    // part: 36 lines give 37.
    const QList<QByteArray> lines = ReadAll(path).split('\n');
    QCOMPARE(lines.size(), 36 + 1); // 14 + 2 x 10 + 2 lines, then nothing after the last LF
    QCOMPARE(lines[15], QByteArray("<TD BGCOLOR=#FFFFFF HEIGHT=17><font size =2><center>&nbsp;"
                                   "R1 c0&nbsp;</center></TD></font>\r"));
    QCOMPARE(lines[25], QByteArray("<TD BGCOLOR=#FFFFFF HEIGHT=17><font size =2><center>&nbsp;"
                                   "R3 c0&nbsp;</center></TD></font>\r"));
    // The header cells are what the grid shows.
    QCOMPARE(lines[5], QByteArray("<TD BGCOLOR=#FFFFFF HEIGHT=17><font size =2><b>&nbsp;"
                                  "Nr.&nbsp;</b></TD></font>\r"));
}

void TabelleTest::exportToNameOutsideWindows1252()
{
    // The file gets the name as chosen; the page's title line writes what Windows-1252 cannot
    // hold as character references.
    const QString path = dir->filePath(QStringLiteral("Ωmega 😀.htm"));
    QVERIFY(window->AddRecord(kInvarianceRecord));
    QVERIFY(window->ExportHtml(path));
    const QByteArray page = ReadAll(path);
    // U+03A9 is 937 and U+1F600 is 128512. The emoji takes two UTF-16 units in a QString but must
    // come out as one reference.
    QVERIFY(page.startsWith("<HTML><HEAD><TITLE>" + dir->path().toLatin1() +
                            "/&#937;mega &#128512;.htm</TITLE></HEAD>\r\n"));
    // One record makes 14 + 10 + 2 = 26 lines, by the same count as in
    // exportAfterDeletingMiddleRow.
    QCOMPARE(page.count('\n'), 26);
}

void TabelleTest::cancelledDialogWritesNothing()
{
    // An empty optional stands for a dialog that was cancelled.
    FileDialogAnswerer names(std::nullopt);
    addTagged(1);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    {
        BoxAnswerer box;
        QTest::mouseClick(button("BSave"), Qt::LeftButton);
        QCOMPARE(box.count, 0);
    }
    QCOMPARE(names.Asked(), 1);
    // A successful export hides the window; after a cancel it stays open with its records.
    QVERIFY(window->isVisible());
    QCOMPARE(window->RecordCount(), 1);
    QVERIFY(QDir(dir->path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// The ways in which the export is made to fail. failedExportLeavesEverything prepares the files
// for each one, and the data rows pair it with the text that the message must end with.
enum class Failure { TargetIsDirectory, ParentIsFile, WriteFails, NameTooLong };

// The reason is the program's own German text, never the system's.
void TabelleTest::failedExportLeavesEverything_data()
{
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<QString>("reason");

    QTest::newRow("target is a directory")
        << Failure::TargetIsDirectory << "Unter diesem Namen gibt es bereits einen Ordner.";
    QTest::newRow("parent is a regular file")
        << Failure::ParentIsFile << "Ein Teil des Pfades ist kein Ordner.";
    // A file size limit makes the kernel refuse the write part-way through the page, for root
    // as for anyone; the old file of the same name must survive it.
    QTest::newRow("write fails part-way") << Failure::WriteFails << "Die Datei wird zu groß.";
    QTest::newRow("name too long") << Failure::NameTooLong << "Der Dateiname ist zu lang.";
}

void TabelleTest::failedExportLeavesEverything()
{
    QFETCH(Failure, failure);
    QFETCH(QString, reason);

    QString target;
    switch (failure) {
    case Failure::TargetIsDirectory:
        target = dir->filePath(QStringLiteral("ziel.htm"));
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("ziel.htm")));
        // With a file inside, the snapshot shows if the folder had been emptied or replaced.
        WriteFile(target + QStringLiteral("/inside.txt"), "keep me");
        break;
    case Failure::ParentIsFile:
        WriteFile(dir->filePath(QStringLiteral("daten")), "a file, not a folder");
        // The path leads through "daten", which is a regular file, so no file can be created under
        // it.
        target = dir->filePath(QStringLiteral("daten/ziel.htm"));
        break;
    case Failure::WriteFails:
        target = dir->filePath(QStringLiteral("ziel.htm"));
        WriteFile(target, QByteArray("the previous export, which must stay as it is\r\n"));
        break;
    case Failure::NameTooLong:
        // 304 characters, more than the 255 bytes that common Linux file systems allow for one
        // name.
        target = dir->filePath(QString(300, QLatin1Char('x')) + QStringLiteral(".htm"));
        break;
    }
    // Taken after the preparation and before the export, so it holds just what has to survive.
    const QMap<QString, QByteArray> before = Snapshot(dir->path());

    FileDialogAnswerer names(target);
    QVERIFY(window->AddRecord(kInvarianceRecord));
    QVERIFY(window->AddRecord(Tagged("R2")));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    {
        BoxAnswerer box;
        {
            // The optional lets only one case set a limit. The inner braces end it right after the
            // click, before the checks run.
            std::optional<FileSizeLimit> limit;
            if (failure == Failure::WriteFails)
                limit.emplace(200); // the page has more than 2000 bytes
            QTest::mouseClick(button("BSave"), Qt::LeftButton);
        }
        QCOMPARE(names.Asked(), 1);
        QCOMPARE(box.count, 1);
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.standardButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
        // The message must name the file that was chosen, in the platform's notation; the reason
        // comes last, after a blank line.
        QVERIFY2(box.text.contains(QDir::toNativeSeparators(target)), qPrintable(box.text));
        QVERIFY2(box.text.endsWith(QStringLiteral("\n\n") + reason), qPrintable(box.text));
    }

    QCOMPARE(Snapshot(dir->path()), before); // no partial or temporary file, old file intact
    QVERIFY(window->isVisible());
    QCOMPARE(StoreColumn0(*window), (QStringList{"1", "R2 c0"}));
}

void TabelleTest::saveDialogAppendsSuffix()
{
    // The name is given without a suffix, and the answer must carry the ".htm" of the chosen file
    // type.
    FileDialogDriver dialog(dir->filePath("bericht"));
    const std::optional<QString> answer = AskFileName(window.get(), SaveQuestion({HtmFileType()}));
    QCOMPARE(dialog.Asked(), 1);
    QCOMPARE(dialog.Filter(), QStringLiteral("html (*.htm)")); // the dialog drops the leading blank
    // The program asks its own question before a file is replaced.
    QVERIFY(dialog.Options().testFlag(QFileDialog::DontConfirmOverwrite));
    QVERIFY(!dialog.Options().testFlag(QFileDialog::ReadOnly));
    QCOMPARE(answer, std::optional<QString>(dir->filePath("bericht.htm")));
}

void TabelleTest::saveDialogCancel()
{
    FileDialogDriver dialog(std::nullopt);
    // Cancelling gives an empty optional, which cannot be confused with a chosen name.
    QCOMPARE(AskFileName(window.get(), SaveQuestion({HtmFileType()})), std::nullopt);
    QCOMPARE(dialog.Asked(), 1);
}

// Creates the QApplication that the widgets need and runs the slots. A class with Q_OBJECT defined
// in a .cpp file needs its moc output included at the end, where the class is already known.
QTEST_MAIN(TabelleTest)
#include "tabelle_test.moc"
