// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Comparing two rows of the classification table as a user does: select two rows with the
// mouse or the keyboard, choose "Testwerte vergleichen …" from the context menu or press its
// shortcut, change the error probability and copy the report sentence.
#include "records/files/sessionjournal.h"
#include "records/recordcompose.h"
#include "records/recordmodel.h"
#include "records/tablemode.h"
#include "tests/support/classificationrows.h"
#include "tests/support/testsupport.h"
#include "windows/comparisonwindow.h"
#include "windows/tabelle.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace mirelo;

namespace
{

// A classification as the main window would add it, at "10%" with bounds as Classify gives
// them.
void AddClassification(TFTabelle& table, const QString& name, const char* score, const char* mean,
                       const char* sd, int reliability)
{
    const ClassificationCheck check = TypedClassification(score, mean, sd, reliability);
    if (!table.AddRecord(MakeClassificationRecord(name, check), MakeClassificationSource(check)))
        qFatal("cannot add %s", qPrintable(name));
}

struct ComparisonFixture {
    ComparisonFixture()
    {
        table.SetMode(TableKind::Classification);
        AddClassification(table, QStringLiteral("Wortschatz"), "62", "50", "10", 90);
        AddClassification(table, QStringLiteral("Aufmerksamkeit"), "50", "50", "10", 80);
        AddClassification(table, QStringLiteral("Rechnen"), "45", "50", "10", 80);
        show();
    }

    void show()
    {
        if (!ShowActive(table))
            qFatal("table window not active");
        grid = Control<QTableView>(&table, "STabelle");
        compare = table.findChild<QAction*>(QStringLiteral("TestwerteVergleichen"));
    }

    void clickRow(int row, Qt::KeyboardModifiers modifier = Qt::NoModifier) const
    {
        const QRect cell = grid->visualRect(grid->model()->index(row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifier, cell.center());
    }

    // The comparison window once it is open and active.
    ComparisonWindow* openWindow() const
    {
        ComparisonWindow* window = nullptr;
        auto found = [&window, this] {
            window = table.findChild<ComparisonWindow*>();
            return window != nullptr && QApplication::activeWindow() == window;
        };
        if (!QTest::qWaitFor(found))
            return nullptr;
        return window;
    }

    static QString text(QWidget* window, const char* label)
    {
        return Control<QLabel>(window, label)->text();
    }

    RecordModel records; // outlives the window that shows it
    TFTabelle table{records};
    QTableView* grid = nullptr;
    QAction* compare = nullptr;
};

// Opens the grid's context menu with the context-menu key and chooses its last item by
// keyboard. Answers the items the menu offered, with their shortcuts ("" for a separator).
QStringList ChooseLastMenuItem(QTableView* grid)
{
    QStringList items;
    QTimer::singleShot(0, grid, [&items] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        for (QAction* action : menu->actions()) {
            items << action->text() + (action->shortcut().isEmpty()
                                           ? QString()
                                           : u'\t' + action->shortcut().toString());
        }
        // Up from no active item goes to the last one.
        QTest::keyClick(menu, Qt::Key_Up);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    grid->setFocus();
    // The context-menu key: the window system turns it into a keyboard request for a context
    // menu, which the window hands to the focused control at its cursor (the current row).
    // Without a window system, the request is made here as the window makes it.
    QWidget* focus = QApplication::focusWidget();
    const QPoint at = focus->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, at, focus->mapToGlobal(at));
    QApplication::sendEvent(focus, &request);
    return items;
}

} // namespace

class ComparisonTest : public QObject
{
    Q_OBJECT

private slots:
    void contextMenuComparesTwoClickedRows();
    void shortcutComparesRowsSelectedByKeyboard();
    void onlyExactlyTwoRows();
    void rowsOfAnOlderJournalExplainWhy();
    void windowIsModalFixedAndClosesWithEnterOrEscape();
    void longestTextsFit();
    void invarianceTableHasNoComparison();
    void accessKeys();
};

void ComparisonTest::contextMenuComparesTwoClickedRows()
{
    ComparisonFixture f;
    f.clickRow(0);
    f.clickRow(2, Qt::ControlModifier); // Wortschatz and Rechnen, not the row between
    QVERIFY(f.compare->isEnabled());

    const QStringList items = ChooseLastMenuItem(f.grid);
    QCOMPARE(
        items,
        (QStringList{"&Kopieren\tCtrl+C", "&Alles kopieren", "", "&Profil anzeigen …\tCtrl+Shift+P",
                     "&Testwert prüfen …\tCtrl+Shift+T", "Testwerte &vergleichen …\tCtrl+D"}));
    ComparisonWindow* window = f.openWindow();
    QVERIFY(window != nullptr);
    QCOMPARE(window->windowTitle(), QStringLiteral("Testwerte vergleichen"));

    QCOMPARE(f.text(window, "LName1"), QStringLiteral("Wortschatz"));
    QCOMPARE(f.text(window, "LWert1"), QStringLiteral("62"));
    QCOMPARE(f.text(window, "LSkala1"), QStringLiteral("M = 50, SD = 10"));
    QCOMPARE(f.text(window, "LRel1"), QStringLiteral(".90"));
    QCOMPARE(f.text(window, "LName2"), QStringLiteral("Rechnen"));
    QCOMPARE(f.text(window, "LRel2"), QStringLiteral(".80"));

    // "5%" to begin with.
    auto* difsel = Control<QComboBox>(window, "difsel");
    QCOMPARE(difsel->currentText(), QStringLiteral("5%"));
    QCOMPARE(f.text(window, "LDiff"), QStringLiteral("17 Punkte"));
    QCOMPARE(f.text(window, "LKritDiff"), QStringLiteral("11 Punkte"));
    QCOMPARE(f.text(window, "LUrteil"),
             QStringLiteral("bedeutsam (Irrtumswahrscheinlichkeit 5\u00A0%)"));

    // The list offers three levels; "1%" recomputes at once.
    QCOMPARE(difsel->count(), 3);
    QCOMPARE(difsel->itemText(0), QStringLiteral("10%"));
    QCOMPARE(difsel->itemText(2), QStringLiteral("1%"));
    QCOMPARE(FocusedControl(), QStringLiteral("difsel"));
    QTest::keyClick(difsel, Qt::Key_Down);
    QCOMPARE(difsel->currentText(), QStringLiteral("1%"));
    QCOMPARE(f.text(window, "LKritDiff"), QStringLiteral("14 Punkte"));
    QCOMPARE(f.text(window, "LUrteil"),
             QStringLiteral("bedeutsam (Irrtumswahrscheinlichkeit 1\u00A0%)"));
    const QString sentence = QStringLiteral(
        "Der Unterschied zwischen „Wortschatz“ (62) und „Rechnen“ (45) beträgt 17 Punkte und ist "
        "bei einer Irrtumswahrscheinlichkeit von 1\u00A0% bedeutsam (kritische Differenz "
        "14 Punkte).");
    QCOMPARE(f.text(window, "LSatz"), sentence);

    // "Kopieren" and Ctrl+C copy the sentence.
    QApplication::clipboard()->setText(QStringLiteral("marker"));
    QTest::mouseClick(Control<QPushButton>(window, "BKopieren"), Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), sentence);
    QApplication::clipboard()->setText(QStringLiteral("marker"));
    QTest::keyClick(difsel, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), sentence);

    // The note is there; closing leaves the table as it was.
    QVERIFY(f.text(window, "LHinweis").contains(QStringLiteral("nicht unbedingt ein seltener")));
    QPointer<ComparisonWindow> closing(window);
    QTest::mouseClick(Control<QPushButton>(window, "BClose"), Qt::LeftButton);
    QTRY_VERIFY(closing.isNull());
    QCOMPARE(f.table.RecordCount(), 3);
}

void ComparisonTest::shortcutComparesRowsSelectedByKeyboard()
{
    ComparisonFixture f;
    f.clickRow(1);
    QTest::keyClick(f.grid, Qt::Key_Down, Qt::ShiftModifier); // Aufmerksamkeit and Rechnen
    QTest::keyClick(f.grid, Qt::Key_D, Qt::ControlModifier);
    ComparisonWindow* window = f.openWindow();
    QVERIFY(window != nullptr);
    QCOMPARE(f.text(window, "LName1"), QStringLiteral("Aufmerksamkeit"));
    QCOMPARE(f.text(window, "LDiff"), QStringLiteral("5 Punkte"));
    QCOMPARE(f.text(window, "LKritDiff"), QStringLiteral("12 Punkte"));
    QCOMPARE(f.text(window, "LUrteil"),
             QStringLiteral("nicht bedeutsam (Irrtumswahrscheinlichkeit 5\u00A0%)"));
    QApplication::clipboard()->setText(QStringLiteral("marker"));
    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("Der Unterschied zwischen „Aufmerksamkeit“ (50) und „Rechnen“ (45) "
                            "beträgt 5 Punkte und ist bei einer Irrtumswahrscheinlichkeit von "
                            "5\u00A0% nicht bedeutsam (kritische Differenz 12 Punkte)."));
}

void ComparisonTest::onlyExactlyTwoRows()
{
    ComparisonFixture f;
    f.clickRow(0);
    QVERIFY(!f.compare->isEnabled());
    QTest::keyClick(f.grid, Qt::Key_D, Qt::ControlModifier);
    f.clickRow(2, Qt::ShiftModifier); // three rows
    QVERIFY(!f.compare->isEnabled());
    QTest::keyClick(f.grid, Qt::Key_D, Qt::ControlModifier);
    QTest::qWait(50);
    QVERIFY(f.table.findChild<ComparisonWindow*>() == nullptr);

    // Two rows, then one of them deleted: one is left.
    f.clickRow(0);
    f.clickRow(1, Qt::ControlModifier);
    QVERIFY(f.compare->isEnabled());
    f.clickRow(1, Qt::ControlModifier); // Ctrl+click again takes a row out
    QVERIFY(!f.compare->isEnabled());
}

void ComparisonTest::rowsOfAnOlderJournalExplainWhy()
{
    ComparisonFixture f;
    // Restored from a journal of version 1: the cells only.
    const JournalReading reading = ReadJournal(
        R"j({"format":"mirelo-journal","version":1,"tables":[{"deletedSinceExport":0,"mode":1,)j"
        R"j("records":[{"cells":["Wortschatz","62","50","10","58","66","P-M-K","x"],)j"
        R"j("exported":false},{"cells":["Rechnen","45","50","10","40","50","P-M-K","y"],)j"
        R"j("exported":false}]}]})j");
    QVERIFY(reading.tables);
    f.table.RestoreRecords((*reading.tables)[KindNumber(TableKind::Classification)]);
    f.clickRow(0);
    f.clickRow(1, Qt::ControlModifier);
    QTest::keyClick(f.grid, Qt::Key_D, Qt::ControlModifier);
    ComparisonWindow* window = f.openWindow();
    QVERIFY(window != nullptr);

    QCOMPARE(f.text(window, "LName2"), QStringLiteral("Rechnen"));
    QCOMPARE(f.text(window, "LRel1"), QStringLiteral("nicht gespeichert"));
    auto* problem = Control<QLabel>(window, "LProblem");
    QVERIFY(problem->isVisible());
    QVERIFY2(problem->text().startsWith(
                 QStringLiteral("Für „Wortschatz“ und „Rechnen“ ist keine Reliabilität")),
             qPrintable(problem->text()));
    for (const char* number : {"LDiff", "LKritDiff", "LUrteil", "LSatz"})
        QVERIFY(!Control<QLabel>(window, number)->isVisible());
    QVERIFY(!Control<QPushButton>(window, "BKopieren")->isEnabled());
    QVERIFY(!Control<QComboBox>(window, "difsel")->isEnabled());
    // Nothing to copy: the clipboard stays.
    QApplication::clipboard()->setText(QStringLiteral("marker"));
    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("marker"));
}

void ComparisonTest::windowIsModalFixedAndClosesWithEnterOrEscape()
{
    ComparisonFixture f;
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        f.clickRow(0);
        f.clickRow(1, Qt::ControlModifier);
        f.compare->trigger();
        ComparisonWindow* window = f.openWindow();
        QVERIFY(window != nullptr);
        QCOMPARE(window->parentWidget(), &f.table);
        QCOMPARE(window->windowModality(), Qt::WindowModal);
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QVERIFY(QApplication::activeModalWidget() == window);

        QPointer<ComparisonWindow> closing(window);
        if (key == Qt::Key_Escape) {
            QTest::keyClick(Control<QComboBox>(window, "difsel"), key);
        } else {
            // Enter presses the focused button: "Kopieren" copies and stays, "Schließen" closes.
            auto* copy = Control<QPushButton>(window, "BKopieren");
            copy->setFocus();
            QApplication::clipboard()->setText(QStringLiteral("marker"));
            QTest::keyClick(copy, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            QCOMPARE(QApplication::clipboard()->text(), f.text(window, "LSatz"));
            QVERIFY(window->isVisible());
            auto* close = Control<QPushButton>(window, "BClose");
            close->setFocus();
            QTest::keyClick(close, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        }
        QTRY_VERIFY(closing.isNull());
        QVERIFY(f.table.isVisible());
    }
}

// Two names of 45 characters on different scales make the longest sentence: it fits its box, and
// so do the note and the longest reason.
void ComparisonTest::longestTextsFit()
{
    const QString name = QStringLiteral("Verarbeitungsgeschwindigkeit Zahlen-Symbol-Te");
    QCOMPARE(name.size(), kMaxTabCellLength);
    const ComparedRow first{1,          name,
                            "-123.456", "100.5",
                            "15.25",    ClassificationSource{-123.456, 100.5, 15.25, 85, 5, 3}};
    const ComparedRow second{2,           name,
                             "12345.678", "50.125",
                             "10.75",     ClassificationSource{12345.678, 50.125, 10.75, 90, 5, 3}};
    for (const bool comparable : {true, false}) {
        ComparedRow other = second;
        if (!comparable)
            other.source.reset();
        ComparisonWindow window(first, other);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (const char* control : {"LSatz", "LHinweis", "LProblem", "LEinheit"}) {
            auto* label = Control<QLabel>(&window, control);
            if (!label->isVisible())
                continue;
            QVERIFY2(label->heightForWidth(label->width()) <= label->height(), control);
            QVERIFY2(label->geometry().bottom() < window.height(), control);
        }
    }
}

void ComparisonTest::invarianceTableHasNoComparison()
{
    RecordModel records;
    TFTabelle table(records);
    table.SetMode(TableKind::Invariance);
    QVERIFY(table.findChild<QAction*>(QStringLiteral("TestwerteVergleichen")) == nullptr);
}

// Each label and button of the window has an access key of its own, which reaches it.
void ComparisonTest::accessKeys()
{
    ComparisonFixture f;
    f.clickRow(0);
    f.clickRow(1, Qt::ControlModifier);
    f.compare->trigger();
    ComparisonWindow* window = f.openWindow();
    QVERIFY(window != nullptr);
    QCOMPARE(AccessKeyProblems(window), QStringList());
}

QTEST_MAIN(ComparisonTest)
#include "comparison_test.moc"
