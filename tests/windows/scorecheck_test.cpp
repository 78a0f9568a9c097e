// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Checking one row of the classification table as a user does: select the row, open "Testwert
// prüfen …" by its shortcut or the context menu, type a cut-off, change the error probability
// and the direction, and copy the report.
#include "records/files/sessionjournal.h"
#include "records/recordcompose.h"
#include "records/recordmodel.h"
#include "records/report/wording.h"
#include "records/tablemode.h"
#include "tests/support/classificationrows.h"
#include "tests/support/testsupport.h"
#include "windows/scorecheckwindow.h"
#include "windows/tabelle.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTextLayout>

using namespace mirelo;

namespace
{

const QString kNbsp = QStringLiteral("\u00A0");

// A classification as the main window would add it, at the error probability `level` of the
// main window's list, with bounds as Classify gives them.
void AddClassification(TFTabelle& table, const QString& name, const char* score, const char* mean,
                       const char* sd, int reliability, int level)
{
    const ClassificationCheck check = TypedClassification(score, mean, sd, reliability, level);
    if (!table.AddRecord(MakeClassificationRecord(name, check), MakeClassificationSource(check)))
        qFatal("cannot add %s", qPrintable(name));
}

struct CheckFixture {
    CheckFixture()
    {
        table.SetMode(TableKind::Classification);
        AddClassification(table, QStringLiteral("Gesamt-IQ"), "62", "100", "15", 95, 1);
        AddClassification(table, QStringLiteral("Wortschatz"), "62", "50", "10", 90, 0);
        if (!ShowActive(table))
            qFatal("table window not active");
        grid = Control<QTableView>(&table, "STabelle");
        check = table.findChild<QAction*>(QStringLiteral("TestwertPruefen"));
    }

    void clickRow(int row, Qt::KeyboardModifiers modifier = Qt::NoModifier) const
    {
        const QRect cell = grid->visualRect(grid->model()->index(row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifier, cell.center());
    }

    // The window once it is open and active.
    ScoreCheckWindow* openWindow() const
    {
        ScoreCheckWindow* window = nullptr;
        auto found = [&window, this] {
            window = table.findChild<ScoreCheckWindow*>();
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
    QAction* check = nullptr;
};

// The breaks where a label `width` pixels wide wraps `text` that stand inside a number with its
// symbols ("rtt = ." | "95)", "99" | "%"), each as "before|after".
QStringList BreaksInsideNumbers(const QString& text, const QFont& font, int width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList bad;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        const int start = line.textStart();
        if (start == 0)
            continue;
        const QString before = text.left(start).trimmed();
        const QChar next = text.at(start);
        const bool inside = QStringLiteral("=<>(").contains(before.back()) ||
                            QStringLiteral("%=<>").contains(next) ||
                            (QStringLiteral(".-−").contains(before.back()) && next.isDigit()) ||
                            (before.endsWith(QLatin1String("PR")) && next.isDigit());
        if (inside)
            bad << before.right(8) + u'|' + text.mid(start, 8);
    }
    layout.endLayout();
    return bad;
}

} // namespace

class ScoreCheckWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void keyboardRouteCutoffLevelDirectionAndCopy();
    void copiedReportAgreesWithItsVerdicts_data();
    void copiedReportAgreesWithItsVerdicts();
    void onlyOneRow();
    void rowThatCannotBeChecked();
    void windowIsModalFixedAndClosesWithEnterOrEscape();
    void longestTextsFit();
    void accessKeys();
    void sentenceWrapsBetweenNumbers();
};

void ScoreCheckWindowTest::keyboardRouteCutoffLevelDirectionAndCopy()
{
    CheckFixture f;
    f.clickRow(1);
    QTest::keyClick(f.grid, Qt::Key_Up); // the IQ row, by keyboard
    // Nothing of the window exists before it is first asked for.
    QVERIFY(f.table.findChild<ScoreCheckWindow*>() == nullptr);
    QVERIFY(f.check->isEnabled());
    QTest::keyClick(f.grid, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    ScoreCheckWindow* window = f.openWindow();
    QVERIFY(window != nullptr);
    QCOMPARE(window->windowTitle(), QStringLiteral("Testwert prüfen"));

    QCOMPARE(f.text(window, "LName"), QStringLiteral("Gesamt-IQ"));
    QCOMPARE(f.text(window, "LWert"), QStringLiteral("62"));
    QCOMPARE(f.text(window, "LSkala"), QStringLiteral("M = 100, SD = 15"));
    QCOMPARE(f.text(window, "LRel"), QStringLiteral(".95"));
    QCOMPARE(f.text(window, "LDez"), QStringLiteral("0"));
    // The row's own level; the equivalence interval repeats the row's bounds.
    auto* level = Control<QComboBox>(window, "irrsel");
    QCOMPARE(level->currentText(), QStringLiteral("5%"));
    QCOMPARE(f.text(window, "LIntA"), QStringLiteral("55 bis 69"));
    QCOMPARE(f.records.Records().Record(1)[4] + " bis " + f.records.Records().Record(1)[5],
             f.text(window, "LIntA"));
    QCOMPARE(f.text(window, "LZentrumR"), QStringLiteral("63.90"));
    QVERIFY(level->itemData(2, Qt::ToolTipRole).toString().contains("2.5758293035489004"));
    QCOMPARE(f.text(window, "LUrteilR"), QString());

    // The cut-off, typed: 63.9 + 1.645 * 3.269 = 69.28 reads 69, below 70.
    // The window opens with the focus in the cut-off field.
    QCOMPARE(FocusedControl(), QStringLiteral("trennwert"));
    QTest::keyClicks(QApplication::focusWidget(), "70");
    QCOMPARE(f.text(window, "LGrenzeR"), QStringLiteral("69"));
    QCOMPARE(f.text(window, "LUrteilR"), QStringLiteral("liegt bedeutsam unter 70"));
    QCOMPARE(f.text(window, "LWahrR"), "96.9" + kNbsp + "%");
    QCOMPARE(f.text(window, "LUrteilA"), QStringLiteral("liegt bedeutsam unter 70"));

    // 1 %: 63.9 + 2.326 * 3.269 = 71.5, no longer below.
    QTest::keyClick(level, Qt::Key_Down);
    QCOMPARE(level->currentText(), QStringLiteral("1%"));
    QCOMPARE(f.text(window, "LGrenzeR"), QStringLiteral("72"));
    QCOMPARE(f.text(window, "LUrteilR"), QStringLiteral("nicht bedeutsam unter 70"));
    QCOMPARE(f.text(window, "LWahrR"), "96.9" + kNbsp + "%");

    // A comma arrives as a point; "über" tests the lower bound 63.9 - 7.6 = 56.3.
    auto* cutoff = Control<QLineEdit>(window, "trennwert");
    cutoff->setFocus();
    cutoff->selectAll();
    QTest::keyClicks(cutoff, "55,5");
    QCOMPARE(cutoff->text(), QStringLiteral("55.5"));
    QTest::keyClick(cutoff, Qt::Key_Tab);
    QCOMPARE(FocusedControl(), QStringLiteral("richtung"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(Control<QComboBox>(window, "richtung")->currentText(), QStringLiteral("über"));
    QCOMPARE(f.text(window, "LGrenzeR"), QStringLiteral("56"));
    QCOMPARE(f.text(window, "LUrteilR"), QStringLiteral("liegt bedeutsam über 55.5"));
    QCOMPARE(f.text(window, "LUrteilA"), QStringLiteral("nicht bedeutsam über 55.5"));

    // The sentence follows the regression hypothesis, or the one picked; Ctrl+C copies it with
    // the table.
    QVERIFY(f.text(window, "LSatz").startsWith("Unter der Regressionshypothese"));
    QVERIFY(f.text(window, "LSatz").contains("bedeutsam über 55.5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(FocusedControl(), QStringLiteral("satzsel"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    // The label keeps each number with its symbols on one line; the copy has the plain sentence.
    const QString sentence = QStringLiteral(
        "Unter der Äquivalenzhypothese liegt der wahre Wert von „Gesamt-IQ“ (Testwert 62; "
        "M = 100, SD = 15, rtt = .95) mit 99\u00A0% Sicherheit zwischen 53 und 71");
    QVERIFY(f.text(window, "LSatz").startsWith(KeptTogether(sentence)));
    QApplication::clipboard()->setText(QStringLiteral("marker"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    QVERIFY(copied->text().startsWith(sentence));
    QVERIFY(copied->text().contains(".\n\nHypothese\t"));
    QVERIFY(copied->text().contains("\nRegressionshypothese\t63.90\t"));
    QVERIFY(QString::fromUtf8(copied->data("text/html")).contains("<td>Äquivalenzhypothese</td>"));

    // "Kopieren" does the same.
    QApplication::clipboard()->setText(QStringLiteral("marker"));
    QTest::mouseClick(Control<QPushButton>(window, "BKopieren"), Qt::LeftButton);
    QVERIFY(QApplication::clipboard()->text().startsWith(sentence));
}

// The cases a reader once found contradicting: the row selected and the window opened by
// keyboard, the cut-off typed, the report copied. Each hypothesis's row of the copied table
// shows what the window shows, and its bound set against the cut-off and its probability set
// against the confidence give its verdict.
void ScoreCheckWindowTest::copiedReportAgreesWithItsVerdicts_data()
{
    QTest::addColumn<QStringList>("row"); // score, mean, SD, reliability
    QTest::addColumn<int>("level");       // the main window's list: 0 "10%", 1 "5%"
    QTest::addColumn<QString>("cutoff");
    QTest::addColumn<bool>("below");
    QTest::addColumn<QStringList>("equivalence"); // bound, verdict, probability
    QTest::addColumn<QStringList>("regression");

    QTest::newRow("T 36 under 40 at 10 %")
        << QStringList{"36", "50", "10", "91"} << 0 << "40" << true
        << QStringList{"39.8", "liegt bedeutsam unter 40", "90.9" + kNbsp + "%"}
        << QStringList{"41", "nicht bedeutsam unter 40", "83.1" + kNbsp + "%"};
    QTest::newRow("IQ 64.93 under 70.43 at 5 %")
        << QStringList{"64.93", "100", "15", "95"} << 1 << "70,43" << true
        << QStringList{"70.45", "nicht bedeutsam unter 70.43", "94.9" + kNbsp + "%"}
        << QStringList{"72", "nicht bedeutsam unter 70.43", "87.4" + kNbsp + "%"};
    QTest::newRow("IQ 135.07 over 129.57 at 5 %")
        << QStringList{"135.07", "100", "15", "95"} << 1 << "129.57" << false
        << QStringList{"129.55", "nicht bedeutsam über 129.57", "94.9" + kNbsp + "%"}
        << QStringList{"128", "nicht bedeutsam über 129.57", "87.4" + kNbsp + "%"};
}

void ScoreCheckWindowTest::copiedReportAgreesWithItsVerdicts()
{
    QFETCH(QStringList, row);
    QFETCH(int, level);
    QFETCH(QString, cutoff);
    QFETCH(bool, below);
    QFETCH(QStringList, equivalence);
    QFETCH(QStringList, regression);

    RecordModel records;
    TFTabelle table{records};
    table.SetMode(TableKind::Classification);
    const QByteArray score = row[0].toUtf8();
    const QByteArray mean = row[1].toUtf8();
    const QByteArray sd = row[2].toUtf8();
    AddClassification(table, QStringLiteral("Klient"), score.constData(), mean.constData(),
                      sd.constData(), row[3].toInt(), level);
    AddClassification(table, QStringLiteral("Andere"), "50", "50", "10", 90, 1);
    QVERIFY(ShowActive(table));
    auto* grid = Control<QTableView>(&table, "STabelle");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      grid->visualRect(grid->model()->index(1, 1)).center());
    QTest::keyClick(grid, Qt::Key_Up);
    QTest::keyClick(grid, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    ScoreCheckWindow* window = nullptr;
    QVERIFY(QTest::qWaitFor([&] {
        window = table.findChild<ScoreCheckWindow*>();
        return window != nullptr && QApplication::activeWindow() == window;
    }));
    QCOMPARE(Control<QLabel>(window, "LName")->text(), QStringLiteral("Klient"));

    QCOMPARE(FocusedControl(), QStringLiteral("trennwert"));
    QTest::keyClicks(QApplication::focusWidget(), cutoff);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(FocusedControl(), QStringLiteral("richtung"));
    if (!below)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    // Ctrl+C copies the report from the cut-off field too, while no text is selected there.
    auto* cutoffField = Control<QLineEdit>(window, "trennwert");
    cutoffField->setFocus();
    cutoffField->deselect();
    QApplication::clipboard()->setText(QStringLiteral("marker"));
    QTest::keyClick(cutoffField, Qt::Key_C, Qt::ControlModifier);

    const QStringList lines = QApplication::clipboard()->text().split(u'\n');
    const qsizetype header = lines.indexOf(QRegularExpression(QStringLiteral("^Hypothese\t.*")));
    QVERIFY2(header > 0 && lines.size() >= header + 3, qPrintable(lines.join(u'|')));
    const double typed = QString(cutoff).replace(u',', u'.').toDouble();
    const int confidence = level == 0 ? 90 : 95;
    const struct {
        const char* suffix;
        QStringList expected;
    } columns[] = {{"A", equivalence}, {"R", regression}};
    for (int i = 0; i < 2; ++i) {
        const QStringList cells = lines[header + 1 + i].split(u'\t');
        QCOMPARE(cells.size(), 8);
        QCOMPARE(cells.mid(5), columns[i].expected);
        // What the window shows is what was copied.
        const QByteArray suffix(columns[i].suffix);
        QCOMPARE(Control<QLabel>(window, "LGrenze" + suffix)->text(), cells[5]);
        QCOMPARE(Control<QLabel>(window, "LUrteil" + suffix)->text(), cells[6]);
        QCOMPARE(Control<QLabel>(window, "LWahr" + suffix)->text(), cells[7]);
        // A reader sets the printed numbers against the cut-off and the confidence.
        const bool significant = cells[6].startsWith(QLatin1String("liegt bedeutsam"));
        const double bound = cells[5].toDouble();
        QCOMPARE(below ? bound < typed : bound > typed, significant);
        const double probability = cells[7].section(kNbsp, 0, 0).toDouble();
        QCOMPARE(probability > confidence, significant);
        QVERIFY(probability != confidence);
    }
    // With text selected the field copies that text, as fields do.
    cutoffField->selectAll();
    QTest::keyClick(cutoffField, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), cutoffField->text());
}

void ScoreCheckWindowTest::onlyOneRow()
{
    CheckFixture f;
    f.clickRow(0);
    f.clickRow(1, Qt::ControlModifier);
    QVERIFY(!f.check->isEnabled());
    QTest::keyClick(f.grid, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::qWait(50);
    QVERIFY(f.table.findChild<ScoreCheckWindow*>() == nullptr);
    f.clickRow(1, Qt::ControlModifier); // one left
    QVERIFY(f.check->isEnabled());
    f.check->trigger();
    ScoreCheckWindow* window = f.openWindow();
    QVERIFY(window != nullptr);
    QCOMPARE(f.text(window, "LName"), QStringLiteral("Gesamt-IQ"));
}

void ScoreCheckWindowTest::rowThatCannotBeChecked()
{
    CheckFixture f;
    // Restored from a journal of version 1: the cells only.
    const JournalReading reading = ReadJournal(
        R"j({"format":"mirelo-journal","version":1,"tables":[{"deletedSinceExport":0,"mode":1,)j"
        R"j("records":[{"cells":["Wortschatz","62","50","10","58","66","P-M-K","x"],)j"
        R"j("exported":false}]}]})j");
    QVERIFY(reading.tables);
    f.table.RestoreRecords((*reading.tables)[KindNumber(TableKind::Classification)]);
    f.clickRow(0);
    QTest::keyClick(f.grid, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    ScoreCheckWindow* window = f.openWindow();
    QVERIFY(window != nullptr);
    QCOMPARE(f.text(window, "LRel"), QStringLiteral("nicht gespeichert"));
    auto* problem = Control<QLabel>(window, "LProblem");
    QVERIFY(problem->isVisible());
    QVERIFY2(problem->text().startsWith("Für „Wortschatz“ ist keine Reliabilität gespeichert"),
             qPrintable(problem->text()));
    for (const char* part : {"LZentrumR", "LIntA", "LUrteilR", "LSatz", "LHinweis"})
        QVERIFY2(!Control<QLabel>(window, part)->isVisible(), part);
    QVERIFY(!Control<QLineEdit>(window, "trennwert")->isVisible());
    QVERIFY(!Control<QPushButton>(window, "BKopieren")->isEnabled());
    QApplication::clipboard()->setText(QStringLiteral("marker"));
    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("marker"));
}

void ScoreCheckWindowTest::windowIsModalFixedAndClosesWithEnterOrEscape()
{
    CheckFixture f;
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        f.clickRow(0);
        f.check->trigger();
        ScoreCheckWindow* window = f.openWindow();
        QVERIFY(window != nullptr);
        QCOMPARE(window->parentWidget(), &f.table);
        QCOMPARE(window->windowModality(), Qt::WindowModal);
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QVERIFY(QApplication::activeModalWidget() == window);

        QPointer<ScoreCheckWindow> closing(window);
        const Qt::KeyboardModifiers modifier =
            key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        if (key == Qt::Key_Escape) {
            QTest::keyClick(Control<QLineEdit>(window, "trennwert"), key);
        } else {
            // Enter presses the focused button: "Kopieren" copies and stays, "Schließen" closes.
            auto* copy = Control<QPushButton>(window, "BKopieren");
            copy->setFocus();
            QApplication::clipboard()->setText(QStringLiteral("marker"));
            QTest::keyClick(copy, key, modifier);
            QVERIFY(KeptTogether(QApplication::clipboard()->text())
                        .startsWith(f.text(window, "LSatz")));
            QVERIFY(window->isVisible());
            auto* close = Control<QPushButton>(window, "BClose");
            close->setFocus();
            QTest::keyClick(close, key, modifier);
        }
        QTRY_VERIFY(closing.isNull());
        QVERIFY(f.table.isVisible());
    }
}

// The longest name, three decimals and the longest cut-off make the longest texts: every label
// shows its text whole, and the wrapped ones fit their boxes.
void ScoreCheckWindowTest::longestTextsFit()
{
    const QString name = QStringLiteral("Verarbeitungsgeschwindigkeit Zahlen-Symbol-Te");
    QCOMPARE(name.size(), kMaxTabCellLength);
    const ComparedRow row{1,          name,
                          "-123.456", "100.125",
                          "15.25",    ClassificationSource{-123.456, 100.125, 15.25, 85, 5, 3}};
    for (const bool checkable : {true, false}) {
        ComparedRow shown = row;
        if (!checkable)
            shown.source.reset();
        ScoreCheckWindow window(shown);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (checkable) {
            auto* cutoff = Control<QLineEdit>(&window, "trennwert");
            QTest::keyClicks(cutoff, "-123456.789");
            QVERIFY(Control<QLabel>(&window, "LUrteilR")->text().startsWith("nicht bedeutsam"));
        }
        for (QLabel* label : window.findChildren<QLabel*>()) {
            if (!label->isVisible() || label->objectName() == QLatin1String("LName"))
                continue;
            const QString what = label->objectName() + ": " + label->text();
            if (label->wordWrap())
                QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
                         qPrintable(what));
            else
                QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(what));
            QVERIFY2(label->geometry().bottom() < window.height(), qPrintable(what));
        }
    }
}

// Each label and button of the window has an access key of its own, which reaches it.
void ScoreCheckWindowTest::accessKeys()
{
    CheckFixture f;
    f.clickRow(0);
    f.check->trigger();
    ScoreCheckWindow* window = f.openWindow();
    QVERIFY(window != nullptr);
    QCOMPARE(AccessKeyProblems(window), QStringList());
}

// The sentence wraps only between words at every width of its label: a number stays with its
// symbols. The sentence as copied would break inside one.
void ScoreCheckWindowTest::sentenceWrapsBetweenNumbers()
{
    CheckFixture f;
    f.clickRow(0);
    f.check->trigger();
    ScoreCheckWindow* window = f.openWindow();
    QVERIFY(window != nullptr);
    QTest::keyClicks(Control<QLineEdit>(window, "trennwert"), "70");
    // The probability's caption says of what.
    QCOMPARE(f.text(window, "LWahrText"), QStringLiteral("Wahrer Wert unter 70:"));
    auto* label = Control<QLabel>(window, "LSatz");
    const QString shown = label->text();
    QVERIFY(shown.contains(u'%'));
    QStringList plainBreaks;
    for (int width = 60; width <= 700; width += 7) {
        {
            const QStringList b = BreaksInsideNumbers(shown, label->font(), width);
            QVERIFY2(b.isEmpty(), qPrintable(QString::number(width) + u' ' + b.join(u'/')));
        }
        plainBreaks << BreaksInsideNumbers(
            QString(shown).remove(QChar(0x2060)).replace(kNbsp, QStringLiteral(" ")), label->font(),
            width);
    }
    QVERIFY(!plainBreaks.isEmpty());
}

QTEST_MAIN(ScoreCheckWindowTest)
#include "scorecheck_test.moc"
