// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// "Bearbeiten" > "Ergebnis kopieren" and the interval picture of the classification, driven
// through the main window: what the clipboard gets, when the action can be used, and when the
// picture shows what.
#include "app/intervalpicture.h"
#include "app/intspinfield.h"
#include "app/mainprog.h"
#include "tests/support/testwindows.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

using mirelo::IntSpinField;

namespace
{

// The expected numbers can be checked by hand. The standard error is 10 * sqrt(1 - .90) = 3.16,
// times 1.645 for 90 % gives 5.2, so 59.8 to 70.2 is shown as 60 to 70. The percentile ranks
// belong to z = 1 (84) and z = 2 (98). The space before the percent sign is a no-break space
// (U+00A0); an ordinary space there would fail the comparison.
const QString kClassification65 = QStringLiteral(
    "Bei einem Testwert von 65 (M = 50, SD = 10, rtt = .90) liegt der wahre Wert mit 90\u00A0% "
    "Sicherheit zwischen 60 und 70 (PR 84 bis 98): durchschnittlich - überdurchschnittlich.");
// Fisher's z of .90 is 1.472; with 1.96 / sqrt(100 - 3) = 0.199 on both sides it turns back into
// .855 and .932, shown as .85 and .93. The width 0.077 appears as 0.08, which is below the limit
// of 0.10.
const QString kInvariance90 = QStringLiteral(
    "Bei einem Reliabilitätskoeffizienten von rtt = .90 (N = 100) liegt der Koeffizient in der "
    "Population mit 95\u00A0% Sicherheit zwischen .85 und .93; die Intervallbreite von 0.08 ist "
    "kleiner als 0.10: praktisch invariant (p < .05).");
// Serves for both the tool tip and the accessible description. The average range 40 to 60 is M =
// 50 plus and minus one SD of 10.
const QString kPicture65 =
    QStringLiteral("Konfidenzintervall 60 bis 70 (PR 84 bis 98), Durchschnittsbereich 40 bis 60");

} // namespace

// Each test, and each data row, gets its own set of windows and a known clipboard text. The
// helpers type into the real fields and click the real buttons, so a test sees what a user would:
// clipboard, action state and picture.
class ReportCopyTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menuBetweenDateiAndHilfe();
    void pictureSitsInTheFreeArea();
    void nothingShownAtStart();
    void copiesTheShownResult_data();
    void copiesTheShownResult();
    void lastShownWhileStillShown();
    void addClearsPictureAndAction();
    void failedClassificationClearsPicture();

private:
    // Looks the control up by object name below the current main window, so it works only after
    // init() has set that window.
    template <class T> T* child(const char* name) { return Control<T>(window, name); }
    void classify(const QString& score, const QString& mean, const QString& sd, int reliability,
                  int alphaIndex);
    void checkInvariance(int reliability, int sampleSize, int alphaIndex);
    QAction* copyAction() { return child<QAction>("ErgebnisKopieren"); }
    mirelo::IntervalPicture* picture() { return child<mirelo::IntervalPicture>("klpicture"); }
    // Ctrl+Shift+C in the main window; the clipboard's text afterwards.
    QString pressCopy();

    std::unique_ptr<TestWindows> windows;
    // Borrowed from the window set above and replaced by init() for each test; not to be used once
    // cleanup() has run.
    QWidget* window = nullptr;
};

void ReportCopyTest::init()
{
    windows = std::make_unique<TestWindows>();
    QVERIFY(windows->Open());
    window = &windows->MainProg();
    // The clipboard outlives the windows. A known text in it keeps a result copied by an earlier
    // test from passing as this one's, and shows when a key press copied nothing.
    QApplication::clipboard()->setText(QStringLiteral("marker"));
}

void ReportCopyTest::cleanup()
{
    windows.reset();
}

// Score, mean and SD are passed as text so that a test can also enter something invalid.
// Reliability is the whole number in the field: 90 stands for .90.
void ReportCopyTest::classify(const QString& score, const QString& mean, const QString& sd,
                              int reliability, int alphaIndex)
{
    child<QLineEdit>("TWedit")->setText(score);
    child<QLineEdit>("Medit")->setText(mean);
    child<QLineEdit>("SDedit")->setText(sd);
    child<IntSpinField>("reledit")->setValue(reliability);
    child<QComboBox>("klasel")->setCurrentIndex(alphaIndex);
    QTest::mouseClick(child<QPushButton>("Klcalc"), Qt::LeftButton);
}

void ReportCopyTest::checkInvariance(int reliability, int sampleSize, int alphaIndex)
{
    // The reliability field is the one classify() fills too, so the later of the two calls decides
    // its value for both calculations.
    child<IntSpinField>("reledit")->setValue(reliability);
    child<IntSpinField>("Spnedit")->setValue(sampleSize);
    child<QComboBox>("aselect")->setCurrentIndex(alphaIndex);
    QTest::mouseClick(child<QPushButton>("BCalc"), Qt::LeftButton);
}

QString ReportCopyTest::pressCopy()
{
    // The shortcut is pressed rather than the action triggered, because a disabled action ignores
    // its shortcut; the clipboard then keeps what it had.
    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    return QApplication::clipboard()->text();
}

void ReportCopyTest::menuBetweenDateiAndHilfe()
{
    QStringList titles;
    for (QAction* action : window->findChild<QMenuBar*>()->actions()) {
        titles << action->text();
    }
    QCOMPARE(titles, QStringList({"&Datei", "&Bearbeiten", "&Testkatalog", "&Hilfe"}));
    QMenu* menu = child<QMenu>("Bearbeiten");
    // Compares pointers: the menu holds exactly this one action, and it is the same object the
    // other tests find by name.
    QCOMPARE(menu->actions(), QList<QAction*>{copyAction()});
    QCOMPARE(copyAction()->text(), QStringLiteral("Ergebnis &kopieren"));
    QCOMPARE(copyAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+C")));
}

void ReportCopyTest::pictureSitsInTheFreeArea()
{
    QWidget* group = child<QGroupBox>("GroupBox5");
    mirelo::IntervalPicture* p = picture();
    QCOMPARE(p->parentWidget(), group);
    // The picture is visible before anything was classified; being empty concerns its content and
    // not its visibility.
    QVERIFY(p->isVisible());
    QCOMPARE(p->size(), QSize(200, 80));
    // Inside the group's frame, below its title.
    QVERIFY2(group->contentsRect().contains(p->geometry()),
             qPrintable(QStringLiteral("contents %1,%2 %3x%4")
                            .arg(group->contentsRect().x())
                            .arg(group->contentsRect().y())
                            .arg(group->contentsRect().width())
                            .arg(group->contentsRect().height())));
    // Hidden siblings are checked as well, since their geometry counts whether they are shown or
    // not. Direct children are enough: their geometries share the group's coordinates with the
    // picture's.
    for (QWidget* sibling : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (sibling != p) {
            QVERIFY2(!sibling->geometry().intersects(p->geometry()),
                     qPrintable(sibling->objectName()));
        }
    }
    // Right of the bound fields, above the verdict.
    QVERIFY(p->geometry().left() > child<QLineEdit>("klb")->geometry().right());
    QVERIFY(p->geometry().bottom() < child<QLineEdit>("klf")->geometry().top());
    QCOMPARE(p->focusPolicy(), Qt::NoFocus);
}

void ReportCopyTest::nothingShownAtStart()
{
    QVERIFY(!copyAction()->isEnabled());
    QVERIFY(picture()->isEmpty());
    QVERIFY(picture()->toolTip().isEmpty());
    QCOMPARE(pressCopy(), QStringLiteral("marker"));
}

void ReportCopyTest::copiesTheShownResult_data()
{
    QTest::addColumn<bool>("classification");
    QTest::addColumn<int>("reliability");
    QTest::addColumn<int>("alphaIndex");
    QTest::addColumn<QString>("sentence");

    QTest::newRow("classification T 65") << true << 90 << 0 << kClassification65;
    // The half width grows to 1.96 * 3.16 = 6.2, so 58.8 to 71.2 is shown as 59 to 71. Rank 82
    // fits the rounded bound 59 (z = 0.9); the unrounded 58.8 would give 81.
    QTest::newRow("classification at 5 %")
        << true << 90 << 1
        << QStringLiteral("Bei einem Testwert von 65 (M = 50, SD = 10, rtt = .90) liegt der "
                          "wahre Wert mit 95\u00A0% Sicherheit zwischen 59 und 71 (PR 82 bis 98): "
                          "durchschnittlich - überdurchschnittlich.");
    // The index means something different in each list: 1 is 95 % in both, but 0 is 90 % for the
    // classification and 99 % for the invariance check.
    QTest::newRow("invariance R 90, N 100") << false << 90 << 1 << kInvariance90;
    // The limit case: .837 to .940 is 0.103 wide and shown as 0.10, and the verdict has to agree
    // with the "not smaller" in the sentence.
    QTest::newRow("invariance at 1 %: a width of 0.10 is not below it")
        << false << 90 << 0
        << QStringLiteral("Bei einem Reliabilitätskoeffizienten von rtt = .90 (N = 100) liegt der "
                          "Koeffizient in der Population mit 99\u00A0% Sicherheit zwischen .84 und "
                          ".94; die Intervallbreite von 0.10 ist nicht kleiner als 0.10: nicht "
                          "praktisch invariant (p < .01).");
}

void ReportCopyTest::copiesTheShownResult()
{
    QFETCH(bool, classification);
    QFETCH(int, reliability);
    QFETCH(int, alphaIndex);
    QFETCH(QString, sentence);

    if (classification) {
        classify(QStringLiteral("65"), QStringLiteral("50"), QStringLiteral("10"), reliability,
                 alphaIndex);
    } else {
        checkInvariance(reliability, 100, alphaIndex);
    }
    QVERIFY(copyAction()->isEnabled());
    QCOMPARE(pressCopy(), sentence);
    // Plain text must be the only format, so that no other program picks a formatted variant when
    // pasting.
    QCOMPARE(QApplication::clipboard()->mimeData()->formats(), QStringList{"text/plain"});
    // Only a classification draws an interval; after an invariance check alone the picture stays
    // empty.
    QCOMPARE(picture()->isEmpty(), !classification);
}

void ReportCopyTest::lastShownWhileStillShown()
{
    classify(QStringLiteral("65"), QStringLiteral("50"), QStringLiteral("10"), 90, 0);
    checkInvariance(90, 100, 1);
    // Both results are shown now, and the later one wins.
    QCOMPARE(pressCopy(), kInvariance90);
    // The invariance result goes into its table; the classification is still shown.
    QTest::mouseClick(child<QPushButton>("BAddToTable"), Qt::LeftButton);
    QVERIFY(copyAction()->isEnabled());
    QCOMPARE(pressCopy(), kClassification65);
    // A new classification is the last shown again after a new invariance check.
    checkInvariance(90, 100, 1);
    // Classifying again with the same values must still move the classification back to the front,
    // although its sentence is unchanged.
    classify(QStringLiteral("65"), QStringLiteral("50"), QStringLiteral("10"), 90, 0);
    QCOMPARE(pressCopy(), kClassification65);
}

void ReportCopyTest::addClearsPictureAndAction()
{
    classify(QStringLiteral("65"), QStringLiteral("50"), QStringLiteral("10"), 90, 0);
    QVERIFY(!picture()->isEmpty());
    QCOMPARE(picture()->toolTip(), kPicture65);
    QCOMPARE(picture()->accessibleDescription(), kPicture65);
    QTest::mouseClick(child<QPushButton>("kladd"), Qt::LeftButton);
    QVERIFY(child<QLineEdit>("klb")->text().isEmpty());
    QVERIFY(picture()->isEmpty());
    QVERIFY(picture()->toolTip().isEmpty());
    QVERIFY(!copyAction()->isEnabled());
    // Nothing was copied earlier in this test, so the marker from init() proves that the key press
    // had no effect.
    QCOMPARE(pressCopy(), QStringLiteral("marker"));
}

void ReportCopyTest::failedClassificationClearsPicture()
{
    classify(QStringLiteral("65"), QStringLiteral("50"), QStringLiteral("10"), 90, 0);
    QVERIFY(!picture()->isEmpty());
    // Has to exist before the click below, because the wrong input brings up a message box during
    // it.
    BoxAnswerer box;
    // Only the SD differs from the valid call above, so "1,0" alone causes the failure. The
    // earlier valid result must not survive it.
    classify(QStringLiteral("65"), QStringLiteral("50"), QStringLiteral("1,0"), 90, 0);
    QTRY_COMPARE(box.count, 1);
    QCOMPARE(box.text, QStringLiteral("Fehlerhafte Eingabe"));
    // What is shown is no longer one calculation's result: nothing to draw or copy.
    QVERIFY(picture()->isEmpty());
    QVERIFY(!copyAction()->isEnabled());
}

// Creates the application object before the test object, as the widgets and the clipboard need it.
QTEST_MAIN(ReportCopyTest)
#include "reportcopy_test.moc"
