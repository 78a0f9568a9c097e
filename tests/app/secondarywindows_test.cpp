// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard in the secondary windows: the information window opens with the focus on "OK",
// Enter presses a focused button there and in the table windows, Escape hides the information
// window.
#include "tests/support/testwindows.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

// The data tables carry their values by metatype, so Qt::Key has to be declared before the first
// column of that type.
Q_DECLARE_METATYPE(Qt::Key)

class SecondaryWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each data row too, so a window hidden or a focus moved by one row does not reach
    // the next.
    void init();
    void cleanup();

    void informationOpensOnOk();
    void informationKeys_data();
    void informationKeys();
    void tableButtonsTakeEnter_data();
    void tableButtonsTakeEnter();

private:
    void openInformation();
    std::unique_ptr<TestWindows> windows;
};

void SecondaryWindowsTest::init()
{
    windows = std::make_unique<TestWindows>();
    QVERIFY(windows->Open());
}

void SecondaryWindowsTest::cleanup()
{
    windows.reset();
}

// "Hilfe" > "Information" through its key, F1.
void SecondaryWindowsTest::openInformation()
{
    // The key goes to an input field of the main window, which shows that F1 also works while the
    // user is typing.
    QTest::keyClick(Control<QLineEdit>(&windows->MainProg(), "SDedit"), Qt::Key_F1);
    QVERIFY(windows->FInfo().isVisible());
    // Focus is only settled once the window is active, so callers can look at the focused control
    // afterwards.
    QVERIFY(QTest::qWaitForWindowActive(&windows->FInfo()));
}

void SecondaryWindowsTest::informationOpensOnOk()
{
    openInformation();
    // Retries, since the focus change may arrive a little after the activation.
    QTRY_COMPARE(FocusedControl(), QStringLiteral("okbut"));

    // Shown again after the focus was left in the text: it starts on "OK" again.
    Control<QPlainTextEdit>(&windows->FInfo(), "Memo1")->setFocus();
    QTRY_COMPARE(FocusedControl(), QStringLiteral("Memo1"));
    windows->FInfo().hide();
    // The main window has to be active again before F1 is pressed in it; otherwise the second
    // opening would depend on where hiding left the activation.
    windows->MainProg().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&windows->MainProg()));
    openInformation();
    QTRY_COMPARE(FocusedControl(), QStringLiteral("okbut"));
}

void SecondaryWindowsTest::informationKeys_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<Qt::Key>("key");
    // The column type must match the streamed type exactly, hence the explicit
    // Qt::KeyboardModifiers(...) around single flags in the rows.
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("hides");

    QTest::newRow("Enter on OK") << "okbut" << Qt::Key_Return
                                 << Qt::KeyboardModifiers(Qt::NoModifier) << true;
    // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter with
    // KeypadModifier, so both need a row.
    QTest::newRow("keypad Enter on OK")
        << "okbut" << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
    QTest::newRow("Space on OK") << "okbut" << Qt::Key_Space
                                 << Qt::KeyboardModifiers(Qt::NoModifier) << true;
    QTest::newRow("Escape on OK") << "okbut" << Qt::Key_Escape
                                  << Qt::KeyboardModifiers(Qt::NoModifier) << true;
    QTest::newRow("Escape in the text")
        << "Memo1" << Qt::Key_Escape << Qt::KeyboardModifiers(Qt::NoModifier) << true;
    // The rows that hide nothing guard the limits: Enter counts only without Ctrl, and only on the
    // button, while Escape works from the text as well.
    QTest::newRow("Ctrl+Enter on OK does nothing")
        << "okbut" << Qt::Key_Return << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
    QTest::newRow("Enter in the text does nothing")
        << "Memo1" << Qt::Key_Return << Qt::KeyboardModifiers(Qt::NoModifier) << false;
}

void SecondaryWindowsTest::informationKeys()
{
    QFETCH(QString, focus);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, hides);

    openInformation();
    // Taken as a plain QWidget because the row may name the button or the text field.
    auto* control = Control<QWidget>(&windows->FInfo(), qPrintable(focus));
    control->setFocus();
    QTRY_COMPARE(FocusedControl(), focus);
    QTest::keyClick(control, key, modifiers);
    // Checked without waiting: the window has to be hidden by the time the key click returns.
    QCOMPARE(windows->FInfo().isVisible(), !hides);
    // Hiding the information window must leave the main window open.
    QVERIFY(windows->MainProg().isVisible());
}

void SecondaryWindowsTest::tableButtonsTakeEnter_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("pressed");

    QTest::newRow("Enter") << Qt::Key_Return << Qt::KeyboardModifiers(Qt::NoModifier) << true;
    QTest::newRow("keypad Enter") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                  << true;
    // Guards against a handler that looks at the key alone and ignores the modifiers.
    QTest::newRow("Shift+Enter does nothing")
        << Qt::Key_Return << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
}

// "Schließen" pressed by Enter hides each table window, as a click does.
void SecondaryWindowsTest::tableButtonsTakeEnter()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, pressed);

    // Both table windows share one class, so the same steps and the same button name serve for
    // each.
    for (mirelo::TFTabelle* table : {&windows->FTabelle(), &windows->FTabelle2()}) {
        table->show();
        QVERIFY(QTest::qWaitForWindowActive(table));
        auto* close = Control<QPushButton>(table, "BClose");
        close->setFocus();
        // The key is meant for a focused button, so it is sent only after the focus has arrived.
        QTRY_COMPARE(FocusedControl(), QStringLiteral("BClose"));
        QTest::keyClick(close, key, modifiers);
        QCOMPARE(table->isVisible(), !pressed);
        // In the Shift row the table is still open here; hiding it lets the second table start
        // without the first one in front.
        table->hide();
    }
}

MIRELO_WINDOW_TEST_MAIN(SecondaryWindowsTest)

#include "secondarywindows_test.moc"
