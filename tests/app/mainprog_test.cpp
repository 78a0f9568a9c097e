// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/intspinfield.h"
#include "app/mainprog.h"
#include "gui/bevelline.h"
#include "gui/errorreport.h"
#include "tests/support/testwindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <stdexcept>

using mirelo::IntSpinField;
using mirelo::TMainProg;

namespace
{

// An object whose event handler fails like a handler with a bug.
class ThrowingHandler : public QObject
{
public:
    // QEvent::User is the first type reserved for applications, so Qt's own events do not set off
    // the exception.
    static constexpr QEvent::Type kFaultyEvent = QEvent::User;

protected:
    // Throws for the one faulty type and hands the rest to QObject, so the object otherwise
    // behaves normally.
    bool event(QEvent* event) override
    {
        if (event->type() == kFaultyEvent) {
            throw std::runtime_error("Testfehler im Handler");
        }
        return QObject::event(event);
    }
};

} // namespace

// Checks the main window against fixed expectations: its start state, geometry, hints, tab order
// and text widths, then the invariance calculation, the number fields and the report of an
// uncaught exception. Qt Test calls init() and cleanup() around each test function and each data
// row, so every case works on a new window and changes made by one do not reach the next. The
// calculation tests fill reledit, Spnedit and aselect, press BCalc and read the four output
// fields. The tests beginning with "spin" follow one number field through reading, stepping, key
// filtering and leaving.
class MainProgTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startUpState();
    void frameAndGeometry_data();
    void frameAndGeometry();
    void hintsOnlyWhereShown();
    void tabCycle();
    void textsFitTheirControls();

    void invariance_data();
    void invariance();
    void alphaSwitchKeepsShownResults();

    void spinReading_data();
    void spinReading();
    void spinArrowsClampAndWrite();
    void spinKeyFilter_data();
    void spinKeyFilter();
    void spinClampsOnLeaving();

    void uncaughtExceptionIsReportedAndProgramGoesOn();

private:
    // Finds a control of the main window by its object name. It depends on window, so it is usable
    // only from init() to cleanup().
    template <class T> T* child(const char* name) { return Control<T>(window, name); }
    // Owner of the windows; window below merely points into it.
    std::unique_ptr<TestWindows> windows;
    TMainProg* window = nullptr;
};

void MainProgTest::init()
{
    windows = std::make_unique<TestWindows>();
    // On failure QVERIFY leaves init() here, and window keeps its null value.
    QVERIFY(windows->Open());
    window = &windows->MainProg();
}

void MainProgTest::cleanup()
{
    windows.reset();
    // Cleared together with its owner, so no pointer to a destroyed window is left between two
    // tests.
    window = nullptr;
}

void MainProgTest::startUpState()
{
    // The version macro must expand to a string literal, because it is joined with its neighbours
    // when compiling. The same macro is used for the information text, so window title and text
    // have to agree on the version.
    QCOMPARE(window->windowTitle(),
             QStringLiteral("Mirelo V" MIRELO_EXPECTED_VERSION
                            " -Psychometrische Einzelfalldiagnostik nach Huber (1973)"));
    QVERIFY(windows->FInfo()
                .findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))
                ->toPlainText()
                .contains(QStringLiteral("(Version " MIRELO_EXPECTED_VERSION ")")));
    // These four have nothing to work on before a calculation or a table entry exists.
    // invariance() checks that BAddToTable is enabled afterwards.
    for (const char* name : {"BTabelle", "BAddToTable", "kladd", "kltable"}) {
        QVERIFY2(!child<QPushButton>(name)->isEnabled(), name);
    }
    for (const char* name : {"StatusPanel0", "StatusPanel1"}) {
        QCOMPARE(child<QLabel>(name)->text(),
                 QStringLiteral("Anzahl der Datensätze in Tabelle: 0"));
    }
    QCOMPARE(child<IntSpinField>("nkset")->text(), QStringLiteral("0"));
    // Locked because nksauto is checked at the start, which is verified below.
    QVERIFY(!child<IntSpinField>("nkset")->isEnabled());
    QCOMPARE(child<IntSpinField>("reledit")->text(), QStringLiteral("10"));
    QCOMPARE(child<IntSpinField>("Spnedit")->text(), QStringLiteral("4"));
    // 5% is the entry with index 1 and 1% the one with index 0; invariance_data() relies on these
    // positions.
    QCOMPARE(child<QComboBox>("aselect")->currentText(), QStringLiteral("5%"));
    QCOMPARE(child<QComboBox>("klasel")->currentText(), QStringLiteral("10%"));
    QCOMPARE(child<QComboBox>("skala")->currentText(), QStringLiteral("benutzerdefiniert"));
    QVERIFY(child<QCheckBox>("nksauto")->isChecked());
    for (const char* name : {"TWedit", "Medit", "SDedit"}) {
        QCOMPARE(child<QLineEdit>(name)->text(), QStringLiteral("0"));
    }
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>("EInputName"));

    const QList<QAction*> menus = window->menuBar()->actions();
    // Checked before the list is indexed, so a missing menu ends the test here and not in an
    // access beyond the end.
    QCOMPARE(menus.size(), 4);
    // The captions with their access keys (Alt+D, Alt+B, Alt+T, Alt+H; B, I in the menus).
    QCOMPARE(menus[0]->text(), QStringLiteral("&Datei"));
    // Takes the last entry, so further entries may be added above "Beenden" without touching this
    // test.
    QCOMPARE(menus[0]->menu()->actions().last()->text(), QStringLiteral("&Beenden"));
    QCOMPARE(menus[1]->text(), QStringLiteral("&Bearbeiten"));
    QCOMPARE(menus[2]->text(), QStringLiteral("&Testkatalog"));
    QCOMPARE(menus[3]->text(), QStringLiteral("&Hilfe"));
    QAction* info = menus[3]->menu()->actions().at(0);
    QCOMPARE(info->text(), QStringLiteral("&Information"));
    QCOMPARE(info->shortcut(), QKeySequence(Qt::Key_F1));
}

void MainProgTest::frameAndGeometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    // Positions count from the parent widget, so a control inside a group is measured from that
    // group's corner. The three groups at the right end on the same column: 8 + 745, 349 + 404 and
    // 350 + 403 all give 753. A group that is moved needs its width adjusted to keep this edge.
    QTest::newRow("GroupBox3") << "GroupBox3" << QRect(8, 8, 745, 83);
    QTest::newRow("GroupBox1") << "GroupBox1" << QRect(8, 95, 333, 206);
    QTest::newRow("GroupBox4") << "GroupBox4" << QRect(10, 305, 331, 191);
    QTest::newRow("GroupBox2") << "GroupBox2" << QRect(349, 95, 404, 206);
    QTest::newRow("GroupBox5") << "GroupBox5" << QRect(350, 305, 403, 191);
    QTest::newRow("reledit") << "reledit" << QRect(192, 48, 65, 26);
    QTest::newRow("Spnedit") << "Spnedit" << QRect(165, 16, 70, 26);
    QTest::newRow("BCalc") << "BCalc" << QRect(6, 175, 80, 25);
    QTest::newRow("EOutputInv") << "EOutputInv" << QRect(160, 115, 160, 24);
    // The row title is only a label for the test log; the lookup uses the name column.
    QTest::newRow("nkset in GroupBox6") << "nkset" << QRect(88, 20, 41, 26);
    QTest::newRow("klf") << "klf" << QRect(109, 116, 276, 24);
    QTest::newRow("kladd") << "kladd" << QRect(91, 159, 75, 25);
}

void MainProgTest::frameAndGeometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    // The one check that depends on the row. The frame checks below repeat with each row and give
    // the same answer.
    QCOMPARE(window->findChild<QWidget*>(name)->geometry(), geometry);

    // The client area below the menu bar is 765 x 524 with a 20 pixel status bar.
    QCOMPARE(window->width(), 765);
    // The height of the menu bar depends on the style and font, so it is subtracted. The remaining
    // 524 pixels are 504 for the central widget and 20 for the status bar.
    QCOMPARE(window->height() - window->menuBar()->height(), 524);
    QCOMPARE(window->centralWidget()->geometry().top(), window->menuBar()->height());
    QCOMPARE(window->centralWidget()->height(), 504);
    QCOMPARE(window->statusBar()->height(), 20);
    QCOMPARE(child<QLabel>("StatusPanel0")->width(), 345);
    QCOMPARE(child<QLabel>("StatusPanel1")->width(), 300);
    // Equal limits fix the size of the window, which goes with the missing maximize button below.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);
}

void MainProgTest::hintsOnlyWhereShown()
{
    // The complete list of controls with a hint. Giving a hint to another named control fails the
    // test until its name is added here.
    const QStringList withHint = {"EInputName", "reledit", "Spnedit", "aselect",
                                  "EOutputRG",  "TWedit",  "skala",   "Medit",
                                  "klasel",     "nksauto", "nkset"};
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Leaves out widgets without a name and the inner parts that Qt creates itself and names
        // with the prefix qt_.
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))) {
            continue;
        }
        // Compares two truth values, so a missing hint fails as well as a surplus one.
        QCOMPARE(!w->toolTip().isEmpty(), withHint.contains(w->objectName()));
    }
    // The right bound's hint names the right bound, not the width.
    QCOMPARE(child<QLineEdit>("EOutputRG")->toolTip(),
             QStringLiteral("Rechte Grenze des Konfidenzintervalls"));
}

void MainProgTest::tabCycle()
{
    // Disabled controls are skipped; enable both add buttons to see the whole cycle.
    child<QPushButton>("BAddToTable")->setEnabled(true);
    child<QPushButton>("kladd")->setEnabled(true);
    // The first name is repeated at the end to check that Tab wraps around. The combo boxes are
    // not in the list, so a Tab stop on one of them fails the comparison.
    const QStringList cycle = {"EInputName", "reledit", "Spnedit", "BCalc", "BAddToTable", "TWedit",
                               "Medit",      "SDedit",  "Klcalc",  "kladd", "EInputName"};
    child<QLineEdit>("EInputName")->setFocus();
    for (qsizetype i = 1; i < cycle.size(); ++i) {
        // Sent to the widget that has the focus at that moment, so each step starts where the last
        // one ended. The eleven names take ten key presses.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(FocusedControl(), cycle[i]);
    }
}

void MainProgTest::textsFitTheirControls()
{
    // Every caption is drawn whole inside its control, and no label reaches into a control
    // beside it.
    for (QLabel* label : window->findChildren<QLabel*>()) {
        // The width below is measured as a single line, which says nothing about a label that
        // wraps its text.
        if (label->text().isEmpty() || label->wordWrap()) {
            continue;
        }
        const int needed = label->fontMetrics().horizontalAdvance(label->text());
        QVERIFY2(needed <= label->contentsRect().width(), qPrintable(label->objectName()));
        QVERIFY2(label->fontMetrics().height() <= label->height(), qPrintable(label->objectName()));
        // Direct children of one parent share its coordinates, so their geometries can be compared
        // without mapping.
        for (QWidget* sibling :
             label->parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // Labels may overlap one another; only other kinds of controls count.
            if (sibling == label || qobject_cast<QLabel*>(sibling) != nullptr) {
                continue;
            }
            QRect drawn = sibling->geometry();
            if (qobject_cast<mirelo::BevelLine*>(sibling) != nullptr) {
                // QRect::bottom() is the last row inside the rectangle. For a line control at y 10
                // with height 20 it is 29, so the top moves to 28 and two rows remain.
                drawn.setTop(drawn.bottom() - 1); // only the line at the bottom is drawn
            }
            QVERIFY2(!label->geometry().intersects(drawn),
                     qPrintable(label->objectName() + " overlaps " + sibling->objectName()));
        }
    }
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        const int needed = button->fontMetrics().horizontalAdvance(button->text());
        // 8 pixels are kept for the button's frame and margins: a caption 72 pixels wide just fits
        // a button of 80.
        QVERIFY2(needed + 8 <= button->width(), qPrintable(button->objectName()));
    }
    for (QGroupBox* group : window->findChildren<QGroupBox*>()) {
        const int needed = group->fontMetrics().horizontalAdvance(group->title());
        QVERIFY2(needed + 16 <= group->width(), qPrintable(group->objectName()));
    }
    auto* check = child<QCheckBox>("nksauto");
    // The size hint includes the box and its gap as well as the text, so no allowance is added
    // here.
    QVERIFY(check->sizeHint().width() <= check->width());
    QVERIFY(child<QComboBox>("skala")->sizeHint().width() <= child<QComboBox>("skala")->width());
    const QLineEdit* verdict = child<QLineEdit>("EOutputInv");
    // The output field is empty at the start, so the longest of the verdicts used in
    // invariance_data() is measured directly.
    QVERIFY(verdict->fontMetrics().horizontalAdvance(QStringLiteral("Nicht praktisch invariant")) +
                8 <=
            verdict->width());
}

void MainProgTest::invariance_data()
{
    QTest::addColumn<QString>("reliability");
    QTest::addColumn<QString>("sampleSize");
    // The position in aselect, not a percentage: 0 selects 1% and 1 selects 5%.
    QTest::addColumn<int>("alphaIndex");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("verdict");
    // In the rows with bounds, the width equals the difference of the two bounds as shown, here
    // 0.93 - 0.85 = 0.08. New rows can be checked by the same sum.
    QTest::newRow("R=90 N=100 at 5%") << "90"
                                      << "100" << 1 << "0.85"
                                      << "0.93"
                                      << "0.08"
                                      << "Praktisch invariant";
    QTest::newRow("R=80 N=50") << "80"
                               << "50" << 1 << "0.67"
                               << "0.88"
                               << "0.21"
                               << "Nicht praktisch invariant";
    // The limit case of the verdict: a width of exactly 0.10 no longer counts as practically
    // invariant, while 0.08 in the first row does.
    QTest::newRow("R=85 N=109 width 0.10") << "85"
                                           << "109" << 1 << "0.79"
                                           << "0.89"
                                           << "0.10"
                                           << "Nicht praktisch invariant";
    // The largest sample in this table that still shows bounds. Together with the row for 400 it
    // pins down where the output changes.
    QTest::newRow("R=85 N=399") << "85"
                                << "399" << 1 << "0.82"
                                << "0.88"
                                << "0.06"
                                << "Praktisch invariant";
    QTest::newRow("R=99 N=10") << "99"
                               << "10" << 1 << "0.96"
                               << "1.00"
                               << "0.04"
                               << "Praktisch invariant";
    // A weak reliability with the smallest sample: the left bound falls below zero, and the width
    // exceeds 1.
    QTest::newRow("R=10 N=4") << "10"
                              << "4" << 1 << "-0.95"
                              << "0.97"
                              << "1.92"
                              << "Nicht praktisch invariant";
    QTest::newRow("R=95 N=200 at 1%") << "95"
                                      << "200" << 0 << "0.93"
                                      << "0.97"
                                      << "0.04"
                                      << "Praktisch invariant";
    // From this sample size the three number fields stay empty and only the verdict is written.
    QTest::newRow("N=400 only the verdict") << "90"
                                            << "400" << 1 << ""
                                            << ""
                                            << ""
                                            << "Essentiell Invariant";
    // The empty text is read as the minimum 4, so the results repeat those of the row R=10 N=4.
    QTest::newRow("sample text not an integer reads as 4") << "10"
                                                           << "" << 1 << "-0.95"
                                                           << "0.97"
                                                           << "1.92"
                                                           << "Nicht praktisch invariant";
}

void MainProgTest::invariance()
{
    QFETCH(QString, reliability);
    QFETCH(QString, sampleSize);
    QFETCH(int, alphaIndex);
    // setText stores the text as given. The start focus is in EInputName, so these fields are not
    // left by the click below, and the calculation meets the text uncorrected.
    child<IntSpinField>("reledit")->setText(reliability);
    child<IntSpinField>("Spnedit")->setText(sampleSize);
    child<QComboBox>("aselect")->setCurrentIndex(alphaIndex);
    // Proves that the button is enabled by the calculation and was not enabled already by filling
    // in the fields.
    QVERIFY(!child<QPushButton>("BAddToTable")->isEnabled());
    QTest::mouseClick(child<QPushButton>("BCalc"), Qt::LeftButton);

    QTEST(child<QLineEdit>("EOutputLG")->text(), "left");
    QTEST(child<QLineEdit>("EOutputRG")->text(), "right");
    QTEST(child<QLineEdit>("EOutputKint")->text(), "width");
    QTEST(child<QLineEdit>("EOutputInv")->text(), "verdict");
    // Holds for the row with N=400 too: a verdict without bounds is still a result that can be
    // added.
    QVERIFY(child<QPushButton>("BAddToTable")->isEnabled());
}

void MainProgTest::alphaSwitchKeepsShownResults()
{
    child<IntSpinField>("reledit")->setValue(90);
    child<IntSpinField>("Spnedit")->setValue(100);
    QTest::mouseClick(child<QPushButton>("BCalc"), Qt::LeftButton);
    // Index 0 is 1%. The selection alone must not touch the shown values, which belong to the
    // level used when BCalc was pressed.
    child<QComboBox>("aselect")->setCurrentIndex(0);
    QCOMPARE(child<QLineEdit>("EOutputLG")->text(), QStringLiteral("0.85"));
    QCOMPARE(child<QLineEdit>("EOutputInv")->text(), QStringLiteral("Praktisch invariant"));
    // The next calculation takes the new level: 2.58 gives a wider interval.
    QTest::mouseClick(child<QPushButton>("BCalc"), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>("EOutputLG")->text(), QStringLiteral("0.84"));
    // The same rule in the other direction: back at 5% the field keeps 0.84 until the next click
    // brings 0.85.
    child<QComboBox>("aselect")->setCurrentIndex(1);
    QCOMPARE(child<QLineEdit>("EOutputLG")->text(), QStringLiteral("0.84"));
    QTest::mouseClick(child<QPushButton>("BCalc"), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>("EOutputLG")->text(), QStringLiteral("0.85"));
}

void MainProgTest::spinReading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("digits") << "57" << 57;
    QTest::newRow("empty reads as minimum") << "" << 4;
    QTest::newRow("letters read as minimum") << "abc" << 4;
    // The number is not cut off to 5; a text that is no whole number is replaced by the minimum.
    QTest::newRow("decimal point reads as minimum") << "5.5" << 4;
    QTest::newRow("sign") << "+12" << 12;
    // Reading does not clamp: -7 comes back although the field's minimum is 4. The limits are
    // applied by setValue, by stepping and on leaving.
    QTest::newRow("negative") << "-7" << -7;
    QTest::newRow("lone sign") << "-" << 4;
    QTest::newRow("above the range is read as typed") << "12345678" << 12345678;
    // The value stops at the largest int, 2147483647, and does not wrap around to some other
    // number.
    QTest::newRow("beyond int reads as the int limit") << "99999999999" << 2147483647;
}

void MainProgTest::spinReading()
{
    QFETCH(QString, text);
    auto* field = child<IntSpinField>("Spnedit");
    field->setText(text);
    QTEST(field->value(), "value");
    QCOMPARE(field->text(), text); // reading never changes the text
}

void MainProgTest::spinArrowsClampAndWrite()
{
    // This field runs from 1 to 99, and the steps below test both ends.
    auto* field = child<IntSpinField>("reledit");
    field->setFocus();
    field->setText(QStringLiteral("10"));
    // A step writes 9, not 90; completing to tens belongs to leaving the field, which does not
    // happen here.
    QTest::keyClick(field, Qt::Key_Down);
    QCOMPARE(field->text(), QStringLiteral("9"));
    field->setValue(99);
    QTest::keyClick(field, Qt::Key_Up);
    QCOMPARE(field->text(), QStringLiteral("99"));
    field->setText(QStringLiteral("xyz")); // reads as 1
    // The unreadable text counts as 1, and the step makes it 2, so stepping also replaces a faulty
    // text with a number.
    QTest::keyClick(field, Qt::Key_Up);
    QCOMPARE(field->text(), QStringLiteral("2"));
    // Unlike setText, setValue keeps to the range, so -5 is written as 1.
    field->setValue(-5);
    QCOMPARE(field->text(), QStringLiteral("1"));
    field->stepBy(-1);
    QCOMPARE(field->text(), QStringLiteral("1"));
}

void MainProgTest::spinKeyFilter_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("beeps");
    QTest::newRow("digits pass") << "123"
                                 << "123" << 0;
    QTest::newRow("letters are dropped with a beep") << "1a2b"
                                                     << "12" << 2;
    QTest::newRow("space is dropped with a beep") << "1 "
                                                  << "1" << 1;
    // The four dropped characters do not beep, whereas the letters and the space above beep once
    // apiece.
    QTest::newRow("signs and separators are swallowed silently") << "1-+.,2"
                                                                 << "12" << 0;
}

void MainProgTest::spinKeyFilter()
{
    QFETCH(QString, keys);
    auto* field = child<IntSpinField>("Spnedit");
    field->setFocus();
    // Removes the start value 4; without this the typed digits could join it and the expected text
    // would not match.
    field->setText(QString());
    const int before = mirelo::BeepCount();
    QTest::keyClicks(field, keys);
    QTEST(field->text(), "text");
    QTEST(mirelo::BeepCount() - before, "beeps");
}

void MainProgTest::spinClampsOnLeaving()
{
    auto* sample = child<IntSpinField>("Spnedit");
    sample->setFocus();
    // Eight digits against the upper limit 9999999 with seven, so the value is cut back on
    // leaving.
    sample->setText(QStringLiteral("12345678"));
    QTest::mouseClick(child<QLineEdit>("TWedit"), Qt::LeftButton);
    QCOMPARE(sample->text(), QStringLiteral("9999999"));

    sample->setFocus();
    sample->setText(QStringLiteral("3"));
    // A click on a button counts as leaving just like a click into another field, and raises 3 to
    // the minimum 4.
    QTest::mouseClick(child<QPushButton>("BCalc"), Qt::LeftButton);
    QCOMPARE(sample->text(), QStringLiteral("4"));

    sample->setFocus();
    // Two limits act in turn: the text is read as 2147483647, the int limit, and that is then
    // clamped to 9999999.
    sample->setText(QStringLiteral("99999999999"));
    child<QLineEdit>("EInputName")->setFocus(Qt::TabFocusReason);
    QCOMPARE(sample->text(), QStringLiteral("9999999"));

    // Leaving the field writes the number the program reads from the text, so the field never
    // shows a text that reads as something else.
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {{"", "4"}, {"abc", "4"}, {"007", "7"}, {"100 ", "100"}, {"3", "4"}};
    for (const auto& c : cases) {
        sample->setFocus();
        sample->setText(QString::fromLatin1(c.text));
        // Moving the focus away runs the correction. The loop sets it back to the field at the
        // start of each case, otherwise there would be nothing to leave.
        child<QLineEdit>("EInputName")->setFocus(Qt::TabFocusReason);
        QCOMPARE(sample->text(), QString::fromLatin1(c.shown));
        // Reads the corrected text once more: a second reading must give the same number that is
        // shown.
        QCOMPARE(QString::number(sample->value()), sample->text());
    }
}

void MainProgTest::uncaughtExceptionIsReportedAndProgramGoesOn()
{
    // The event goes straight to the handler, so the exception passes no frame of the toolkit
    // between the handler and the application's report.
    ThrowingHandler faulty;
    // Has to exist before the event is sent, since it records the text, icon and buttons of the
    // message box that are compared below.
    BoxAnswerer box;
    QEvent event(ThrowingHandler::kFaultyEvent);
    // sendEvent delivers at once and returns when the handling is over, so the report can be
    // checked on the next line without waiting.
    QCoreApplication::sendEvent(&faulty, &event);
    QCOMPARE(box.text, QStringLiteral("Testfehler im Handler"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    // A single button, because the user can only acknowledge the message and has nothing to
    // decide.
    QCOMPARE(box.buttons.size(), 1);

    // The program goes on: the main window still calculates.
    child<IntSpinField>("reledit")->setValue(90);
    child<IntSpinField>("Spnedit")->setValue(100);
    QTest::mouseClick(child<QPushButton>("BCalc"), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>("EOutputKint")->text(), QStringLiteral("0.08"));
}

MIRELO_WINDOW_TEST_MAIN(MainProgTest)

#include "mainprog_test.moc"
