// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Adding results to the two tables from the main window: the records, the status bar counts,
// the table buttons and the full table.
#include "app/intspinfield.h"
#include "tests/support/testwindows.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using mirelo::IntSpinField;
using mirelo::TMainProg;

namespace
{
// The fixed part of both status bar texts; the tests append the expected count.
const QString kCount = QStringLiteral("Anzahl der Datensätze in Tabelle: ");
} // namespace

// Works the main window through its widgets as a user would, then reads the records from the table
// windows' stores. Each test starts with new windows and empty tables, so the record numbers and
// counts it expects begin at 1 whatever ran before.
class AddRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each test function, and for a data-driven test around
    // each of its rows.
    void init();
    void cleanup();

    void invarianceRecord_data();
    void invarianceRecord();
    void classificationRecord();
    void recordIsTheInvarianceShown();
    void recordIsTheClassificationShown();
    void failedClassificationLeavesNothingToAdd();
    void openTableShowsNewRowAtOnce();
    void numberAfterDeletionsCanRepeat();
    void activationFollowsDeletedRows();
    void hundredAndFirstAddIsRefused();
    void longNameIsCut();

private:
    // Finds a widget of the main window by its object name. Widgets of the table windows need
    // Control with that window instead, because both tables use the same names.
    template <class T> T* child(const char* name) { return Control<T>(window, name); }
    void calculateInvariance(const QString& name, int reliability, int sampleSize, int alpha);
    void addInvariance() { QTest::mouseClick(child<QPushButton>("BAddToTable"), Qt::LeftButton); }
    // Brings the main window back to the front and waits for it. After rows are deleted in a table
    // window, the tests read the counts and buttons of the main window only once it is active
    // again.
    void activateMain()
    {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

    std::unique_ptr<TestWindows> windows;
    // Borrowed from `windows`, so it may be used only between init and cleanup.
    TMainProg* window = nullptr;
};

void AddRecordsTest::init()
{
    windows = std::make_unique<TestWindows>();
    // On failure QVERIFY leaves init before `window` is set, and Qt Test then skips the test
    // function.
    QVERIFY(windows->Open());
    window = &windows->MainProg();
}

void AddRecordsTest::cleanup()
{
    windows.reset();
}

// Enters the inputs and presses the calculate button, leaving a result on show that addInvariance
// can then add. `alpha` is an index into the list, not a percentage: 0 selects 1% and 1 selects
// 5%.
void AddRecordsTest::calculateInvariance(const QString& name, int reliability, int sampleSize,
                                         int alpha)
{
    child<QLineEdit>("EInputName")->setText(name);
    child<IntSpinField>("reledit")->setValue(reliability);
    child<IntSpinField>("Spnedit")->setValue(sampleSize);
    child<QComboBox>("aselect")->setCurrentIndex(alpha);
    QTest::mouseClick(child<QPushButton>("BCalc"), Qt::LeftButton);
}

void AddRecordsTest::invarianceRecord_data()
{
    // The values of each row below must follow the order of these columns. `cells` holds the whole
    // expected record, from the number to the verdict.
    QTest::addColumn<int>("reliability");
    QTest::addColumn<int>("sampleSize");
    QTest::addColumn<int>("alphaAtCalculation");
    QTest::addColumn<int>("alphaAtAdd");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("R=90 N=100 at 5%")
        << 90 << 100 << 1 << 1
        << QStringList{"1",    "Test", "0.90", "100",
                       "0.85", "0.93", "0.08", "Praktisch invariant (p<.05)"};
    // The note is that of the calculation, whatever the list shows at the add.
    QTest::newRow("calculated at 5%, added at 1%")
        << 90 << 100 << 1 << 0
        << QStringList{"1",    "Test", "0.90", "100",
                       "0.85", "0.93", "0.08", "Praktisch invariant (p<.05)"};
    // The mirror image of the row before: an add that read the list again would pass neither of
    // the two.
    QTest::newRow("calculated at 1%, added at 5%")
        << 95 << 200 << 0 << 1
        << QStringList{"1",    "Test", "0.95", "200",
                       "0.93", "0.97", "0.04", "Praktisch invariant (p<.01)"};
    // 400 is the first sample size without the note, as 400 < 400 is false. The bounds and the
    // width are empty here and must reach the record as empty cells.
    QTest::newRow("N=400 without suffix")
        << 10 << 400 << 1 << 1
        << QStringList{"1", "Test", "0.10", "400", "", "", "", "Essentiell Invariant"};
    // The lower bound is negative and keeps its sign in the cell; the width is 0.29 - (-0.27) =
    // 0.56.
    QTest::newRow("R=1 shows 0.1")
        << 1 << 50 << 1 << 1
        << QStringList{"1",     "Test", "0.1",  "50",
                       "-0.27", "0.29", "0.56", "Nicht praktisch invariant (p<.05)"};
}

// Runs once per data row. The list is set to `alphaAtAdd` between calculation and add, so a note
// taken from the wrong moment shows up in the last cell.
void AddRecordsTest::invarianceRecord()
{
    QFETCH(int, reliability);
    QFETCH(int, sampleSize);
    QFETCH(int, alphaAtCalculation);
    QFETCH(int, alphaAtAdd);
    QFETCH(QStringList, cells);
    calculateInvariance(QStringLiteral("Test"), reliability, sampleSize, alphaAtCalculation);
    child<QComboBox>("aselect")->setCurrentIndex(alphaAtAdd);
    // Starting with the focus on the add button makes the later check meaningful: finding it on
    // TWedit shows that the add moved it.
    child<QPushButton>("BAddToTable")->setFocus();
    addInvariance();

    QCOMPARE(windows->FTabelle().RecordCount(), 1);
    const mirelo::TabRecord& record = windows->FTabelle().Records().Record(1);
    // Comparing the whole record as one list checks the order of the cells as well as their texts.
    QCOMPARE(QStringList(record.begin(), record.end()), cells);
    // The outputs are cleared, the add button disabled, the table button enabled, the count
    // shown, and the focus moves on.
    for (const char* output : {"EOutputLG", "EOutputRG", "EOutputKint", "EOutputInv"}) {
        QVERIFY(child<QLineEdit>(output)->text().isEmpty());
    }
    QVERIFY(!child<QPushButton>("BAddToTable")->isEnabled());
    QVERIFY(child<QPushButton>("BTabelle")->isEnabled());
    QCOMPARE(child<QLabel>("StatusPanel0")->text(), kCount + "1");
    QCOMPARE(child<QLabel>("StatusPanel1")->text(), kCount + "0");
    QCOMPARE(FocusedControl(), QStringLiteral("TWedit"));
    // The two tables count separately: an invariance result must not turn up among the
    // classifications.
    QCOMPARE(windows->FTabelle2().RecordCount(), 0);
}

// The counterpart for the second table: score 65 with the second scale entry gives mean 50,
// standard deviation 10 and the bounds 60 and 70.
void AddRecordsTest::classificationRecord()
{
    child<QLineEdit>("EInputName")->setText(QStringLiteral("HAWIK-IV"));
    child<QComboBox>("skala")->setCurrentIndex(1);
    child<QLineEdit>("TWedit")->setText(QStringLiteral("65"));
    child<IntSpinField>("reledit")->setValue(90);
    QTest::mouseClick(child<QPushButton>("Klcalc"), Qt::LeftButton);
    child<QPushButton>("kladd")->setFocus();
    QTest::mouseClick(child<QPushButton>("kladd"), Qt::LeftButton);

    QCOMPARE(windows->FTabelle2().RecordCount(), 1);
    const mirelo::TabRecord& record = windows->FTabelle2().Records().Record(1);
    // The method cell "P-M-K" is not read from an input; MakeClassificationRecord puts it in.
    QCOMPARE(QStringList(record.begin(), record.end()),
             (QStringList{"HAWIK-IV", "65", "50", "10", "60", "70", "P-M-K",
                          "durchschnittlich - überdurchschnittlich"}));
    // Beside its cells the row keeps what it was computed from.
    QCOMPARE(windows->FTabelle2().Records().Source(1),
             (mirelo::ClassificationSource{65, 50, 10, 90, 10, 0}));
    for (const char* output : {"klb", "krb", "klf"}) {
        QVERIFY(child<QLineEdit>(output)->text().isEmpty());
    }
    QVERIFY(!child<QPushButton>("kladd")->isEnabled());
    QVERIFY(child<QPushButton>("kltable")->isEnabled());
    QCOMPARE(child<QLabel>("StatusPanel1")->text(), kCount + "1");
    QCOMPARE(FocusedControl(), QStringLiteral("EInputName"));
}

// Inputs edited after the calculation do not reach the row: it holds what the results were
// computed from. Only the name is taken at the add (naming a result afterwards is a habit).
void AddRecordsTest::recordIsTheInvarianceShown()
{
    calculateInvariance(QStringLiteral("vorher"), 90, 100, 1);
    child<QLineEdit>("EInputName")->setText(QStringLiteral("nachher"));
    // Each edit would show in the row if it were read at the add: 500 would drop the note, since
    // it is not below 400, 50 would give "0.50", and list index 0 would give p<.01.
    child<IntSpinField>("Spnedit")->setValue(500);
    child<IntSpinField>("reledit")->setValue(50);
    child<QComboBox>("aselect")->setCurrentIndex(0);
    addInvariance();
    const mirelo::TabRecord& record = windows->FTabelle().Records().Record(1);
    QCOMPARE(QStringList(record.begin(), record.end()),
             (QStringList{"1", "nachher", "0.90", "100", "0.85", "0.93", "0.08",
                          "Praktisch invariant (p<.05)"}));
}

void AddRecordsTest::recordIsTheClassificationShown()
{
    child<QComboBox>("skala")->setCurrentIndex(1);
    child<QLineEdit>("TWedit")->setText(QStringLiteral("65"));
    child<IntSpinField>("reledit")->setValue(90);
    QTest::mouseClick(child<QPushButton>("Klcalc"), Qt::LeftButton);
    // Were the inputs read again at the add, the score cell would be 99 and the reliability kept
    // beside the row 50.
    child<QLineEdit>("TWedit")->setText(QStringLiteral("99"));
    child<QComboBox>("skala")->setCurrentIndex(2);
    child<QComboBox>("klasel")->setCurrentIndex(1);
    child<IntSpinField>("reledit")->setValue(50);
    child<QLineEdit>("EInputName")->setText(QStringLiteral("nachher"));
    QTest::mouseClick(child<QPushButton>("kladd"), Qt::LeftButton);

    QCOMPARE(windows->FTabelle2().RecordCount(), 1);
    const mirelo::TabRecord& record = windows->FTabelle2().Records().Record(1);
    QCOMPARE(QStringList(record.begin(), record.end()),
             (QStringList{"nachher", "65", "50", "10", "60", "70", "P-M-K",
                          "durchschnittlich - überdurchschnittlich"}));
    // So does what it keeps beside them: the reliability and level of the calculation.
    QCOMPARE(windows->FTabelle2().Records().Source(1),
             (mirelo::ClassificationSource{65, 50, 10, 90, 10, 0}));
}

// After "Fehlerhafte Eingabe" the old bounds and verdict may still show, but they are no result
// of the inputs that stand there now: "Hinzufügen" stays disabled until a calculation succeeds.
void AddRecordsTest::failedClassificationLeavesNothingToAdd()
{
    child<QComboBox>("skala")->setCurrentIndex(1);
    child<QLineEdit>("TWedit")->setText(QStringLiteral("65"));
    QTest::mouseClick(child<QPushButton>("Klcalc"), Qt::LeftButton);
    QVERIFY(child<QPushButton>("kladd")->isEnabled());
    child<QLineEdit>("TWedit")->setText(QStringLiteral("abc"));
    {
        // The answerer has to exist before the click, because the message box comes up during it.
        // The block ends its life before the next calculation.
        BoxAnswerer box;
        QTest::mouseClick(child<QPushButton>("Klcalc"), Qt::LeftButton);
        QCOMPARE(box.text, QStringLiteral("Fehlerhafte Eingabe"));
    }
    QVERIFY(!child<QPushButton>("kladd")->isEnabled());
    // A click on the disabled button must have no effect, so the earlier result for 65 is not
    // added.
    QTest::mouseClick(child<QPushButton>("kladd"), Qt::LeftButton);
    QCOMPARE(windows->FTabelle2().RecordCount(), 0);

    // A valid score makes adding possible again, and the single record then holds 75, not the 65
    // calculated first.
    child<QLineEdit>("TWedit")->setText(QStringLiteral("75"));
    QTest::mouseClick(child<QPushButton>("Klcalc"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>("kladd"), Qt::LeftButton);
    QCOMPARE(windows->FTabelle2().RecordCount(), 1);
    QCOMPARE(windows->FTabelle2().Records().Record(1)[1], QStringLiteral("75"));
}

void AddRecordsTest::openTableShowsNewRowAtOnce()
{
    calculateInvariance(QStringLiteral("A"), 90, 100, 1);
    addInvariance();
    QTest::mouseClick(child<QPushButton>("BTabelle"), Qt::LeftButton);
    QVERIFY(windows->FTabelle().isVisible());
    activateMain();
    calculateInvariance(QStringLiteral("B"), 80, 50, 1);
    addInvariance();
    // AddRecord alone leaves the grid as it was, so the second row appears only if the add also
    // refills the open table. Model rows count from 0 without the header, which puts record 2 in
    // row 1.
    const QAbstractItemModel* grid = Control<QTableView>(&windows->FTabelle(), "STabelle")->model();
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->index(1, 1).data().toString(), QStringLiteral("B"));
    QCOMPARE(grid->index(1, 0).data().toString(), QStringLiteral("2"));
}

// A new row is numbered one above the current count, and deleting does not renumber the rest.
// Without A, rows 2 and 3 remain; the count is 2, so D becomes another 3.
void AddRecordsTest::numberAfterDeletionsCanRepeat()
{
    for (const char* name : {"A", "B", "C"}) {
        calculateInvariance(QString::fromLatin1(name), 90, 100, 1);
        addInvariance();
    }
    // The first row is selected when the table opens.
    QTest::mouseClick(child<QPushButton>("BTabelle"), Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowActive(&windows->FTabelle()));
    QTest::mouseClick(Control<QPushButton>(&windows->FTabelle(), "delbut"), Qt::LeftButton);
    QTest::mouseClick(Control<QPushButton>(&windows->FTabelle(), "BClose"), Qt::LeftButton);
    activateMain();
    calculateInvariance(QStringLiteral("D"), 90, 100, 1);
    addInvariance();
    QStringList numbers;
    for (int k = 1; k <= windows->FTabelle().RecordCount(); ++k) {
        numbers << windows->FTabelle().Records().Record(k)[0];
    }
    QCOMPARE(numbers, (QStringList{"2", "3", "3"}));
}

// Deletes one row at a time and checks that the main window catches up when activated: one record
// left keeps the table button enabled, none left disables it.
void AddRecordsTest::activationFollowsDeletedRows()
{
    calculateInvariance(QStringLiteral("A"), 90, 100, 1);
    addInvariance();
    calculateInvariance(QStringLiteral("B"), 90, 100, 1);
    addInvariance();
    QTest::mouseClick(child<QPushButton>("BTabelle"), Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowActive(&windows->FTabelle()));

    auto* grid = Control<QTableView>(&windows->FTabelle(), "STabelle");
    grid->selectRow(0);
    QTest::mouseClick(Control<QPushButton>(&windows->FTabelle(), "delbut"), Qt::LeftButton);
    activateMain();
    QCOMPARE(child<QLabel>("StatusPanel0")->text(), kCount + "1");
    QVERIFY(child<QPushButton>("BTabelle")->isEnabled());

    // The table window was not closed after the first deletion, so this click has to bring an open
    // window back to the front.
    QTest::mouseClick(child<QPushButton>("BTabelle"), Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowActive(&windows->FTabelle()));
    // The same grid pointer still serves, since the window and its widgets live on between the two
    // visits.
    grid->selectRow(0);
    QTest::mouseClick(Control<QPushButton>(&windows->FTabelle(), "delbut"), Qt::LeftButton);
    QTest::mouseClick(Control<QPushButton>(&windows->FTabelle(), "BClose"), Qt::LeftButton);
    activateMain();
    QCOMPARE(child<QLabel>("StatusPanel0")->text(), kCount + "0");
    QVERIFY(!child<QPushButton>("BTabelle")->isEnabled());
    QVERIFY(!child<QPushButton>("kltable")->isEnabled()); // never enabled by activation
}

void AddRecordsTest::hundredAndFirstAddIsRefused()
{
    // Names run from N0 to N99, so record 100 is N99.
    for (int i = 0; i < 100; ++i) {
        calculateInvariance(QStringLiteral("N%1").arg(i), 90, 100, 1);
        addInvariance();
    }
    QCOMPARE(windows->FTabelle().RecordCount(), 100);
    calculateInvariance(QStringLiteral("zu viel"), 90, 100, 1);
    // Created after the loop, so the count of 1 belongs to the refused add alone.
    BoxAnswerer box;
    addInvariance();
    QCOMPARE(box.count, 1);
    QCOMPARE(box.text, QStringLiteral("Tabelle hat nur maximal 100 Zeilen!"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons.size(), 1);
    QCOMPARE(windows->FTabelle().RecordCount(), 100);
    // The refused record has not replaced the last one.
    QCOMPARE(windows->FTabelle().Records().Record(100)[1], QStringLiteral("N99"));
    // The rest of the add runs as usual.
    QVERIFY(child<QLineEdit>("EOutputInv")->text().isEmpty());
    // The refused result is cleared like an added one, so trying again takes a new calculation.
    QVERIFY(!child<QPushButton>("BAddToTable")->isEnabled());
    QCOMPARE(child<QLabel>("StatusPanel0")->text(), kCount + "100");
}

void AddRecordsTest::longNameIsCut()
{
    // "Ä" is one UTF-16 unit but two bytes in UTF-8. A cut at 45 bytes would keep only 22 letters,
    // while the store must keep 45.
    const QString name = QStringLiteral("Ä").repeated(60);
    calculateInvariance(name, 90, 100, 1);
    addInvariance();
    QCOMPARE(windows->FTabelle().Records().Record(1)[1], name.left(45));
}

MIRELO_WINDOW_TEST_MAIN(AddRecordsTest)

#include "addrecords_test.moc"
