// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What reaches the main window's fields other than by typed keys: the mouse wheel over a control
// without the focus, pasted text in the whole-number fields, control characters in text fields.
#include "app/fieldrules.h"
#include "app/intspinfield.h"
#include "tests/support/testwindows.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

using mirelo::IntSpinField;
using mirelo::TMainProg;

// Drives the main window's controls with synthetic wheel, clipboard, input-method and key events,
// then checks the text shown, the focus and the number of beeps. init() opens a new set of windows
// before each test run and cleanup() destroys it, so child() works only between the two. Each
// `_data` method fills a table, and Qt Test runs the method of the same name once per row, reading
// the columns by name. The tests move the focus on purpose: it decides who gets the wheel, and
// leaving a number field settles its value.
class FieldInputTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void wheelActsOnlyOnTheFocusedControl_data();
    void wheelActsOnlyOnTheFocusedControl();
    void wheelOverTheScaleKeepsTypedValues();

    void pasteIntoWholeNumberField_data();
    void pasteIntoWholeNumberField();

    void controlCharactersNeverArrive_data();
    void controlCharactersNeverArrive();
    void typingRulesStillHold();

private:
    template <class T> T* child(const char* name) { return Control<T>(window, name); }
    // What the control shows: the selected entry of a list, the text of a field.
    QString shownBy(QWidget* control);
    // One notch of the wheel, down, over the middle of `control`; returns whether the control
    // took the event (an event left ignored goes on to the parent widgets).
    static bool rollWheel(QWidget* control);

    // Owns the windows of the current run; `window` points into it and must not outlive it.
    std::unique_ptr<TestWindows> windows;
    TMainProg* window = nullptr;
};

void FieldInputTest::init()
{
    windows = std::make_unique<TestWindows>();
    // On failure QVERIFY returns from init() at once, so `window` stays null; Qt Test then does
    // not run the test body.
    QVERIFY(windows->Open());
    window = &windows->MainProg();
}

void FieldInputTest::cleanup()
{
    windows.reset();
    window = nullptr;
}

QString FieldInputTest::shownBy(QWidget* control)
{
    // A control that is not a list is taken to be an IntSpinField, so a table row naming any other
    // kind of control needs its own branch here.
    if (auto* list = qobject_cast<QComboBox*>(control)) {
        return list->currentText();
    }
    return qobject_cast<IntSpinField*>(control)->text();
}

bool FieldInputTest::rollWheel(QWidget* control)
{
    const QPointF centre = QRectF(control->rect()).center();
    // Qt counts wheel angles in eighths of a degree: 120 is 15 degrees, one notch of a usual
    // mouse. The minus sign means down, which is the next entry in a list and one less in a number
    // field.
    QWheelEvent wheel(centre, control->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent() delivers before it returns and does not take ownership, so the event can live on
    // the stack and its accepted flag can be read right after.
    QApplication::sendEvent(control, &wheel);
    return wheel.isAccepted();
}

void FieldInputTest::wheelActsOnlyOnTheFocusedControl_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("focused"); // after one notch down with the focus in the control
    QTest::newRow("Skala") << "skala"
                           << "benutzerdefiniert"
                           << "T-Skala";
    // At the end of the list a notch must not wrap round to the first entry.
    QTest::newRow("alpha of the invariance check") << "aselect"
                                                   << "5%"
                                                   << "5%"; // the last entry already
    QTest::newRow("alpha of the classification") << "klasel"
                                                 << "10%"
                                                 << "5%";
    // Read while the field still has the focus, so 10 steps to a plain 9. A single digit becomes
    // tens only on leaving the field, as the paste table shows with 8 and 80.
    QTest::newRow("reliability") << "reledit"
                                 << "10"
                                 << "9";
    QTest::newRow("sample size") << "Spnedit"
                                 << "40"
                                 << "39";
    QTest::newRow("decimals") << "nkset"
                              << "3"
                              << "2";
}

void FieldInputTest::wheelActsOnlyOnTheFocusedControl()
{
    QFETCH(QString, control);
    QFETCH(QString, before);
    child<QCheckBox>("nksauto")->setChecked(false); // enables the decimals field
    // These two values must match the `before` column of their rows. They also leave room for a
    // step down.
    child<IntSpinField>("Spnedit")->setValue(40);
    child<IntSpinField>("nkset")->setValue(3);
    auto* target = child<QWidget>(qPrintable(control));
    // Checks the starting point first, so that a changed default is not mistaken for an effect of
    // the wheel.
    QCOMPARE(shownBy(target), before);

    // The wheel does not give the control the focus, and without it the control leaves the
    // wheel to its window.
    QVERIFY((target->focusPolicy() & Qt::WheelFocus) != Qt::WheelFocus);
    // Puts the focus in a known other field, as the target might otherwise hold it already.
    child<QLineEdit>("EInputName")->setFocus();
    QVERIFY(!rollWheel(target));
    QCOMPARE(shownBy(target), before);
    QCOMPARE(FocusedControl(), QStringLiteral("EInputName"));

    // With the focus the wheel steps the control.
    target->setFocus();
    // The shown text decides here, not whether the event was taken.
    rollWheel(target);
    QTEST(shownBy(target), "focused");
}

void FieldInputTest::wheelOverTheScaleKeepsTypedValues()
{
    auto* mean = child<QLineEdit>("Medit");
    auto* sd = child<QLineEdit>("SDedit");
    mean->setFocus();
    mean->clear();
    QTest::keyClicks(mean, QStringLiteral("103.5"));
    sd->setFocus();
    sd->clear();
    QTest::keyClicks(sd, QStringLiteral("14.2"));
    auto* scale = child<QComboBox>("skala");
    // The focus is still in the SD field, so both notches must pass the list by: it stays on entry
    // 0 and the typed numbers stay as they are.
    rollWheel(scale);
    rollWheel(scale);
    QCOMPARE(scale->currentIndex(), 0);
    QCOMPARE(mean->text(), QStringLiteral("103.5"));
    QCOMPARE(sd->text(), QStringLiteral("14.2"));
}

void FieldInputTest::pasteIntoWholeNumberField_data()
{
    // The field holds `before` with the cursor at its end; `pasted` arrives by Ctrl+V or by the
    // context menu's "Einfügen" (the line edit's paste); then the field is left.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<bool>("byMenu");
    QTest::addColumn<QString>("shown");
    // Beeps caused by the paste alone, not by leaving the field.
    QTest::addColumn<int>("beeps");
    QTest::addColumn<QString>("afterLeaving");
    QTest::newRow("trailing blank trimmed: 100 cases") << "Spnedit"
                                                       << ""
                                                       << "100 " << false << "100" << 0 << "100";
    QTest::newRow("by the menu too") << "Spnedit"
                                     << ""
                                     << "100 " << true << "100" << 0 << "100";
    QTest::newRow("surrounding line break and tab trimmed") << "Spnedit"
                                                            << ""
                                                            << "\t250\n"
                                                            << false << "250" << 0 << "250";
    QTest::newRow("appended to the digits there") << "Spnedit"
                                                  << "1"
                                                  << "20" << false << "120" << 0 << "120";
    // A refused paste changes nothing: 12 stays, and being valid it also survives leaving the
    // field.
    QTest::newRow("letters refused with a beep") << "Spnedit"
                                                 << "12"
                                                 << "abc" << false << "12" << 1 << "12";
    // The text is refused as a whole, with no digits picked out of it: "1 000" gives neither 1 nor
    // 1000. The field stays empty, and an empty sample size turns into 4 on leaving.
    QTest::newRow("inner blank refused") << "Spnedit"
                                         << ""
                                         << "1 000" << false << "" << 1 << "4";
    QTest::newRow("sign refused") << "Spnedit"
                                  << ""
                                  << "-5" << false << "" << 1 << "4";
    QTest::newRow("plus sign refused") << "Spnedit"
                                       << ""
                                       << "+50" << true << "" << 1 << "4";
    QTest::newRow("decimal point refused") << "Spnedit"
                                           << ""
                                           << "5.5" << false << "" << 1 << "4";
    // All three digits must get in. Cut to two they would read 10; kept as 100 they are brought
    // down to 99 on leaving.
    QTest::newRow("reliability 100 is 0.99, not 0.10") << "reledit"
                                                       << ""
                                                       << "100 " << false << "100" << 0 << "99";
    QTest::newRow("reliability one digit means tenths") << "reledit"
                                                        << ""
                                                        << " 8" << false << "8" << 0 << "80";
    // Refused, so the field is left empty, which for the reliability ends as 10.
    QTest::newRow("reliability comma refused") << "reledit"
                                               << ""
                                               << "0,85" << false << "" << 1 << "10";
    QTest::newRow("decimals") << "nkset"
                              << ""
                              << "3 " << false << "3" << 0 << "3";
}

void FieldInputTest::pasteIntoWholeNumberField()
{
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(QString, pasted);
    QFETCH(bool, byMenu);
    // Enables the decimals field, which one of the rows pastes into.
    child<QCheckBox>("nksauto")->setChecked(false);
    auto* spin = child<IntSpinField>(qPrintable(field));
    auto* line = spin->findChild<QLineEdit*>();
    spin->setFocus();
    // Sets text rather than a value, because several rows start from an empty field.
    spin->setText(before);
    // Moves the cursor to the end without selecting. A selection would be replaced by the paste,
    // and "1" plus "20" would give 20 instead of 120.
    line->end(false);
    QGuiApplication::clipboard()->setText(pasted);
    // The counter is not reset between rows, so only the difference is compared.
    const int beeps = mirelo::BeepCount();
    if (byMenu) {
        line->paste();
    } else {
        QTest::keyClick(spin, Qt::Key_V, Qt::ControlModifier);
    }
    QTEST(spin->text(), "shown");
    QTEST(mirelo::BeepCount() - beeps, "beeps");

    // Taking the focus away makes the field settle its text: an empty or out-of-range entry is
    // replaced only now.
    child<QLineEdit>("EInputName")->setFocus(Qt::TabFocusReason);
    QTEST(spin->text(), "afterLeaving");
    // What the field shows is what the calculation reads.
    QCOMPARE(QString::number(spin->value()), spin->text());
}

void FieldInputTest::controlCharactersNeverArrive_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("arriving");
    QTest::addColumn<bool>("composed"); // by an input method instead of the clipboard
    QTest::addColumn<QString>("shown");
    // The pair \r\n counts as one line break and becomes a single blank, not two.
    QTest::newRow("name: pasted line break") << "EInputName"
                                             << "Klient\r\nMeier" << false << "Klient Meier";
    // A tab separates words and becomes a blank; BEL and ESC vanish without a trace.
    QTest::newRow("name: pasted tab, BEL and ESC") << "EInputName"
                                                   << "A\tB\a\x1b" << false << "A B";
    // Put together from parts because a NUL inside a plain literal would end the string there.
    QTest::newRow("name: pasted NUL")
        << "EInputName" << QStringLiteral("A") + QChar(0) + "B" << false << "AB";
    QTest::newRow("name: composed line break") << "EInputName"
                                               << "x\ny" << true << "x y";
    // Text fields do not trim: the line break leaves a blank at the end, where the whole-number
    // fields would drop it.
    QTest::newRow("score: pasted with a line break") << "TWedit"
                                                     << "12.5\n"
                                                     << false << "12.5 ";
    QTest::newRow("mean: pasted BEL") << "Medit"
                                      << "\a50" << false << "50";
    // The literal is split because a hex escape takes in every hex digit that follows, so "\x1b0"
    // would be read as one character.
    QTest::newRow("SD: composed ESC") << "SDedit"
                                      << "1\x1b"
                                         "0"
                                      << true << "10";
}

void FieldInputTest::controlCharactersNeverArrive()
{
    QFETCH(QString, field);
    QFETCH(QString, arriving);
    QFETCH(bool, composed);
    auto* edit = child<QLineEdit>(qPrintable(field));
    edit->setFocus();
    edit->clear();
    if (composed) {
        // A commit string reaches the field without key presses or the clipboard, so cleaning only
        // those two ways in would miss it.
        QInputMethodEvent event;
        event.setCommitString(arriving);
        QApplication::sendEvent(edit, &event);
    } else {
        QGuiApplication::clipboard()->setText(arriving);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    }
    QTEST(edit->text(), "shown");
}

void FieldInputTest::typingRulesStillHold()
{
    // The cleaning sits beside the other rules: comma to point, Enter moves on.
    auto* score = child<QLineEdit>("TWedit");
    score->setFocus();
    score->clear();
    QTest::keyClicks(score, QStringLiteral("12,75"));
    QCOMPARE(score->text(), QStringLiteral("12.75"));
    // Enter must move on without adding a character or altering the text.
    QTest::keyClick(score, Qt::Key_Return);
    QCOMPARE(FocusedControl(), QStringLiteral("Medit"));
    QCOMPARE(score->text(), QStringLiteral("12.75"));
    auto* name = child<QLineEdit>("EInputName");
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("Test 1"));
    // The keypad's Enter is a different key code from Return, so it is checked separately.
    QTest::keyClick(name, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(name->text(), QStringLiteral("Test 1"));
    QCOMPARE(FocusedControl(), QStringLiteral("reledit"));
}

// The Q_OBJECT class stands in a source file, so the moc output has to be included here, after the
// class.
MIRELO_WINDOW_TEST_MAIN(FieldInputTest)

#include "fieldinput_test.moc"
