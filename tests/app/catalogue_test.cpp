// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The test catalogue from the main window, as a user works with it: figures taken into the
// catalogue, the program started again, a test picked by a few letters into the fields, and a
// classification identical to one typed by hand; the presets, the search keys, a damaged
// catalogue, the edit window and the import with its questions.
#include "app/intspinfield.h"
#include "records/catalogue/cataloguecsv.h"
#include "tests/support/testwindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

#include <deque>
#include <functional>

using mirelo::CatalogueEntry;
using mirelo::IntSpinField;
using mirelo::TMainProg;

Q_DECLARE_METATYPE(mirelo::CatalogueEntry)

namespace
{

// The fields go in as given, unchecked. Reliability is in hundredths: 87 stands for 0.87, which is
// how the edit window shows it. A sample size left out means that the entry knows none, which is
// not the same as a size of 0. The short name stays unset; searchAndArrowKeys, which needs one,
// sets it afterwards.
CatalogueEntry Entry(QString test, QString subtest, QString mean, QString sd, int reliability,
                     std::optional<int> sample = std::nullopt)
{
    CatalogueEntry entry;
    entry.test = std::move(test);
    entry.subtest = std::move(subtest);
    entry.mean = std::move(mean);
    entry.sd = std::move(sd);
    entry.reliability = reliability;
    entry.sampleSize = sample;
    return entry;
}

// Answers the modal windows that show while it lives, one step each, in the order the steps
// were given: a window with no step left is closed and counted as unexpected.
class ModalScript : public QObject
{
public:
    using Step = std::function<void(QWidget*)>;

    // A modal window runs its own event loop and holds up the statement that opened it, so the
    // test cannot reach the window from its own next line. The timer ticks inside that loop and
    // lets answer() find the window about 10 ms later. The script must therefore exist before the
    // action that opens a window.
    ModalScript()
    {
        poll_.setInterval(10);
        connect(&poll_, &QTimer::timeout, this, &ModalScript::answer);
        poll_.start();
    }
    // Returns the script itself so that steps can be chained; sameSubtestAsksBeforeReplacing
    // chains a dialog and the question that follows it.
    ModalScript& Then(Step step)
    {
        steps_.push_back(std::move(step));
        return *this;
    }
    // A message box: its texts noted in boxTexts, the button with `text` clicked.
    ModalScript& ThenClick(const QString& text)
    {
        // `text` is captured by value because the step runs after this call has returned. `this`
        // is captured as a pointer, so the script has to outlive the windows it answers.
        return Then([this, text](QWidget* window) {
            auto* box = qobject_cast<QMessageBox*>(window);
            // A window that is no message box uses up this step as well: it is noted and closed,
            // and the next step waits for the next window.
            if (box == nullptr) {
                unexpected << window->metaObject()->className();
                window->close();
                return;
            }
            boxTexts << box->text() + u'|' + box->informativeText();
            for (QAbstractButton* button : box->buttons()) {
                // The whole caption is compared, so a caption containing an ampersand for its
                // access key would have to be given with it.
                if (button->text() == text) {
                    button->click();
                    return;
                }
            }
            // With no such button the box is still closed, otherwise the statement that opened it
            // would go on waiting and the test would hang instead of failing.
            unexpected << QStringLiteral("no button ") + text;
            box->close();
        });
    }
    // Turns true when the last step is taken from the queue, before that step has run, and says
    // nothing about surplus windows. That is why the tests compare `unexpected` with an empty list
    // as well.
    bool Done() const { return steps_.empty(); }

    QStringList unexpected; // the windows no step was left for, and missing buttons
    QStringList boxTexts;   // "text|informative text" of each message box, in order

private:
    // Runs on each tick and gives at most one step to the topmost modal window. A tick without a
    // modal window does nothing, so steps wait until their window appears.
    void answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal->property("scriptAnswered").toBool()) {
            return;
        }
        // The mark is set before the step runs: a window still open at the next tick must not use
        // up the step meant for its successor. It stays on the widget object, so the same object
        // shown a second time gets no further step.
        modal->setProperty("scriptAnswered", true);
        if (steps_.empty()) {
            unexpected << modal->metaObject()->className();
            modal->close();
            return;
        }
        // The step is moved out and removed from the queue before it is called, so the queue
        // already stands at the next step whatever the call does.
        Step step = std::move(steps_.front());
        steps_.pop_front();
        step(modal);
    }

    std::deque<Step> steps_;
    QTimer poll_;
};

} // namespace

class CatalogueTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after each test function, and again for each row
    // of a data-driven one. A function ending in _data supplies the rows for the test of the same
    // name.
    void init();
    void cleanup();

    void readOnFirstUseOnly();
    void addedEntryPickedAfterRestartClassifiesAsTyped();
    void pickSetsTheScale_data();
    void pickSetsTheScale();
    void searchAndArrowKeys_data();
    void searchAndArrowKeys();
    void sampleSizeOnlyWhenGiven_data();
    void sampleSizeOnlyWhenGiven();
    void badFiguresAreNotAsked();
    void sameSubtestAsksBeforeReplacing_data();
    void sameSubtestAsksBeforeReplacing();
    void damagedCatalogueIsSetAsideAndWorkGoesOn();
    void editWindowChecksEveryCell_data();
    void editWindowChecksEveryCell();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void importReportsBadLinesAndAsksOnce_data();
    void importReportsBadLinesAndAsksOnce();
    void exportThenImportInTheWindows();
    void accessKeys();

private:
    // Looks in whatever `window` points to at the moment of the call, so a pointer fetched before
    // a restart must not be used after it.
    template <class T> T* child(const char* name) { return Control<T>(window, name); }
    void open();
    QAction* action(const char* name) { return child<QAction>(name); }
    // Replaces the whole catalogue, so put({}) empties it. QVERIFY leaves this helper and not the
    // test: after a failure here the failure is recorded but the caller runs on.
    void put(const std::vector<CatalogueEntry>& entries)
    {
        QVERIFY(windows->Catalogue().Store().Replace(entries).ok);
    }
    // Picks by typing `typed` into the picker, then `keys`, then Enter.
    void pick(const QString& typed, const QList<Qt::Key>& keys = {});
    // What a classification leaves on screen: the left and right bound and the verdict as shown
    // text, and the number of decimals. Comparing texts also catches a difference in rounding or
    // notation.
    struct Result {
        QString left, right, verdict;
        int decimals;
    };
    Result classify(const QString& score);
    // Returns a copy taken at the time of the call; after a change the tests call it again instead
    // of keeping the old list.
    std::vector<CatalogueEntry> stored() { return windows->Catalogue().Store().Entries(); }
    // Gives an empty string when the file cannot be opened. The callers compare with text that is
    // not empty, so a missing file fails the test there.
    QString readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    std::unique_ptr<TestWindows> windows;
    // Borrowed from `windows`. Create() makes a new main window, so this pointer has to be set
    // again before the next use of child(), action() or pick().
    TMainProg* window = nullptr;
};

// A new set of windows for each row. sampleSizeOnlyWhenGiven relies on it: it expects exactly one
// entry after either of its rows.
void CatalogueTest::init()
{
    windows = std::make_unique<TestWindows>();
    open();
}

void CatalogueTest::cleanup()
{
    windows.reset();
}

// `window` is set after Open() has succeeded. Called from init(), a failure here keeps Qt Test
// from running the test function, so no test works with a null window.
void CatalogueTest::open()
{
    QVERIFY(windows->Open());
    window = &windows->MainProg();
}

void CatalogueTest::pick(const QString& typed, const QList<Qt::Key>& keys)
{
    ModalScript script;
    // The captures by reference hold because the step runs inside the Ctrl+T key click below,
    // while this function's arguments and script still exist.
    script.Then([&](QWidget* picker) {
        auto* search = Control<QLineEdit>(picker, "Suche");
        QTest::keyClicks(search, typed);
        for (Qt::Key key : keys)
            QTest::keyClick(search, key);
        // All keys go to the search field, the arrows too: the picker has to pass them on to its
        // list while the user keeps typing. Enter in the same field takes the selected entry.
        QTest::keyClick(search, Qt::Key_Return);
    });
    QTest::keyClick(window, Qt::Key_T, Qt::ControlModifier);
    // The key click has returned, so the picker is closed by now. A step still waiting means that
    // Ctrl+T opened no window.
    QVERIFY(script.Done());
    QCOMPARE(script.unexpected, QStringList());
}

CatalogueTest::Result CatalogueTest::classify(const QString& score)
{
    auto* field = child<QLineEdit>("TWedit");
    field->setFocus();
    // With the old text selected the typed score replaces it. Without this the digits would join
    // what an earlier call left in the field.
    field->selectAll();
    QTest::keyClicks(field, score);
    QTest::mouseClick(child<QPushButton>("Klcalc"), Qt::LeftButton);
    return {child<QLineEdit>("klb")->text(), child<QLineEdit>("krb")->text(),
            child<QLineEdit>("klf")->text(), child<IntSpinField>("nkset")->value()};
}

// A catalogue that is unreadable makes any early read visible: it would be set aside, and its file
// would no longer be in its place. The file is closed before Create() so that its content is on
// disk by then.
void CatalogueTest::readOnFirstUseOnly()
{
    QFile damaged(windows->CatalogueFolder() + "/testkatalog.json");
    QVERIFY(QDir().mkpath(windows->CatalogueFolder()));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("{");
    damaged.close();
    windows->Create(); // a start with a damaged catalogue: no question yet
    // Asks whether the catalogue part has been built at all, without building it through the
    // access that the other tests use.
    QVERIFY(!windows->All().Catalogue.built());
    QVERIFY(damaged.exists());
}

// The way the user goes: the figures of a subtest typed once into the main window and
// taken into the catalogue; another day (a new start on the same data folder) the subtest is
// picked by a few letters and the classification is the one the typed figures give.
void CatalogueTest::addedEntryPickedAfterRestartClassifiesAsTyped()
{
    // Goes through the keyboard, as setting values directly would skip what the fields do with
    // typed keys. The old content is selected first, so 87 replaces the starting value instead of
    // being added to it.
    const auto typeFigures = [this] {
        QTest::keyClicks(child<QLineEdit>("EInputName"), "IA Rechnen");
        for (const auto& [name, text] : {std::pair{"reledit", "87"}, {"Spnedit", "1200"}}) {
            auto* field = child<IntSpinField>(name);
            field->setFocus();
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, text);
        }
        // The mean is typed with a comma and comes back from the catalogue as 10.0. Its zero
        // matters: it is what asks for one decimal in the results.
        for (const auto& [name, text] : {std::pair{"Medit", "10,0"}, {"SDedit", "3"}}) {
            auto* field = child<QLineEdit>(name);
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, text);
        }
    };
    typeFigures();
    // The reference for the whole test, taken before the catalogue has had any part in it.
    const Result typed = classify("13");
    // Without this check two empty results, from two failed calculations, would count as identical
    // at the end.
    QVERIFY(!typed.verdict.isEmpty());

    {
        // The block ends this script before pick() starts its own. Left alive with no steps, it
        // would close the picker as an unexpected window.
        ModalScript script;
        script.Then([](QWidget* dialog) {
            // The name is offered as the short name.
            QCOMPARE(Control<QLineEdit>(dialog, "EKurzname")->text(), QStringLiteral("IA Rechnen"));
            QTest::keyClicks(Control<QLineEdit>(dialog, "ETest"), "Intelligenztest A");
            QTest::keyClicks(Control<QLineEdit>(dialog, "EUntertest"), "Rechnen");
            QTest::keyClicks(Control<QLineEdit>(dialog, "EAnmerkung"), "Retest, S. 54");
            QTest::mouseClick(Control<QPushButton>(dialog, "Aufnehmen"), Qt::LeftButton);
        });
        action("KatalogAufnehmen")->trigger();
        QVERIFY(script.Done());
        QCOMPARE(script.unexpected, QStringList());
    }

    // End() and Create() stand for closing the program and starting it again. What is picked below
    // can come only from the file, since the new main window has none of the typed figures.
    windows->End();
    windows->Create();
    QVERIFY(ShowActive(windows->MainProg()));
    window = &windows->MainProg();
    // The other window's scale was different; picking must set it back.
    child<QComboBox>("skala")->setCurrentIndex(1);
    // The lower-case beginning of a word is enough to find the entry. The name field then receives
    // the short name and not the names of test and subtest.
    pick("rech");

    QCOMPARE(child<QLineEdit>("EInputName")->text(), QStringLiteral("IA Rechnen"));
    QCOMPARE(child<IntSpinField>("reledit")->value(), 87);
    QCOMPARE(child<IntSpinField>("Spnedit")->value(), 1200);
    QCOMPARE(child<QComboBox>("skala")->currentIndex(), 0);
    QCOMPARE(child<QLineEdit>("Medit")->text(), QStringLiteral("10.0"));
    QCOMPARE(child<QLineEdit>("SDedit")->text(), QStringLiteral("3"));
    // The focus moves through events after the picker has closed, so the check retries for a while
    // instead of looking once.
    QTRY_COMPARE(FocusedControl(), QStringLiteral("TWedit"));
    const Result picked = classify("13");
    QCOMPARE(picked.left, typed.left);
    QCOMPARE(picked.right, typed.right);
    QCOMPARE(picked.verdict, typed.verdict);
    QCOMPARE(picked.decimals, typed.decimals);
    QCOMPARE(picked.decimals, 1); // the mean's one decimal, as typed
}

// The mean alone cannot decide the scale: 100 belongs to two presets, told apart by the SD, 15 or
// 10. The last column is the index in the scale box, with 0 for figures that fit no preset.
void CatalogueTest::pickSetsTheScale_data()
{
    QTest::addColumn<QString>("mean");
    QTest::addColumn<QString>("sd");
    QTest::addColumn<int>("scale");

    QTest::newRow("T-Skala") << "50"
                             << "10" << 1;
    QTest::newRow("IQ-Skala") << "100"
                              << "15" << 2;
    QTest::newRow("Z-Skala") << "100"
                             << "10" << 3;
    QTest::newRow("Stanine") << "5"
                             << "2" << 4;
    // Not exactly a preset's text: typed as it is.
    QTest::newRow("IQ with a decimal") << "100.0"
                                       << "15" << 0;
    // The mean fits the T scale but the SD does not, so both have to match before a preset is
    // chosen.
    QTest::newRow("SD of another preset") << "50"
                                          << "15" << 0;
}

void CatalogueTest::pickSetsTheScale()
{
    QFETCH(QString, mean);
    QFETCH(QString, sd);
    QFETCH(int, scale);
    put({Entry("Skalentest", "", mean, sd, 90)});
    // Starts from a scale other than the expected one, so a pick that leaves the box alone fails.
    // The rows expecting 0 start at the IQ scale, whose mean and SD fields are locked, and picking
    // has to unlock them.
    child<QComboBox>("skala")->setCurrentIndex(scale == 0 ? 2 : 0);
    pick("skalen");
    QCOMPARE(child<QComboBox>("skala")->currentIndex(), scale);
    QCOMPARE(child<QLineEdit>("Medit")->text(), mean);
    QCOMPARE(child<QLineEdit>("SDedit")->text(), sd);
    // Under a preset the mean is fixed and its field disabled; with index 0 it is open for typing.
    QCOMPARE(child<QLineEdit>("Medit")->isEnabled(), scale == 0);
    // A sample size the entry does not know stays as it was.
    QCOMPARE(child<IntSpinField>("Spnedit")->value(), 4);
}

void CatalogueTest::searchAndArrowKeys_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<Qt::Key>>("keys");
    QTest::addColumn<QString>("name"); // in the name field afterwards

    // An unaccented a finds the ä. Both subtests match and the first one stored is selected, so
    // the matches keep the order of the catalogue: by alphabet, Wörter would come before Zahlen.
    QTest::newRow("first match") << "gedach" << QList<Qt::Key>{} << "Gedächtnistest – Zahlen";
    QTest::newRow("down to the second")
        << "gedach" << QList<Qt::Key>{Qt::Key_Down} << "Gedächtnistest – Wörter";
    // An empty search lists the three entries with the first selected. Down goes to the second,
    // down again to the third and up back to the second, which is the one with the short name.
    QTest::newRow("down, down, up")
        << "" << QList<Qt::Key>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up} << "KT";
    // These letters occur together in none of the test names, so the entry is found by its short
    // name.
    QTest::newRow("short name") << "kt" << QList<Qt::Key>{} << "KT";
    QTest::newRow("typing a letter after the arrow")
        << "ged" << QList<Qt::Key>{Qt::Key_Down} << "Gedächtnistest – Wörter";
}

void CatalogueTest::searchAndArrowKeys()
{
    QFETCH(QString, typed);
    QFETCH(QList<Qt::Key>, keys);
    QFETCH(QString, name);
    CatalogueEntry concentration = Entry("Konzentration", "", "50", "10", 80);
    concentration.shortName = "KT";
    // The entry with the short name lies between the two that match the other search, so Down
    // under that search must skip it.
    put({Entry("Gedächtnistest", "Zahlen", "10", "3", 80), concentration,
         Entry("Gedächtnistest", "Wörter", "10", "3", 70)});
    pick(typed, keys);
    // An entry without a short name is written as test, dash, subtest.
    QCOMPARE(child<QLineEdit>("EInputName")->text(), name);
}

// The sample size goes into the catalogue only when the user gave one: the field's starting
// value is nobody's.
void CatalogueTest::sampleSizeOnlyWhenGiven_data()
{
    QTest::addColumn<QString>("typed"); // into the sample size field; empty: untouched
    QTest::addColumn<std::optional<int>>("sample");
    QTest::newRow("untouched") << "" << std::optional<int>();
    QTest::newRow("typed") << "1200" << std::optional<int>(1200);
}

void CatalogueTest::sampleSizeOnlyWhenGiven()
{
    QFETCH(QString, typed);
    QFETCH(std::optional<int>, sample);
    // The SD has to be above 0, or the figures would be refused with a message box before the
    // dialog opens, as badFiguresAreNotAsked shows.
    child<QLineEdit>("Medit")->setText("10");
    child<QLineEdit>("SDedit")->setText("3");
    if (!typed.isEmpty()) {
        auto* field = child<IntSpinField>("Spnedit");
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, typed);
    }
    ModalScript script;
    script.Then([](QWidget* dialog) {
        QTest::keyClicks(Control<QLineEdit>(dialog, "ETest"), "Intelligenztest A");
        // Enter in the first field takes the entry although the subtest is empty. The confirmation
        // below then names the test alone, without a dash.
        QTest::keyClick(Control<QLineEdit>(dialog, "ETest"), Qt::Key_Return);
    });
    action("KatalogAufnehmen")->trigger();
    QVERIFY(script.Done());
    QCOMPARE(script.unexpected, QStringList());
    QCOMPARE(int(stored().size()), 1);
    // Compares the optionals themselves, so an untouched field must give no value at all, not the
    // 4 that it shows from the start.
    QCOMPARE(stored().front().sampleSize, sample);
    QCOMPARE(window->statusBar()->currentMessage(),
             QStringLiteral("„Intelligenztest A“ in den Katalog aufgenommen"));
}

void CatalogueTest::badFiguresAreNotAsked()
{
    // The starting SD is 0.
    BoxAnswerer box;
    action("KatalogAufnehmen")->trigger();
    QCOMPARE(box.count, 1);
    QCOMPARE(box.text, QStringLiteral("Die Angaben können nicht in den Katalog: Die "
                                      "Standardabweichung „0“ ist keine Zahl größer als 0."));
    QVERIFY(stored().empty());
}

void CatalogueTest::sameSubtestAsksBeforeReplacing_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("reliability");   // in the catalogue afterwards
    QTest::addColumn<QString>("confirmed"); // in the status bar

    QTest::newRow("replace") << "Ersetzen" << 78
                             << "„intelligenztest a – rechnen“ im Katalog ersetzt";
    QTest::newRow("keep") << "Behalten" << 87 << "";
}

// The names are typed in lower case and still count as the stored subtest. The question quotes the
// stored spelling, the confirmation the new one.
void CatalogueTest::sameSubtestAsksBeforeReplacing()
{
    QFETCH(QString, answer);
    QFETCH(int, reliability);
    QFETCH(QString, confirmed);
    put({Entry("Intelligenztest A", "Rechnen", "10", "3", 87)});
    child<QLineEdit>("Medit")->setText("10");
    child<QLineEdit>("SDedit")->setText("3");
    child<IntSpinField>("reledit")->setValue(78);

    ModalScript script;
    // The question comes after the dialog's Enter, so its answer is the second step. Both windows
    // are done with when trigger() returns.
    script
        .Then([](QWidget* dialog) {
            QTest::keyClicks(Control<QLineEdit>(dialog, "ETest"), "intelligenztest a");
            QTest::keyClicks(Control<QLineEdit>(dialog, "EUntertest"), "rechnen");
            // Enter in a field takes the entry.
            QTest::keyClick(Control<QLineEdit>(dialog, "EUntertest"), Qt::Key_Return);
        })
        .ThenClick(answer);
    action("KatalogAufnehmen")->trigger();
    QVERIFY(script.Done());
    QCOMPARE(script.unexpected, QStringList());
    QCOMPARE(script.boxTexts,
             QStringList{"„Intelligenztest A – Rechnen“ steht schon im Katalog.|Sollen die neuen "
                         "Angaben die alten ersetzen?"});
    // One entry either way: replacing must not leave the old one beside the new one. The
    // reliability tells which of the two it is, 78 typed or 87 stored.
    QCOMPARE(int(stored().size()), 1);
    QCOMPARE(stored().front().reliability, reliability);
    QCOMPARE(window->statusBar()->currentMessage(), confirmed);
}

void CatalogueTest::damagedCatalogueIsSetAsideAndWorkGoesOn()
{
    QVERIFY(QDir().mkpath(windows->CatalogueFolder()));
    const QString path = windows->CatalogueFolder() + "/testkatalog.json";
    QFile damaged(path);
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    // The closing brace is missing, so the file cannot be parsed. The same text is compared
    // further down to show that the file set aside is unchanged.
    damaged.write("{\"format\": \"mirelo-testkatalog\"");
    damaged.close();
    windows->Create();
    QVERIFY(ShowActive(windows->MainProg()));
    window = &windows->MainProg();

    ModalScript script;
    // The first use brings the message and then the picker, which opens with an empty list rather
    // than not at all. Escape closes it without picking.
    script.ThenClick("OK").Then([](QWidget* picker) {
        QCOMPARE(Control<QListWidget>(picker, "Liste")->count(), 0);
        QTest::keyClick(Control<QLineEdit>(picker, "Suche"), Qt::Key_Escape);
    });
    // Ctrl+T is the first use of the catalogue since the start, so this is where the file is read
    // and found damaged.
    QTest::keyClick(window, Qt::Key_T, Qt::ControlModifier);
    QVERIFY(script.Done());
    QCOMPARE(script.unexpected, QStringList());
    QCOMPARE(script.boxTexts.size(), 1);
    QVERIFY2(script.boxTexts.front().startsWith("Der Testkatalog „"),
             qPrintable(script.boxTexts.front()));
    QVERIFY(script.boxTexts.front().contains("beiseitegelegt"));
    const QString aside = windows->Catalogue().Store().SetAsidePath();
    QCOMPARE(readFile(aside), QStringLiteral("{\"format\": \"mirelo-testkatalog\""));
    // Work goes on: a new entry is kept, the damaged file stays aside.
    put({Entry("Neu", "", "10", "3", 80)});
    QVERIFY(readFile(path).contains("\"Neu\""));
    QCOMPARE(readFile(aside), QStringLiteral("{\"format\": \"mirelo-testkatalog\""));
}

// In the rows with an error, `shown` is the old value of the cell: a refused text must not stay in
// the table. The old values are those of the first entry that the test stores.
void CatalogueTest::editWindowChecksEveryCell_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("error"); // empty: accepted
    QTest::addColumn<QString>("shown"); // the cell afterwards

    QTest::newRow("reliability") << 5 << "0,78"
                                 << ""
                                 << "0.78";
    // A single digit counts as tenths, so 8 becomes 0.80 and not 0.08.
    QTest::newRow("reliability, one digit is tenths") << 5 << "8"
                                                      << ""
                                                      << "0.80";
    QTest::newRow("reliability 1.5") << 5 << "1.5"
                                     << "Die Reliabilität „1.5“ ist keine Zahl wie 0.87."
                                     << "0.87";
    // A number of the right form but outside the limits gets a message of its own, different from
    // the one for 1.5 above.
    QTest::newRow("reliability 0.00") << 5 << "0.00"
                                      << "Die Reliabilität muss zwischen 0.01 und 0.99 liegen."
                                      << "0.87";
    QTest::newRow("mean with comma") << 3 << "10,5"
                                     << ""
                                     << "10.5";
    QTest::newRow("mean not a number") << 3 << "zehn"
                                       << "Der Mittelwert „zehn“ ist keine Zahl."
                                       << "10";
    QTest::newRow("SD zero") << 4 << "0"
                             << "Die Standardabweichung „0“ ist keine Zahl größer als 0."
                             << "3";
    QTest::newRow("sample size") << 6 << "250"
                                 << ""
                                 << "250";
    // Emptying this cell is allowed, because an entry may have no sample size. The name of the
    // test, by contrast, cannot be emptied.
    QTest::newRow("sample size removed") << 6 << ""
                                         << ""
                                         << "";
    QTest::newRow("sample 3") << 6 << "3"
                              << "Die Stichprobengröße muss zwischen 4 und 9999999 liegen."
                              << "1200";
    // The point is not taken as a thousands separator, so the text is refused instead of being
    // read as 1200 or 1.
    QTest::newRow("sample with a point") << 6 << "1.200"
                                         << "Die Stichprobengröße „1.200“ ist keine ganze Zahl."
                                         << "1200";
    // A single blank counts as empty, so a name cannot consist of spaces.
    QTest::newRow("test emptied") << 0 << " "
                                  << "Der Name des Tests fehlt."
                                  << "Intelligenztest A";
    // The message counts rows from 1: the other entry has index 1 in the model and is called Zeile
    // 2.
    QTest::newRow("same as the other row") << 1 << "Figuren"
                                           << "Test und Untertest stehen schon in Zeile 2."
                                           << "Rechnen";
}

void CatalogueTest::editWindowChecksEveryCell()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, error);
    QFETCH(QString, shown);
    put({Entry("Intelligenztest A", "Rechnen", "10", "3", 87, 1200),
         Entry("Intelligenztest A", "Figuren", "10", "3", 80)});
    // The edit window is not modal. trigger() returns while it is open, so the test works with it
    // directly and needs no script.
    action("KatalogBearbeiten")->trigger();
    auto& editor = windows->Catalogue().Editor();
    QVERIFY(editor.isVisible());
    auto* table = Control<QTableView>(&editor, "Eintraege");
    QCOMPARE(table->model()->rowCount(), 2);

    BoxAnswerer box;
    const QModelIndex cell = table->model()->index(0, column);
    // Writes through the model, which is what checks and stores the value. A refused value brings
    // up the message box during this call, so the answerer has to exist before it.
    table->model()->setData(cell, typed);
    QCOMPARE(box.count, error.isEmpty() ? 0 : 1);
    if (!error.isEmpty())
        QCOMPARE(box.text, error);
    QCOMPARE(cell.data().toString(), shown);
    // What the table shows is what the file holds.
    mirelo::Catalogue again(windows->CatalogueFolder());
    again.Load();
    QCOMPARE(again.Entries(), stored());
}

void CatalogueTest::deleteAsksFirst_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("left");

    QTest::newRow("Löschen") << "Löschen" << 1;
    QTest::newRow("Behalten") << "Behalten" << 2;
    QTest::newRow("Escape keeps") << "Escape" << 2;
}

void CatalogueTest::deleteAsksFirst()
{
    QFETCH(QString, answer);
    QFETCH(int, left);
    put({Entry("A", "", "10", "3", 87), Entry("B", "", "10", "3", 80)});
    action("KatalogBearbeiten")->trigger();
    auto& editor = windows->Catalogue().Editor();
    auto* table = Control<QTableView>(&editor, "Eintraege");
    // Row 1 is the second entry, so the final check on the first one also proves that the right
    // entry was deleted.
    table->selectRow(1);
    BoxAnswerer box(answer);
    QTest::mouseClick(Control<QPushButton>(&editor, "Loeschen"), Qt::LeftButton);
    QCOMPARE(box.count, 1);
    QCOMPARE(box.text, QStringLiteral("Soll „B“ aus dem Katalog gelöscht werden?"));
    // The default button is the one that deletes nothing, so pressing Enter without reading loses
    // no entry.
    QCOMPARE(box.defaultButton, QStringLiteral("Behalten"));
    // The stored list and the table are both counted, as the table could keep showing a row that
    // is gone or drop one that is still there.
    QCOMPARE(int(stored().size()), left);
    QCOMPARE(table->model()->rowCount(), left);
    QCOMPARE(stored().front().test, QStringLiteral("A"));
}

void CatalogueTest::importReportsBadLinesAndAsksOnce_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("tests"); // "test/subtest reliability" in the catalogue after
    QTest::addColumn<QString>("confirmed"); // in the status bar

    // The catalogue holds A/1 (0.87); the file: A/1 (0.78), a bad line 3, B (0.80), A/2 (0.70).
    QTest::newRow("good ones, replace")
        << QStringList{"3 gute übernehmen", "Ersetzen"} << QStringList{"A/1 78", "B/ 80", "A/2 70"}
        << "3\u00A0Einträge importiert, 1 ersetzt";
    QTest::newRow("good ones, keep")
        << QStringList{"3 gute übernehmen", "Behalten"} << QStringList{"A/1 87", "B/ 80", "A/2 70"}
        << "2\u00A0Einträge importiert, 1 schon vorhandene behalten";
    // Refusing the good lines ends the import: there is no second question and no confirmation.
    QTest::newRow("none") << QStringList{"Keine übernehmen"} << QStringList{"A/1 87"} << "";
}

void CatalogueTest::importReportsBadLinesAndAsksOnce()
{
    QFETCH(QStringList, answers);
    QFETCH(QStringList, tests);
    QFETCH(QString, confirmed);
    put({Entry("A", "1", "10", "3", 87)});
    const QString csv = windows->StatePath("import.csv");
    QFile file(csv);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Test;Untertest;M;SD;Reliabilität\r\n"
               "A;1;10;3;0,78\r\n"
               "A;;zehn;3;0,80\r\n"
               "B;;10;3;0,80\r\n"
               "A;2;10;3;0,70\r\n");
    file.close();
    FileDialogAnswerer files(
        [&](QWidget*, const mirelo::FileQuestion& question) -> std::optional<QString> {
            // A request for a place to save gets no path, so the import succeeds only if it asks
            // for a file to open.
            if (question.purpose == mirelo::FileQuestion::Purpose::Save)
                return std::nullopt;
            return csv;
        });

    ModalScript script;
    for (const QString& a : answers)
        script.ThenClick(a);
    action("KatalogImportieren")->trigger();
    QVERIFY(script.Done());
    QCOMPARE(script.unexpected, QStringList());
    QStringList boxes = script.boxTexts;
    QVERIFY(!boxes.isEmpty());
    QVERIFY2(boxes.front().startsWith("Eine Zeile der Datei kann nicht übernommen werden:|"
                                      "Zeile 3: Der Mittelwert „zehn“ ist keine Zahl."),
             qPrintable(boxes.front()));
    // The second question belongs to the rows with two answers. One box for the bad line and one
    // for the duplicate make two.
    if (answers.size() > 1) {
        QCOMPARE(boxes.size(), 2); // asked once for the one entry that is there already
        QVERIFY(boxes[1].startsWith("Ein Test der Datei steht schon im Katalog."));
    }
    QStringList after;
    for (const CatalogueEntry& e : stored())
        after << QStringLiteral("%1/%2 %3").arg(e.test, e.subtest).arg(e.reliability);
    // Compares the order as well as the content, so an import that sorts or moves entries fails
    // here.
    QCOMPARE(after, tests);
    QCOMPARE(window->statusBar()->currentMessage(), confirmed);
}

void CatalogueTest::exportThenImportInTheWindows()
{
    // Chosen to be hard on a CSV file: a mean whose final zero must survive, quotation marks in a
    // name, an empty subtest, a missing sample size and a reliability of 0.05, whose zero must not
    // be lost.
    const std::vector<CatalogueEntry> entries = {
        Entry("Intelligenztest A", "Rechnen", "10.0", "3", 87, 1200),
        Entry("Gedächtnis „kurz“", "", "100", "15", 5)};
    put(entries);
    const QString csv = windows->StatePath("katalog.csv");
    FileDialogAnswerer files(csv);
    action("KatalogExportieren")->trigger();
    QVERIFY(QFile::exists(csv));
    QCOMPARE(window->statusBar()->currentMessage(),
             QStringLiteral("2\u00A0Einträge als „katalog.csv“ exportiert"));
    // With the catalogue empty there are no duplicates to ask about, so no box may appear during
    // the import and the entries must come from the file.
    put({});
    BoxAnswerer box;
    action("KatalogImportieren")->trigger();
    QCOMPARE(box.count, 0);
    QCOMPARE(stored(), entries);
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("2\u00A0Einträge importiert"));
}

// Every caption of the three catalogue windows has an access key of its own, which reaches it.
void CatalogueTest::accessKeys()
{
    put({Entry("Intelligenztest A", "Rechnen", "10", "3", 87, 1200)});
    // These figures have to be valid, or the second step would meet the message about the SD
    // instead of the dialog.
    child<QLineEdit>("Medit")->setText("10");
    child<QLineEdit>("SDedit")->setText("3");
    QStringList problems;
    ModalScript script;
    // The steps follow the order in which the windows are opened below: the picker first, then the
    // dialog. Both are closed without taking anything.
    script.Then([&](QWidget* picker) {
        problems << AccessKeyProblems(picker);
        picker->close();
    });
    script.Then([&](QWidget* dialog) {
        problems << AccessKeyProblems(dialog);
        dialog->close();
    });
    QTest::keyClick(window, Qt::Key_T, Qt::ControlModifier);
    action("KatalogAufnehmen")->trigger();
    QVERIFY(script.Done());
    QCOMPARE(script.unexpected, QStringList());
    action("KatalogBearbeiten")->trigger();
    auto& editor = windows->Catalogue().Editor();
    QVERIFY(ShowActive(editor));
    // The edit window is not modal and gets no step; it is made the active window and examined
    // here. Problems from the three windows are collected so that one failure reports them
    // together.
    problems << AccessKeyProblems(&editor);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

MIRELO_WINDOW_TEST_MAIN(CatalogueTest)

#include "catalogue_test.moc"
