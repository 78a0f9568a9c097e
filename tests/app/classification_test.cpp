// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The classification of a test score, driven through the main window.
#include "app/intspinfield.h"
#include "app/mainprog.h"
#include "tests/support/testwindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using mirelo::IntSpinField;
using mirelo::TMainProg;

// The tests share one pattern: fill() enters the figures, calculate() clicks the button, and
// shown() reads a result field as text. QTEST compares a value with the column of that name in the
// current data row.
class ClassificationTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void classify_data();
    void classify();
    void startUpPress();
    void autoDecimalsFollowTheMean_data();
    void autoDecimalsFollowTheMean();
    void presets_data();
    void presets();
    void presetWithAutoOffResetsDecimals();
    void alphaSwitchKeepsShownResults();
    void malformedInput_data();
    void malformedInput();
    // Runs the same bad inputs through a second test. The “focus” column is read there;
    // malformedInput() leaves it alone.
    void focusAfterTheBoxIsInTheBadField_data() { malformedInput_data(); }
    void focusAfterTheBoxIsInTheBadField();
    void faultAfterTheLeftBoundClearsIt();

private:
    template <class T> T* child(const char* name) { return Control<T>(window, name); }
    void fill(const QString& score, const QString& mean, const QString& sd, int reliability,
              int alphaIndex, int decimals);
    // A real mouse click, so the focus moves to the button as it does for a user. The focus checks
    // after a failure depend on that.
    void calculate() { QTest::mouseClick(child<QPushButton>("Klcalc"), Qt::LeftButton); }
    // Gives the text as it stands in the field, so decimals and notation are part of each
    // comparison.
    QString shown(const char* name) { return child<QLineEdit>(name)->text(); }

    std::unique_ptr<TestWindows> windows;
    TMainProg* window = nullptr;
};

// Each row starts with new windows, and so with “auto” on. fill() can switch it off but does not
// switch it on again.
void ClassificationTest::init()
{
    windows = std::make_unique<TestWindows>();
    QVERIFY(windows->Open());
    window = &windows->MainProg();
}

void ClassificationTest::cleanup()
{
    windows.reset();
}

// decimals < 0: "auto" stays on; otherwise "auto" is switched off and the field set.
void ClassificationTest::fill(const QString& score, const QString& mean, const QString& sd,
                              int reliability, int alphaIndex, int decimals)
{
    child<QLineEdit>("TWedit")->setText(score);
    child<QLineEdit>("Medit")->setText(mean);
    child<QLineEdit>("SDedit")->setText(sd);
    child<IntSpinField>("reledit")->setValue(reliability);
    child<QComboBox>("klasel")->setCurrentIndex(alphaIndex);
    // “auto” has to go off before the field is set, since with it on the mean decides the
    // decimals. Setting the mean earlier in this function does no harm for the same reason: the
    // explicit value comes last.
    if (decimals >= 0) {
        child<QCheckBox>("nksauto")->setChecked(false);
        child<IntSpinField>("nkset")->setValue(decimals);
    }
}

// The expected bounds are the score minus and plus z times SD times the root of (1 - reliability),
// with z about 1.645 at 10 % and 1.96 at 5 %. For the first row this is 65 -/+ 5.2, so 59.8 and
// 70.2, shown as 60 and 70. The verdict names where the two bounds lie relative to the band from
// M-SD to M+SD, and one word is enough when both lie in the same part.
void ClassificationTest::classify_data()
{
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("mean");
    QTest::addColumn<QString>("sd");
    QTest::addColumn<int>("reliability");
    QTest::addColumn<int>("alphaIndex"); // 0: 10 %, 1: 5 %
    QTest::addColumn<int>("decimals");   // -1: auto
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("verdict");

    QTest::newRow("bound 60 equals M+SD and counts as inside")
        << "65"
        << "50"
        << "10" << 90 << 0 << -1 << "60"
        << "70"
        << "durchschnittlich - überdurchschnittlich";
    QTest::newRow("above") << "75"
                           << "50"
                           << "10" << 90 << 0 << -1 << "70"
                           << "80"
                           << "überdurchschnittlich";
    QTest::newRow("below at 5%") << "30"
                                 << "50"
                                 << "10" << 90 << 1 << -1 << "24"
                                 << "36"
                                 << "unterdurchschnittlich";
    QTest::newRow("average IQ") << "100"
                                << "100"
                                << "15" << 90 << 1 << -1 << "91"
                                << "109"
                                << "durchschnittlich";
    // 100 -/+ 20.8 gives 79 and 121, beyond the band from 85 to 115 on both sides. The verdict
    // names the two ends and skips the middle.
    QTest::newRow("wide interval spans the band") << "100"
                                                  << "100"
                                                  << "15" << 50 << 1 << -1 << "79"
                                                  << "121"
                                                  << "unterdurchschnittlich - überdurchschnittlich";
    QTest::newRow("one decimal, below to average") << "45.5"
                                                   << "50"
                                                   << "10" << 85 << 0 << 1 << "39.1"
                                                   << "51.9"
                                                   << "unterdurchschnittlich - durchschnittlich";
    QTest::newRow("stanine one decimal") << "5"
                                         << "5"
                                         << "2" << 80 << 0 << 1 << "3.5"
                                         << "6.5"
                                         << "durchschnittlich";
    QTest::newRow("two decimals") << "68.5"
                                  << "100"
                                  << "15" << 95 << 0 << 2 << "62.98"
                                  << "74.02"
                                  << "unterdurchschnittlich";
    // The mean has two decimals, so the bounds get two as well: 100.5 -/+ 7.80. The final zeros
    // are kept.
    QTest::newRow("auto decimals from the mean") << "100.5"
                                                 << "100.25"
                                                 << "15" << 90 << 0 << -1 << "92.70"
                                                 << "108.30"
                                                 << "durchschnittlich";
    // The decimals field stops at 5, but the calculation rounds to the seven decimals that the
    // mean really has.
    QTest::newRow("seven decimals from the mean, field shows 5")
        << "50"
        << "50.0000001"
        << "10" << 90 << 0 << -1 << "44.7986532"
        << "55.2013468"
        << "durchschnittlich";
    // The rounded bound decides: 45 - 5.2 is 39.8, which lies below the band, but it is shown as
    // 40 and counts as inside. Comparing before rounding would change this verdict.
    QTest::newRow("lower bound exactly M-SD is inside") << "45"
                                                        << "50"
                                                        << "10" << 90 << 0 << -1 << "40"
                                                        << "50"
                                                        << "durchschnittlich";
    QTest::newRow("upper bound exactly M-SD is inside")
        << "35"
        << "50"
        << "10" << 90 << 0 << -1 << "30"
        << "40"
        << "unterdurchschnittlich - durchschnittlich";
    // With an SD of 0 the interval and the band both shrink to a point, 45 and 50, so the score is
    // simply below.
    QTest::newRow("no spread below the band") << "45"
                                              << "50"
                                              << "0" << 90 << 0 << -1 << "45"
                                              << "45"
                                              << "unterdurchschnittlich";
    // The bounds lie about half a point on either side of the score and still read the same,
    // because the notation keeps nine digits here.
    QTest::newRow("a billion needs exponent notation") << "1234567890"
                                                       << "0"
                                                       << "1" << 90 << 0 << -1 << "1.23456789E+9"
                                                       << "1.23456789E+9"
                                                       << "überdurchschnittlich";
}

void ClassificationTest::classify()
{
    QFETCH(QString, score);
    QFETCH(QString, mean);
    QFETCH(QString, sd);
    QFETCH(int, reliability);
    QFETCH(int, alphaIndex);
    QFETCH(int, decimals);
    fill(score, mean, sd, reliability, alphaIndex, decimals);
    // Full input fields are not enough to add a result; a successful calculation has to come
    // first.
    QVERIFY(!child<QPushButton>("kladd")->isEnabled());
    calculate();
    QTEST(shown("klb"), "left");
    QTEST(shown("krb"), "right");
    QTEST(shown("klf"), "verdict");
    QVERIFY(child<QPushButton>("kladd")->isEnabled());
}

// The starting figures can be calculated as they are. With mean, SD and score at 0 the bounds and
// the band are all 0, and a bound on the edge of the band counts as inside.
void ClassificationTest::startUpPress()
{
    calculate();
    QCOMPARE(shown("klb"), QStringLiteral("0"));
    QCOMPARE(shown("krb"), QStringLiteral("0"));
    QCOMPARE(shown("klf"), QStringLiteral("durchschnittlich"));
    QVERIFY(child<QPushButton>("kladd")->isEnabled());
}

void ClassificationTest::autoDecimalsFollowTheMean_data()
{
    // "bound" is the left bound of the score 1 with SD 0: it shows the decimals in effect.
    QTest::addColumn<QString>("mean");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("bound");
    QTest::newRow("100.25") << "100.25"
                            << "2"
                            << "1.00";
    QTest::newRow("3 followed by a point") << "3."
                                           << "0"
                                           << "1";
    // The decimals are the number of characters after the first point, here “2.3”, so 3. The text
    // is no number, so the calculation fails and leaves the bound empty.
    QTest::newRow("1.2.3 shows 3, then fails") << "1.2.3"
                                               << "3"
                                               << "";
    // The field and the calculation part ways above five decimals: the field shows 5 and the bound
    // still has seven.
    QTest::newRow("seven decimals shows 5, rounds to 7") << "1.1234567"
                                                         << "5"
                                                         << "1.0000000";
    QTest::newRow("no point") << "100"
                              << "0"
                              << "1";
}

void ClassificationTest::autoDecimalsFollowTheMean()
{
    QFETCH(QString, mean);
    child<QLineEdit>("TWedit")->setText(QStringLiteral("1"));
    auto* meanField = child<QLineEdit>("Medit");
    meanField->setFocus();
    meanField->clear();
    // Typed key by key, so the decimals are worked out again while the mean is still incomplete.
    // What counts is the state after the last key.
    QTest::keyClicks(meanField, mean);
    QTEST(child<IntSpinField>("nkset")->text(), "field");
    BoxAnswerer box; // 1.2.3 is no number
    calculate();
    QTEST(shown("klb"), "bound");
}

void ClassificationTest::presets_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("mean");
    QTest::addColumn<QString>("sd");
    QTest::addColumn<bool>("editable");
    QTest::newRow("T-Skala") << 1 << "50"
                             << "10" << false;
    QTest::newRow("IQ-Skala") << 2 << "100"
                              << "15" << false;
    QTest::newRow("Z-Skala") << 3 << "100"
                             << "10" << false;
    QTest::newRow("Stanine") << 4 << "5"
                             << "2" << false;
    // Going back does not bring the earlier figures back: mean and SD are 0 and can be edited
    // again.
    QTest::newRow("back to benutzerdefiniert") << 0 << "0"
                                               << "0" << true;
}

void ClassificationTest::presets()
{
    QFETCH(int, index);
    QFETCH(bool, editable);
    // Three decimals are in effect before the switch, so decimals left over from this mean would
    // show up in the checks below.
    child<QLineEdit>("Medit")->setText(QStringLiteral("12.345"));
    child<QLineEdit>("SDedit")->setText(QStringLiteral("3"));
    // Setting a combo box to the index it already has signals no change. The row for index 0
    // therefore goes through the IQ scale first, so that the next line is a real switch.
    child<QComboBox>("skala")->setCurrentIndex(index == 0 ? 2 : 0);
    child<QComboBox>("skala")->setCurrentIndex(index);
    QTEST(shown("Medit"), "mean");
    QTEST(shown("SDedit"), "sd");
    QCOMPARE(child<QLineEdit>("Medit")->isEnabled(), editable);
    QCOMPARE(child<QLineEdit>("SDedit")->isEnabled(), editable);
    // The decimals follow the preset's mean, which has none (not the 12.345 typed before).
    QCOMPARE(child<IntSpinField>("nkset")->text(), QStringLiteral("0"));
    child<QLineEdit>("TWedit")->setText(QStringLiteral("1"));
    calculate();
    // The field could show 0 while the calculation still used the old decimals, so the bound
    // itself is checked for a point. It must not be empty either, which would mean a failed
    // calculation.
    QVERIFY2(!shown("klb").isEmpty() && !shown("klb").contains(u'.'), qPrintable(shown("klb")));
}

void ClassificationTest::presetWithAutoOffResetsDecimals()
{
    child<QCheckBox>("nksauto")->setChecked(false);
    QVERIFY(child<IntSpinField>("nkset")->isEnabled());
    child<IntSpinField>("nkset")->setValue(3);
    child<QLineEdit>("Medit")->setText(QStringLiteral("1.25")); // auto off: no effect
    QCOMPARE(child<IntSpinField>("nkset")->text(), QStringLiteral("3"));
    // Choosing a preset sets the decimals to 0 even with “auto” off. The field stays open for
    // typing, so the user can raise them again afterwards.
    child<QComboBox>("skala")->setCurrentIndex(1);
    QCOMPARE(child<IntSpinField>("nkset")->text(), QStringLiteral("0"));
    QVERIFY(child<IntSpinField>("nkset")->isEnabled());
    child<QCheckBox>("nksauto")->setChecked(true);
    QVERIFY(!child<IntSpinField>("nkset")->isEnabled());
}

void ClassificationTest::alphaSwitchKeepsShownResults()
{
    fill(QStringLiteral("65"), QStringLiteral("50"), QStringLiteral("10"), 90, 0, -1);
    calculate();
    child<QComboBox>("klasel")->setCurrentIndex(1);
    // Changing the level alone recalculates nothing: the shown bounds and the right to add them
    // stay with the calculation that produced them.
    QCOMPARE(shown("klb"), QStringLiteral("60"));
    QVERIFY(child<QPushButton>("kladd")->isEnabled());
    // The next calculation takes the new level: 1.96 gives 65 -/+ 6.2.
    calculate();
    QCOMPARE(shown("klb"), QStringLiteral("59"));
    QCOMPARE(shown("krb"), QStringLiteral("71"));
    child<QComboBox>("klasel")->setCurrentIndex(0);
    calculate();
    QCOMPARE(shown("klb"), QStringLiteral("60"));
}

void ClassificationTest::malformedInput_data()
{
    // "focus": the field that has the focus after the box, its text selected: the first one
    // that could not be read, in the order mean, standard deviation, score.
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("mean");
    QTest::addColumn<QString>("sd");
    QTest::addColumn<QString>("focus");
    QTest::newRow("empty score") << ""
                                 << "50"
                                 << "10"
                                 << "TWedit";
    // Put in with setText(), like a paste, so no key handling can turn the comma into a point. The
    // calculation itself does not accept it.
    QTest::newRow("pasted comma") << "12,5"
                                  << "50"
                                  << "10"
                                  << "TWedit";
    QTest::newRow("letters in the mean") << "50"
                                         << "abc"
                                         << "10"
                                         << "Medit";
    QTest::newRow("mean 1.2.3") << "50"
                                << "1.2.3"
                                << "10"
                                << "Medit";
    // Two fields are unreadable and the focus goes to the SD, although the score is the one the
    // user fills in most often: the order of checking decides.
    QTest::newRow("SD and score unreadable: SD first") << "x"
                                                       << "50"
                                                       << "1,5"
                                                       << "SDedit";
    QTest::newRow("all three unreadable: the mean first") << "x"
                                                          << "y"
                                                          << "z"
                                                          << "Medit";
    // This can be read as a number but is refused all the same, and the SD field is treated as the
    // one at fault. An SD of 0 is allowed, as startUpPress() shows.
    QTest::newRow("negative standard deviation") << "50"
                                                 << "50"
                                                 << "-10"
                                                 << "SDedit";
    // The largest double is about 1.8e308, so this text has the form of a number but no value that
    // could be used.
    QTest::newRow("beyond the double range") << "1e400"
                                             << "50"
                                             << "10"
                                             << "TWedit";
}

// A failure shows "Fehlerhafte Eingabe" and clears the outputs: the bounds and verdict of the
// previous calculation do not belong to the new inputs, and there is nothing to add until the
// next calculation succeeds.
void ClassificationTest::malformedInput()
{
    QFETCH(QString, score);
    QFETCH(QString, mean);
    QFETCH(QString, sd);
    // A good calculation comes first, so there are bounds, a verdict and an enabled button that
    // the failure has to take away. On a fresh window the checks below would hold without any
    // clearing.
    fill(QStringLiteral("75"), QStringLiteral("50"), QStringLiteral("10"), 90, 0, -1);
    calculate();
    QCOMPARE(shown("klf"), QStringLiteral("überdurchschnittlich"));
    QVERIFY(child<QPushButton>("kladd")->isEnabled());

    fill(score, mean, sd, 90, 0, -1);
    BoxAnswerer box;
    calculate();
    QCOMPARE(box.count, 1);
    QCOMPARE(box.text, QStringLiteral("Fehlerhafte Eingabe"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    // A single button: the box reports and leaves nothing to decide.
    QCOMPARE(box.buttons.size(), 1);
    QCOMPARE(shown("klb"), QString());
    QCOMPARE(shown("krb"), QString());
    QCOMPARE(shown("klf"), QString());
    QVERIFY(!child<QPushButton>("kladd")->isEnabled());

    // Mended, the calculation succeeds and can be added again.
    fill(QStringLiteral("75"), QStringLiteral("50"), QStringLiteral("10"), 90, 0, -1);
    calculate();
    // The same answerer is still counting, so a count of 1 means that the second calculation
    // brought up no further box.
    QCOMPARE(box.count, 1);
    QVERIFY(child<QPushButton>("kladd")->isEnabled());
}

// After the box the focus is in the field to mend, its text selected, whether the calculation
// was started by a click or by Enter on the button.
void ClassificationTest::focusAfterTheBoxIsInTheBadField()
{
    QFETCH(QString, score);
    QFETCH(QString, mean);
    QFETCH(QString, sd);
    QFETCH(QString, focus);
    // Both ways run in the same window. In the second round the focus starts in the bad field, so
    // the button has to be given the focus before Enter can press it.
    for (const bool byKeyboard : {false, true}) {
        fill(score, mean, sd, 90, 0, -1);
        BoxAnswerer box;
        if (byKeyboard) {
            child<QPushButton>("Klcalc")->setFocus();
            QTest::keyClick(child<QPushButton>("Klcalc"), Qt::Key_Return);
        } else {
            calculate();
        }
        QCOMPARE(box.text, QStringLiteral("Fehlerhafte Eingabe"));
        // The focus is set once the box has closed and the main window is active again, which
        // takes some events, so the check retries.
        QTRY_COMPARE(FocusedControl(), focus);
        auto* field = child<QLineEdit>(qPrintable(focus));
        // The selection must cover the whole text, so that the next key typed replaces it. For the
        // empty score both sides are empty.
        QCOMPARE(field->selectedText(), field->text());
        // The bad text itself must still be there: the failure clears the outputs and leaves the
        // inputs for the user to mend.
        QCOMPARE(field->text(), focus == "TWedit" ? score : focus == "Medit" ? mean : sd);
    }
}

void ClassificationTest::faultAfterTheLeftBoundClearsIt()
{
    // First a result on screen, then a calculation that fails after its left bound: seven
    // decimals from the mean, the left bound fits a 64-bit integer of ten-millionths, the right
    // bound does not. Neither the new left bound nor the old right bound and verdict stay.
    fill(QStringLiteral("75"), QStringLiteral("50"), QStringLiteral("10"), 90, 0, -1);
    calculate();
    QCOMPARE(shown("krb"), QStringLiteral("80"));
    // The spread is 1.96 times 10000000000 times the root of 0.25, which is 9.8e9. The bounds are
    // 9.102e11 and 9.298e11; in ten-millionths that is 9.102e18 and 9.298e18, on either side of
    // the 64-bit limit of about 9.223e18.
    fill(QStringLiteral("920000000000"), QStringLiteral("0.0000000"), QStringLiteral("10000000000"),
         75, 1, -1);
    BoxAnswerer box;
    calculate();
    QCOMPARE(box.text, QStringLiteral("Fehlerhafte Eingabe"));
    QCOMPARE(shown("klb"), QString());
    QCOMPARE(shown("krb"), QString());
    QCOMPARE(shown("klf"), QString());
    QVERIFY(!child<QPushButton>("kladd")->isEnabled());
    // No field is at fault: the focus stays on the button that started the calculation.
    QTRY_VERIFY(window->isActiveWindow());
    // Checked after the main window is active again, as the focus cannot be judged while the box
    // is still in front.
    QCOMPARE(FocusedControl(), QStringLiteral("Klcalc"));
}

MIRELO_WINDOW_TEST_MAIN(ClassificationTest)

#include "classification_test.moc"
