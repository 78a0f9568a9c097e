// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard flow of the main window and the information window.
#include "app/intspinfield.h"
#include "app/mainprog.h"
#include "tests/support/testwindows.h"
#include "windows/infowindow.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using mirelo::IntSpinField;
using mirelo::TMainProg;

// Drives the main window and the information window with synthetic key presses and a few mouse
// clicks, then checks field texts, focus, beep counts and window visibility. Qt Test runs init()
// before and cleanup() after each test function, and again for each row of a data table, so a test
// starts with newly built windows. The slots ending in _data fill the tables that their namesakes
// read by column name. Controls are found by object name, so renaming one in the window breaks
// these tests at run time, not when compiling.
class KeyboardTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void typing_data();
    void typing();
    void enterMovesOn_data();
    void enterMovesOn();
    void enterOnButtonPressesIt();
    void exitRulesRunOnMouseClick();
    void pastedCommaStays();
    void wholeInvarianceByKeyboard();

    void informationWindow();
    void informationTextFits();
    void menuBarByKeyboard_data();
    void menuBarByKeyboard();
    void menuAccessKeys();

private:
    // Searches the main window only; controls of the information window are fetched with Control()
    // on info. It reads window, so it can be used only after init() has set that pointer.
    template <class T> T* child(const char* name) { return Control<T>(window, name); }
    // Owns both windows. The two raw pointers below are borrowed from it and are valid only
    // between init() and cleanup().
    std::unique_ptr<TestWindows> windows;
    TMainProg* window = nullptr;
    mirelo::TFInfo* info = nullptr;
};

void KeyboardTest::init()
{
    windows = std::make_unique<TestWindows>();
    // A failed QVERIFY returns from init() at once, so the pointers below are taken only from
    // windows that did open.
    QVERIFY(windows->Open());
    window = &windows->MainProg();
    info = &windows->FInfo();
}

void KeyboardTest::cleanup()
{
    // Destroys the windows before the next init() builds new ones. With the assignment in init()
    // alone, the new pair would be constructed while the old one still existed. window and info
    // are stale from here until init() sets them again.
    windows.reset();
}

// Keys typed into one field, then Enter or Tab: what the field shows, where the focus goes and
// how many beeps were heard.
void KeyboardTest::typing_data()
{
    // The rows have to stream their values in the order and with the types of these columns, and
    // the QFETCH lines in typing() have to name the same types.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("leaveKey");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("beeps");

    // The leaveKey column holds an int. A Qt::Key streamed directly would not match the column
    // type, so both keys are converted once here.
    const int enter = Qt::Key_Return;
    const int tab = Qt::Key_Tab;
    // Leaving reledit with a single digit completes it to tens: 8 becomes 80, and 5 becomes 50 in
    // the next row, whether Enter or Tab leaves the field.
    QTest::newRow("8 Enter in reledit") << "reledit"
                                        << ""
                                        << "8" << enter << "80"
                                        << "Spnedit" << 0;
    QTest::newRow("5 Tab in reledit") << "reledit"
                                      << ""
                                      << "5" << tab << "50"
                                      << "Spnedit" << 0;
    // 0 is not completed to tens like the digits above; it goes to 1, the low end of the field's
    // range.
    QTest::newRow("0 in reledit becomes 1") << "reledit"
                                            << ""
                                            << "0" << enter << "1"
                                            << "Spnedit" << 0;
    // An empty text gives 10, not the 1 that a typed 0 gives, so the two cases must stay apart in
    // the leaving rule.
    QTest::newRow("empty reledit becomes 10") << "reledit"
                                              << ""
                                              << "" << enter << "10"
                                              << "Spnedit" << 0;
    QTest::newRow("two digits stay") << "reledit"
                                     << ""
                                     << "85" << enter << "85"
                                     << "Spnedit" << 0;
    QTest::newRow("above 99 clamps") << "reledit"
                                     << ""
                                     << "150" << enter << "99"
                                     << "Spnedit" << 0;
    QTest::newRow("3 Enter in Spnedit clamps to 4") << "Spnedit"
                                                    << ""
                                                    << "3" << enter << "4"
                                                    << "BCalc" << 0;
    // x and y are dropped with one beep apiece, and the digits around them stay: 1, 0, 0 gives 100
    // with two beeps.
    QTest::newRow("letters beep in Spnedit") << "Spnedit"
                                             << ""
                                             << "1x0y0" << enter << "100"
                                             << "BCalc" << 2;
    // The four characters - . , + are dropped too, but without a beep, so a count above 0 here
    // means they were treated like letters.
    QTest::newRow("sign and separators swallowed silently") << "Spnedit"
                                                            << ""
                                                            << "-1.0,0+" << enter << "100"
                                                            << "BCalc" << 0;
    // The replacement happens for a typed comma. pastedCommaStays() holds the counterpart, where a
    // comma from the clipboard is kept.
    QTest::newRow("comma becomes point in TWedit") << "TWedit"
                                                   << ""
                                                   << "12,75" << enter << "12.75"
                                                   << "Medit" << 0;
    QTest::newRow("comma becomes point in SDedit") << "SDedit"
                                                   << ""
                                                   << "2,5" << enter << "2.5"
                                                   << "Klcalc" << 0;
    // Two typed digits give 0 in nkset, unlike the single 7 below, which is limited to 5. Clamping
    // alone would turn both 05 and 12 into 5.
    QTest::newRow("05 in nkset becomes 0") << "nkset"
                                           << ""
                                           << "05" << enter << "0"
                                           << "EInputName" << 0;
    QTest::newRow("12 in nkset becomes 0") << "nkset"
                                           << ""
                                           << "12" << enter << "0"
                                           << "EInputName" << 0;
    QTest::newRow("7 in nkset clamps to 5") << "nkset"
                                            << ""
                                            << "7" << enter << "5"
                                            << "EInputName" << 0;
    QTest::newRow("empty nkset becomes 0") << "nkset"
                                           << ""
                                           << "" << enter << "0"
                                           << "EInputName" << 0;
}

void KeyboardTest::typing()
{
    QFETCH(QString, field);
    QFETCH(QString, start);
    QFETCH(QString, keys);
    QFETCH(int, leaveKey);

    // Fetched as a plain QWidget because a row may name a spin field or a line edit. A field of
    // another kind would need its own branch here and where the text is read back.
    auto* control = child<QWidget>(field.toLatin1().constData());
    control->setEnabled(true); // nkset is enabled when "auto" is off
    if (auto* spin = qobject_cast<IntSpinField*>(control)) {
        spin->setText(start);
    } else {
        qobject_cast<QLineEdit*>(control)->setText(start);
    }
    control->setFocus(Qt::TabFocusReason);
    // The beep counter is a running total, so only the difference to this value belongs to the
    // keys typed below.
    const int before = mirelo::BeepCount();
    QTest::keyClicks(control, keys);
    // Leaving the field triggers the correction. The text is therefore read from control
    // afterwards, when the focus has already moved on.
    QTest::keyClick(control, static_cast<Qt::Key>(leaveKey));

    const QString shown = qobject_cast<IntSpinField*>(control)
                              ? qobject_cast<IntSpinField*>(control)->text()
                              : qobject_cast<QLineEdit*>(control)->text();
    QTEST(shown, "text");
    QTEST(FocusedControl(), "focus");
    QTEST(mirelo::BeepCount() - before, "beeps");
}

void KeyboardTest::enterMovesOn_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("addEnabled");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");
    const int none = Qt::NoModifier;
    // Enter skips a disabled button: the same start field leads to BAddToTable or, with that
    // button disabled, past it to TWedit.
    QTest::newRow("aselect to Hinzufuegen when enabled")
        << "aselect" << true << none << int(Qt::Key_Return) << "BAddToTable";
    QTest::newRow("aselect to TWedit otherwise")
        << "aselect" << false << none << int(Qt::Key_Return) << "TWedit";
    // The keypad sends Qt::Key_Enter with the keypad modifier, the main block Qt::Key_Return, so
    // handling only one of the two codes would fail a row.
    QTest::newRow("keypad Enter in EInputName")
        << "EInputName" << false << int(Qt::KeypadModifier) << int(Qt::Key_Enter) << "reledit";
    // A modifier does not stop Enter from moving on in a field. On a button it does, see
    // enterOnButtonPressesIt().
    QTest::newRow("Shift+Enter still moves on")
        << "EInputName" << false << int(Qt::ShiftModifier) << int(Qt::Key_Return) << "reledit";
    QTest::newRow("Ctrl+Enter in Medit")
        << "Medit" << false << int(Qt::ControlModifier) << int(Qt::Key_Return) << "SDedit";
    QTest::newRow("skala") << "skala" << false << none << int(Qt::Key_Return) << "EInputName";
    QTest::newRow("klasel") << "klasel" << false << none << int(Qt::Key_Return) << "EInputName";
}

void KeyboardTest::enterMovesOn()
{
    QFETCH(QString, from);
    QFETCH(bool, addEnabled);
    QFETCH(int, modifiers);
    QFETCH(int, key);
    // Set by hand, since in a new window the button is disabled until a calculation has run.
    child<QPushButton>("BAddToTable")->setEnabled(addEnabled);
    auto* control = child<QWidget>(from.toLatin1().constData());
    control->setFocus(Qt::MouseFocusReason);
    const int before = mirelo::BeepCount();
    QTest::keyClick(control, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
    QTEST(FocusedControl(), "to");
    QCOMPARE(mirelo::BeepCount(), before);
    // Return carries the character \r as its text, which must not end up in the field. For the
    // combo boxes the cast gives null and the check is skipped.
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        QVERIFY(!edit->text().contains(QLatin1Char('\r')));
    }
}

void KeyboardTest::enterOnButtonPressesIt()
{
    child<IntSpinField>("reledit")->setValue(90);
    child<IntSpinField>("Spnedit")->setValue(100);
    auto* calc = child<QPushButton>("BCalc");
    calc->setFocus(Qt::TabFocusReason);
    QTest::keyClick(calc, Qt::Key_Return, Qt::ShiftModifier);
    // An empty output proves that nothing was calculated, because this window has not shown a
    // result before.
    QCOMPARE(child<QLineEdit>("EOutputInv")->text(), QString()); // with a modifier: nothing
    QTest::keyClick(calc, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(child<QLineEdit>("EOutputInv")->text(), QStringLiteral("Praktisch invariant"));
    // A button pressed by Enter keeps the focus, whereas Enter in a field hands it on.
    QCOMPARE(FocusedControl(), QStringLiteral("BCalc"));
}

void KeyboardTest::exitRulesRunOnMouseClick()
{
    auto* rel = child<IntSpinField>("reledit");
    rel->setFocus(Qt::TabFocusReason);
    rel->setText(QString());
    QTest::keyClicks(rel, QStringLiteral("9"));
    child<IntSpinField>("Spnedit")->setValue(100);
    // The click takes the focus from reledit, and the correction from 9 to 90 has to run before
    // the calculation reads the field.
    QTest::mouseClick(child<QPushButton>("BCalc"), Qt::LeftButton);
    QCOMPARE(rel->text(), QStringLiteral("90"));
    QCOMPARE(child<QLineEdit>("EOutputLG")->text(), QStringLiteral("0.85")); // computed with 90

    // The arrow keys step the raw value; leaving corrects it.
    rel->setFocus(Qt::TabFocusReason);
    rel->setValue(10);
    // One step down from 10 writes 9 and leaves it there while the field has the focus. The mouse
    // click below then completes it like a typed 9, so the field ends at 90.
    QTest::keyClick(rel, Qt::Key_Down);
    QCOMPARE(rel->text(), QStringLiteral("9"));
    QTest::mouseClick(child<QLineEdit>("EInputName"), Qt::LeftButton);
    QCOMPARE(rel->text(), QStringLiteral("90"));

    // Switching to another window is not leaving the field.
    rel->setFocus(Qt::TabFocusReason);
    // 7 would become 70 if the change of window counted as leaving.
    rel->setText(QStringLiteral("7"));
    info->show();
    info->activateWindow();
    // Activation arrives through the event loop. Comparing before it has happened would pass
    // without testing anything.
    QVERIFY(QTest::qWaitForWindowActive(info));
    QCOMPARE(rel->text(), QStringLiteral("7"));
}

void KeyboardTest::pastedCommaStays()
{
    auto* score = child<QLineEdit>("TWedit");
    score->setFocus(Qt::TabFocusReason);
    score->clear();
    // The text goes through the clipboard, not through key presses, so it bypasses the replacement
    // of a typed comma that typing() checks.
    QGuiApplication::clipboard()->setText(QStringLiteral("12,5"));
    QTest::keyClick(score, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(score->text(), QStringLiteral("12,5"));
}

void KeyboardTest::wholeInvarianceByKeyboard()
{
    // Name, Enter, 9, Enter, 100, Enter, Enter on "Berechnen": the window never needs a mouse.
    auto* name = child<QLineEdit>("EInputName");
    name->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(name, QStringLiteral("HAWIK"));
    // Types into whatever widget has the focus, not into a named field. If an Enter led to the
    // wrong place, the text would land there and the results at the end would differ.
    const auto typeIntoFocus = [](const QString& keys) {
        QTest::keyClicks(QApplication::focusWidget(), keys);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    };
    QTest::keyClick(name, Qt::Key_Return);
    // 9 is completed to 90 by the Enter that follows, which also moves the focus to Spnedit.
    typeIntoFocus(QStringLiteral("9"));
    // Entering a field by Enter selects its text, so typing replaces the start value "4".
    typeIntoFocus(QStringLiteral("100"));
    QCOMPARE(FocusedControl(), QStringLiteral("BCalc"));
    // No text is typed here; the Enter alone presses the focused button.
    typeIntoFocus(QString());
    // The results for 90 and 100, with a width of 0.93 - 0.85 = 0.08. They show that both numbers
    // arrived through the keyboard alone.
    QCOMPARE(child<QLineEdit>("EOutputLG")->text(), QStringLiteral("0.85"));
    QCOMPARE(child<QLineEdit>("EOutputRG")->text(), QStringLiteral("0.93"));
    QCOMPARE(child<QLineEdit>("EOutputKint")->text(), QStringLiteral("0.08"));
    QVERIFY(child<QPushButton>("BAddToTable")->isEnabled());
}

void KeyboardTest::informationWindow()
{
    QVERIFY(!info->isVisible());
    // The key is sent to an input field, so F1 has to work from there without a detour through the
    // menu.
    QTest::keyClick(child<QLineEdit>("SDedit"), Qt::Key_F1);
    QVERIFY(info->isVisible());
    QVERIFY(info->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(info->windowFlags() & Qt::Tool);
    QVERIFY(!(info->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(info->windowTitle(), QStringLiteral("Information"));
    QCOMPARE(info->size(), QSize(439, 240));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(info->minimumSize(), info->maximumSize());

    auto* memo = Control<QPlainTextEdit>(info, "Memo1");
    QVERIFY(memo->isReadOnly());
    // Moves away from the start position 0, so that the check after reopening can tell a kept
    // position from a reset one.
    memo->verticalScrollBar()->setValue(5);
    QTest::mouseClick(Control<QPushButton>(info, "okbut"), Qt::LeftButton);
    QVERIFY(!info->isVisible());

    // Shown again: the same text, scrolled as it was left. The frame's close button hides too.
    Control<QAction>(window, "Information2")->trigger(); // "Hilfe" > "Information"
    QVERIFY(info->isVisible());
    QCOMPARE(memo->verticalScrollBar()->value(), 5);
    // Closing the information window must leave the main window open, which the last check
    // confirms.
    info->close();
    QVERIFY(!info->isVisible());
    QVERIFY(window->isVisible());
}

void KeyboardTest::informationTextFits()
{
    auto* memo = Control<QPlainTextEdit>(info, "Memo1");
    // Shown before measuring, so that the layout has given the text area its final width.
    info->show();
    const QStringList lines = memo->toPlainText().split(QLatin1Char('\n'));
    // Keeps the loop below from passing on an empty or nearly empty text.
    QVERIFY(lines.size() > 20);
    for (const QString& line : lines) {
        // Leaves 4 pixels spare: in a text area 400 pixels wide, a line may take up to 395.
        QVERIFY2(memo->fontMetrics().horizontalAdvance(line) < memo->viewport()->width() - 4,
                 qPrintable(line));
    }
    for (const char* heading : {"Ziel von Mirelo", "Inhalt von Mirelo", "In eigener Sache"}) {
        // QStringList::contains compares whole entries, so a heading has to stand alone on its
        // line.
        QVERIFY(lines.contains(QLatin1String(heading)));
    }
}

// Alt alone highlights "Datei" without opening it, F10 opens it; the arrows move, Enter opens
// a menu and chooses its entry, Escape leaves, and the focus is back in the field it came from.
void KeyboardTest::menuBarByKeyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("F10") << int(Qt::Key_F10) << Qt::KeyboardModifiers(Qt::NoModifier);
    QTest::newRow("Alt alone") << int(Qt::Key_Alt) << Qt::KeyboardModifiers(Qt::AltModifier);
}

void KeyboardTest::menuBarByKeyboard()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QMenuBar* bar = window->menuBar();
    const QList<QAction*> menus = bar->actions();
    auto* field = child<QLineEdit>("TWedit");
    // The two keys share one test. This flag marks where they differ: after F10 a menu is open,
    // after Alt only the bar has the focus.
    const bool opens = key == Qt::Key_F10;
    // Into the menu bar: with F10 "Datei" is open, with Alt it is highlighted.
    const auto enter = [&] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
        // Polled, because the menu bar may react only after further events have been processed.
        QTRY_COMPARE(bar->activeAction(), menus[0]);
        if (opens) {
            QTRY_COMPARE(QApplication::activePopupWidget(), menus[0]->menu());
        } else {
            QVERIFY(bar->hasFocus());
            QVERIFY(QApplication::activePopupWidget() == nullptr);
        }
    };
    // The key that moves on, to a menu or in it.
    const auto keyTo = [&](Qt::Key pressed) {
        // QTest delivers a key straight to the widget it is given, so the open menu must be
        // addressed itself; the bar gets the key only when no menu is open.
        QWidget* popup = QApplication::activePopupWidget();
        QTest::keyClick(popup != nullptr ? popup : static_cast<QWidget*>(bar), pressed);
    };

    field->setFocus();
    enter();
    keyTo(Qt::Key_Right);
    QTRY_COMPARE(bar->activeAction(), menus[1]);
    keyTo(Qt::Key_Escape);
    // With an open menu the first Escape only closes it and a second one leaves the bar. After Alt
    // a single Escape is enough.
    if (opens) {
        QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
        keyTo(Qt::Key_Escape);
    }
    QTRY_COMPARE(FocusedControl(), QStringLiteral("TWedit"));
    QVERIFY(bar->activeAction() == nullptr);

    // "Hilfe" > "Information" by keyboard, past "Testkatalog".
    enter();
    // Three steps lead from index 0 to index 3, the menu "Hilfe".
    keyTo(Qt::Key_Right);
    keyTo(Qt::Key_Right);
    keyTo(Qt::Key_Right);
    QTRY_COMPARE(bar->activeAction(), menus[3]);
    // After F10 the menus open as the arrows move along, so "Hilfe" is already open. After Alt it
    // is only highlighted and needs Return.
    if (!opens) {
        keyTo(Qt::Key_Return);
    }
    QTRY_COMPARE(QApplication::activePopupWidget(), menus[3]->menu());
    QTest::keyClick(menus[3]->menu(), Qt::Key_Return);
    QTRY_VERIFY(info->isVisible());
    QVERIFY(QApplication::activePopupWidget() == nullptr);
    QVERIFY(bar->activeAction() == nullptr);
    // Asks the main window for its own focus widget, since the information window may be the
    // active one by now.
    QCOMPARE(window->focusWidget(), field);
}

// Alt+letter opens a menu, the letter of an entry chooses it.
void KeyboardTest::menuAccessKeys()
{
    QMenuBar* bar = window->menuBar();
    auto* field = child<QLineEdit>("Medit");
    field->setFocus();
    QTest::keyClick(field, Qt::Key_H, Qt::AltModifier);
    // Index 3 is "Hilfe", whose access key is H.
    QTRY_COMPARE(QApplication::activePopupWidget(), bar->actions().at(3)->menu());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_I);
    QTRY_VERIFY(info->isVisible());
    QCOMPARE(field->text(), QStringLiteral("0"));
    QCOMPARE(window->focusWidget(), field);
}

MIRELO_WINDOW_TEST_MAIN(KeyboardTest)

#include "keyboard_test.moc"
