// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The collected rows are never lost without a word: the question before the program ends, the
// journal written with every change, and the restore at the next start.
#include "app/intspinfield.h"
#include "gui/asker.h"
#include "records/files/sessionjournal.h"
#include "records/resulttables.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/testwindows.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using mirelo::TableStores;

namespace
{

const QString kCount = QStringLiteral("Anzahl der Datensätze in Tabelle: ");

// A table's title as the boxes show it: quoted, its blanks non-breaking, so that no line of a
// box breaks inside it.
QString Quoted(const QString& title)
{
    QString kept = title;
    kept.replace(u' ', QChar(0x00A0));
    return QStringLiteral("„%1“").arg(kept);
}

QStringList JournalFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("journal-*.json")}, QDir::Files, QDir::Name);
}

mirelo::TabRecord Row(const QString& name)
{
    return {QStringLiteral("1"),    name,
            QStringLiteral("0.90"), QStringLiteral("100"),
            QStringLiteral("0.85"), QStringLiteral("0.93"),
            QStringLiteral("0.08"), QStringLiteral("Praktisch invariant (p<.05)")};
}

// Leaves a journal in `folder` as a program that ended without removing it.
void LeaveJournal(const QString& folder, const QByteArray& bytes)
{
    mirelo::SessionJournal journal(folder);
    if (const mirelo::FileResult written = journal.Write(bytes); !written) {
        qFatal("cannot leave a journal: %s", qPrintable(written.reason));
    }
}

} // namespace

class SessionGuardTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void closeWithoutRowsAsksNothing();
    void closeWithUnexportedRowsAsks_data();
    void closeWithUnexportedRowsAsks();
    void quitMenuAsksOnce();
    void exportedTablesEndWithoutQuestion();
    void deletingExportedRowsAsksNothing();
    void sessionEndWithoutInteractionKeepsJournal();

    void journalFollowsEveryChange();
    void restore_data();
    void restore();
    void unreadableJournalsAreSetAside();
    void damagedRowsCostOnlyThemselves_data();
    void damagedRowsCostOnlyThemselves();
    void questionsGoThroughTheAsker();
    void nothingToRestoreWritesNothing();
    void unwritableFolderReportedOnce();
    void guardNeedsNoTablesOrWindows();

    void failedWriteAtRestoreKeepsTheOnlyCopy_data();
    void failedWriteAtRestoreKeepsTheOnlyCopy();
    void newerVersionStaysWithAMessage();
    void waitingJournalsAreNamed();
    void manyJournalsAreSummarised();

private:
    template <class T> T* child(const char* name) { return Control<T>(&windows->MainProg(), name); }
    void addInvariance(const QString& name);
    QString folder() const { return windows->JournalFolder(); }

    std::unique_ptr<TestWindows> windows; // created by each test when it needs them
    std::unique_ptr<QTemporaryDir> elsewhere;
};

void SessionGuardTest::init()
{
    windows = std::make_unique<TestWindows>();
    // The folder the program is given is the only one it writes to: a journal in the state
    // folder of the environment would be a fault.
    elsewhere = std::make_unique<QTemporaryDir>();
    qputenv("XDG_STATE_HOME", elsewhere->path().toUtf8());
}

void SessionGuardTest::cleanup()
{
    windows.reset();
    QVERIFY2(
        QDir(elsewhere->path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        "the program wrote into XDG_STATE_HOME instead of the folder it was given");
    elsewhere.reset();
}

void SessionGuardTest::addInvariance(const QString& name)
{
    child<QLineEdit>("EInputName")->setText(name);
    child<mirelo::IntSpinField>("reledit")->setValue(90);
    child<mirelo::IntSpinField>("Spnedit")->setValue(100);
    QTest::mouseClick(child<QPushButton>("BCalc"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>("BAddToTable"), Qt::LeftButton);
}

void SessionGuardTest::closeWithoutRowsAsksNothing()
{
    QVERIFY(windows->Open());
    BoxAnswerer answer(QStringLiteral("Abbrechen"));
    QVERIFY(windows->MainProg().close());
    QVERIFY(answer.seen.isEmpty());
    QVERIFY(!windows->MainProg().isVisible());
}

void SessionGuardTest::closeWithUnexportedRowsAsks_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("ends");

    QTest::newRow("Abbrechen") << "Abbrechen" << false;
    QTest::newRow("Escape means Abbrechen") << "Escape" << false;
    QTest::newRow("Enter means Abbrechen") << "Enter" << false;
    QTest::newRow("Beenden") << "Beenden" << true;
}

void SessionGuardTest::closeWithUnexportedRowsAsks()
{
    QFETCH(QString, answer);
    QFETCH(bool, ends);

    QVERIFY(windows->Open());
    addInvariance(QStringLiteral("A"));
    addInvariance(QStringLiteral("B"));
    QVERIFY(windows->Tables().FlushJournal());
    const QStringList journal = JournalFiles(folder());
    QCOMPARE(journal.size(), 1);

    BoxAnswerer box(answer);
    QCOMPARE(windows->MainProg().close(), ends);
    QCOMPARE(box.seen, QStringList{"QuitQuestion"});
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons, (QStringList{"Abbrechen", "Beenden"}));
    QCOMPARE(box.defaultButton, QStringLiteral("Abbrechen"));
    QCOMPARE(box.escapeButton, QStringLiteral("Abbrechen"));
    QVERIFY2(box.text.contains(Quoted(QStringLiteral("Invarianzberechnung nach Huber")) +
                               QStringLiteral(": 2 Zeilen nicht exportiert")),
             qPrintable(box.text));
    QCOMPARE(windows->MainProg().isVisible(), !ends);

    // The orderly end removes the journal; an end refused keeps the program and its journal.
    windows->End();
    QCOMPARE(JournalFiles(folder()), ends ? QStringList{} : journal);
}

void SessionGuardTest::quitMenuAsksOnce()
{
    // "Datei › Beenden" closes every window: one question for all of them.
    QVERIFY(windows->Open());
    addInvariance(QStringLiteral("A"));
    QTest::mouseClick(child<QPushButton>("BTabelle"), Qt::LeftButton);
    QVERIFY(windows->FTabelle().isVisible());
    BoxAnswerer box(QStringLiteral("Beenden"));
    child<QAction>("Quit")->trigger();
    QCOMPARE(box.seen, QStringList{"QuitQuestion"});
    QVERIFY(!windows->MainProg().isVisible());
    QVERIFY(!windows->FTabelle().isVisible());
}

void SessionGuardTest::exportedTablesEndWithoutQuestion()
{
    QVERIFY(windows->Open());
    addInvariance(QStringLiteral("A"));
    QVERIFY(windows->FTabelle().ExportHtml(windows->StatePath(QStringLiteral("a.htm"))));
    BoxAnswerer box(QStringLiteral("Abbrechen"));
    QVERIFY(windows->MainProg().close());
    QVERIFY(box.seen.isEmpty());
    windows->End();
    QCOMPARE(JournalFiles(folder()), QStringList{});
}

void SessionGuardTest::deletingExportedRowsAsksNothing()
{
    // Deleting rows after their export is an ordinary clean-up: nothing is lost by ending.
    QVERIFY(windows->Open());
    addInvariance(QStringLiteral("A"));
    addInvariance(QStringLiteral("B"));
    QVERIFY(windows->FTabelle().ExportHtml(windows->StatePath(QStringLiteral("a.htm"))));
    QTest::mouseClick(child<QPushButton>("BTabelle"), Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowActive(&windows->FTabelle()));
    QTest::mouseClick(Control<QPushButton>(&windows->FTabelle(), "delbut"), Qt::LeftButton);
    QCOMPARE(windows->FTabelle().RecordCount(), 1);
    QVERIFY(windows->Tables().FlushJournal());
    QCOMPARE(JournalFiles(folder()).size(), 1);

    BoxAnswerer box(QStringLiteral("Abbrechen"));
    QVERIFY(windows->MainProg().close());
    QVERIFY(box.seen.isEmpty());
    windows->End();
    QCOMPARE(JournalFiles(folder()), QStringList{});
}

void SessionGuardTest::sessionEndWithoutInteractionKeepsJournal()
{
    QVERIFY(windows->Open());
    addInvariance(QStringLiteral("A"));
    BoxAnswerer box(QStringLiteral("Abbrechen"));
    int asked = 0;
    // The session allows no question: it may end, and the journal keeps the row.
    QVERIFY(windows->Guard().SessionMayEnd([&asked] {
        ++asked;
        return false;
    }));
    QCOMPARE(asked, 1);
    // It allows one: the user keeps the session from ending.
    QVERIFY(!windows->Guard().SessionMayEnd([&asked] {
        ++asked;
        return true;
    }));
    QCOMPARE(box.seen, QStringList{"QuitQuestion"});
    QVERIFY(windows->Tables().FlushJournal());
    const QStringList journal = JournalFiles(folder());
    windows->End();
    QCOMPARE(JournalFiles(folder()), journal);
    QCOMPARE(journal.size(), 1);

    // With nothing unexported the session is not even asked for interaction.
    QVERIFY(windows->Open());
    QVERIFY(windows->Guard().SessionMayEnd([&asked] {
        ++asked;
        return true;
    }));
    QCOMPARE(asked, 2);
}

void SessionGuardTest::journalFollowsEveryChange()
{
    QVERIFY(windows->Open());
    QCOMPARE(JournalFiles(folder()), QStringList{}); // nothing written before a change
    auto journal = [this] {
        // The journal is written on a thread of its own: what the disk holds once it is done.
        if (!windows->Tables().FlushJournal())
            return std::optional<TableStores>();
        QFile file(windows->Tables().JournalPath());
        return file.open(QIODevice::ReadOnly) ? mirelo::ReadJournal(file.readAll()).tables
                                              : std::nullopt;
    };

    addInvariance(QStringLiteral("Gedächtnis"));
    addInvariance(QStringLiteral("Ω"));
    QCOMPARE(journal()->at(0).RecordCount(), 2);
    QCOMPARE(journal()->at(0).Record(2)[1], QStringLiteral("Ω"));
    QVERIFY(!journal()->at(0).Exported(1));

    QVERIFY(windows->FTabelle().ExportHtml(windows->StatePath(QStringLiteral("a.htm"))));
    QVERIFY(journal()->at(0).Exported(1) && journal()->at(0).Exported(2));

    QTest::mouseClick(child<QPushButton>("BTabelle"), Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowActive(&windows->FTabelle()));
    QTest::mouseClick(Control<QPushButton>(&windows->FTabelle(), "delbut"), Qt::LeftButton);
    QCOMPARE(journal()->at(0).RecordCount(), 1);
    QCOMPARE(journal()->at(0).DeletedSinceExport(), 1);
    QCOMPARE(JournalFiles(folder()).size(), 1);
    QVERIFY(QFile::exists(windows->Tables().JournalPath() + QStringLiteral(".lock")));
}

void SessionGuardTest::restore_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("restored");

    QTest::newRow("Enter keeps the data") << "Enter" << true;
    QTest::newRow("Wiederherstellen") << "Wiederherstellen" << true;
    QTest::newRow("Escape keeps the data") << "Escape" << true;
    QTest::newRow("Verwerfen") << "Verwerfen" << false;
}

void SessionGuardTest::restore()
{
    QFETCH(QString, answer);
    QFETCH(bool, restored);

    TableStores tables;
    QVERIFY(tables[0].AddRecord(Row(QStringLiteral("erste")), true));
    QVERIFY(tables[0].AddRecord(Row(QStringLiteral("zweite")), false));
    for (int k = 1; k <= 100; ++k) {
        mirelo::TabRecord record = Row(QStringLiteral("Ä😀").repeated(30));
        record[0] = QStringLiteral("Klass %1").arg(k);
        QVERIFY(tables[1].AddRecord(record, false));
    }
    tables[0].SetDeletedSinceExport(1);
    LeaveJournal(folder(), mirelo::JournalBytes(tables));
    const QStringList earlier = JournalFiles(folder());
    QCOMPARE(earlier.size(), 1); // the lock went with the program

    QVERIFY(windows->Open());
    BoxAnswerer box(answer);
    windows->Guard().OfferRestore();
    QCOMPARE(box.seen, QStringList{"RestoreQuestion"});
    QCOMPARE(box.text, QStringLiteral("Ergebnisse der letzten Sitzung wiederherstellen?"));
    QCOMPARE(box.icon, QMessageBox::Question);
    QCOMPARE(box.buttons, (QStringList{"Verwerfen", "Wiederherstellen"}));
    QCOMPARE(box.defaultButton, QStringLiteral("Wiederherstellen"));
    QVERIFY2(box.informative.contains(Quoted(QStringLiteral("Invarianzberechnung nach Huber")) +
                                      QStringLiteral(": 2 Zeilen (davon 1 bereits exportiert)")),
             qPrintable(box.informative));
    QVERIFY2(box.informative.contains(
                 Quoted(QStringLiteral("Klassifikation der Testwerte nach Westhoff und Kluck")) +
                 QStringLiteral(": 100 Zeilen")),
             qPrintable(box.informative));

    QCOMPARE(windows->FTabelle().RecordCount(), restored ? 2 : 0);
    QCOMPARE(windows->FTabelle2().RecordCount(), restored ? 100 : 0);
    if (restored) {
        for (int t = 0; t < 2; ++t) {
            const mirelo::RecordStore& got =
                (t == 0 ? windows->FTabelle() : windows->FTabelle2()).Records();
            for (int k = 1; k <= tables[t].RecordCount(); ++k) {
                QCOMPARE(got.Record(k), tables[t].Record(k));
                QCOMPARE(got.Exported(k), tables[t].Exported(k));
            }
            QCOMPARE(got.DeletedSinceExport(), tables[t].DeletedSinceExport());
        }
        // The grid shows the rows, the status bar counts them, the table buttons open them.
        auto* grid = Control<QTableView>(&windows->FTabelle(), "STabelle");
        QCOMPARE(grid->model()->index(1, 1).data().toString(), QStringLiteral("zweite"));
    }
    const QString count0 = kCount + (restored ? "2" : "0");
    QCOMPARE(child<QLabel>("StatusPanel0")->text(), count0);
    QCOMPARE(child<QLabel>("StatusPanel1")->text(), kCount + (restored ? "100" : "0"));
    QCOMPARE(child<QPushButton>("BTabelle")->isEnabled(), restored);
    QCOMPARE(child<QPushButton>("kltable")->isEnabled(), restored);
    windows->MainProg().activateWindow(); // the activation keeps what the restore set
    QVERIFY(QTest::qWaitForWindowActive(&windows->MainProg()));
    QCOMPARE(child<QPushButton>("BTabelle")->isEnabled(), restored);
    QCOMPARE(child<QLabel>("StatusPanel0")->text(), count0);

    // The earlier journal is gone either way; restored rows live on in this run's journal.
    const QStringList now = JournalFiles(folder());
    QVERIFY(!now.contains(earlier.front()));
    QCOMPARE(now.size(), restored ? 1 : 0);

    // Asked once: a second look finds nothing of an earlier run.
    windows->Guard().OfferRestore();
    QCOMPARE(box.seen.size(), 1);
}

void SessionGuardTest::unreadableJournalsAreSetAside()
{
    QDir().mkpath(folder());
    for (const char* name : {"journal-1-1.json", "journal-2-2.json"}) {
        QFile file(folder() + '/' + QLatin1String(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(name[8] == '1' ? "{\"format\":\"mirelo-journal\",\"vers"
                                  : "{\"format\":\"mirelo-journal\",\"version\":1,\"tables\":7}");
    }
    TableStores tables;
    QVERIFY(tables[0].AddRecord(Row(QStringLiteral("gut")), false));
    LeaveJournal(folder(), mirelo::JournalBytes(tables));

    QVERIFY(windows->Open());
    BoxAnswerer box(QStringLiteral("Enter"));
    windows->Guard().OfferRestore();
    // One message for both broken files, then the question for the good one.
    QCOMPARE(box.seen, (QStringList{"JournalUnreadable", "RestoreQuestion"}));
    QCOMPARE(box.texts.front(), QStringLiteral("Die Zeilen von 2 früheren Sitzungen können nicht "
                                               "wiederhergestellt werden."));
    QCOMPARE(windows->FTabelle().RecordCount(), 1);
    const QStringList aside =
        QDir(folder()).entryList({QStringLiteral("*.broken-*")}, QDir::Files, QDir::Name);
    QCOMPARE(aside.size(), 2);
    QVERIFY(aside[0].startsWith(QStringLiteral("journal-1-1.json.broken-")));
    QVERIFY(aside[1].startsWith(QStringLiteral("journal-2-2.json.broken-")));
    for (const QString& name : aside)
        QVERIFY2(box.informatives.front().contains("„" + name + "“"),
                 qPrintable(box.informatives.front()));
    // A set-aside file of a start more than 30 days ago is gone at the next start; a newer one
    // stays.
    const QString old = folder() + QStringLiteral("/journal-3-3.json.broken-20000101-000000");
    QFile(folder() + '/' + aside[0]).copy(old);
    windows->End();
    QVERIFY(windows->Open());
    windows->Guard().OfferRestore();
    QVERIFY(!QFile::exists(old));
    QCOMPARE(QDir(folder()).entryList({QStringLiteral("*.broken-*")}, QDir::Files).size(), 2);
}

void SessionGuardTest::damagedRowsCostOnlyThemselves_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("restored");

    QTest::newRow("Wiederherstellen") << "Wiederherstellen" << true;
    QTest::newRow("Verwerfen") << "Verwerfen" << false;
}

void SessionGuardTest::damagedRowsCostOnlyThemselves()
{
    QFETCH(QString, answer);
    QFETCH(bool, restored);

    // The invariance table's second row has seven cells; the classification table's second
    // row has a source of another calculation, its third one none that can be read.
    const QByteArray journal =
        R"j({"format":"mirelo-journal","version":2,"tables":[)j"
        R"j({"mode":0,"deletedSinceExport":0,"records":[)j"
        R"j({"cells":["1","Gedächtnis","0.90","100","0.85","0.93","0.08","Praktisch invariant"],"exported":false},)j"
        R"j({"cells":["2","Aufmerksamkeit","0.80","30","0.61","0.90","0.29"],"exported":false}]},)j"
        R"j({"mode":1,"deletedSinceExport":0,"records":[)j"
        R"j({"cells":["Wortschatz","62","50","10","57","67","P-M-K","durchschnittlich - überdurchschnittlich"],"exported":false,)j"
        R"j("source":{"score":62,"mean":50,"sd":10,"reliabilityHundredths":90,"errorProbabilityPercent":10,"decimals":0}},)j"
        R"j({"cells":["Lesen","62","50","10","57","67","P-M-K","durchschnittlich - überdurchschnittlich"],"exported":false,)j"
        R"j("source":{"score":130,"mean":100,"sd":15,"reliabilityHundredths":90,"errorProbabilityPercent":10,"decimals":0}},)j"
        R"j({"cells":["Rechnen","45","50","10","35","55","P-M-K","unterdurchschnittlich - durchschnittlich"],"exported":false,)j"
        R"j("source":"45"}]}]})j";
    LeaveJournal(folder(), journal);
    const QString earlier = JournalFiles(folder()).value(0);

    QVERIFY(windows->Open());
    BoxAnswerer box(answer);
    windows->Guard().OfferRestore();
    QCOMPARE(box.seen, QStringList{"RestoreQuestion"});
    const QString invariance = Quoted(QStringLiteral("Invarianzberechnung nach Huber"));
    const QString classification =
        Quoted(QStringLiteral("Klassifikation der Testwerte nach Westhoff und Kluck"));
    for (const QString& line :
         {invariance + QStringLiteral(": 1 Zeile\n"), classification + QStringLiteral(": 3 Zeilen"),
          invariance + QStringLiteral(": 1 Zeile nicht lesbar, nicht wiederhergestellt: Zeile 2"),
          classification +
              QStringLiteral(": 2 Zeilen ohne gespeicherte Berechnung: Zeile 2, Zeile 3")})
        QVERIFY2(box.informative.contains(line), qPrintable(box.informative));

    QCOMPARE(windows->FTabelle().RecordCount(), restored ? 1 : 0);
    QCOMPARE(windows->FTabelle2().RecordCount(), restored ? 3 : 0);
    if (restored) {
        const mirelo::RecordStore& got = windows->FTabelle2().Records();
        QVERIFY(got.Source(1).has_value());
        QVERIFY(!got.Source(2).has_value());
        QVERIFY(!got.Source(3).has_value());
    }
    // Either way the file is kept aside, not deleted; restored rows live on in this run's
    // journal.
    const QStringList aside =
        QDir(folder()).entryList({QStringLiteral("*.broken-*")}, QDir::Files, QDir::Name);
    QCOMPARE(aside.size(), 1);
    QVERIFY(aside.front().startsWith(earlier + QStringLiteral(".broken-")));
    QCOMPARE(JournalFiles(folder()).size(), restored ? 1 : 0);
    QVERIFY(!JournalFiles(folder()).contains(earlier));
}

void SessionGuardTest::questionsGoThroughTheAsker()
{
    // A test answers the guard's questions through the one seam, at once.
    struct Discarding : mirelo::Asker {
        QMessageBox::ButtonRole Ask(QWidget*, const mirelo::Message& message) override
        {
            seen << message.name;
            buttons.clear();
            for (const mirelo::BoxButton& button : message.buttons)
                buttons << button.text;
            return ButtonAnswer(message, QStringLiteral("Verwerfen"));
        }
        QStringList seen;
        QStringList buttons;
    } asker;
    mirelo::ScopedAsker installed(asker);

    TableStores tables;
    QVERIFY(tables[0].AddRecord(Row(QStringLiteral("erste")), false));
    LeaveJournal(folder(), mirelo::JournalBytes(tables));
    QVERIFY(windows->Open());
    windows->Guard().OfferRestore();
    QCOMPARE(asker.seen, QStringList{"RestoreQuestion"});
    QCOMPARE(asker.buttons, (QStringList{"Wiederherstellen", "Verwerfen"}));
    QCOMPARE(windows->FTabelle().RecordCount(), 0);
    QCOMPARE(JournalFiles(folder()), QStringList());
}

void SessionGuardTest::nothingToRestoreWritesNothing()
{
    // No state folder: the start looks and leaves nothing behind.
    QVERIFY(windows->Open());
    BoxAnswerer box(QStringLiteral("Enter"));
    windows->Guard().OfferRestore();
    QVERIFY(!QDir(folder()).exists());

    // A journal without rows (the program had emptied its tables) goes without a question.
    LeaveJournal(folder(), mirelo::JournalBytes(TableStores{}));
    windows->Guard().OfferRestore();
    QVERIFY(box.seen.isEmpty());
    QCOMPARE(JournalFiles(folder()), QStringList{});
}

void SessionGuardTest::unwritableFolderReportedOnce()
{
    // A regular file where the state folder should be: no journal can be written, for root as
    // for anyone.
    QFile blocker(windows->StatePath(QStringLiteral("mirelo")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    QVERIFY(windows->Open());
    BoxAnswerer box(QStringLiteral("OK"));
    addInvariance(QStringLiteral("A"));
    QTRY_COMPARE(box.seen, QStringList{"JournalWriteFailure"});
    QVERIFY2(box.informative.contains(QDir::toNativeSeparators(folder())),
             qPrintable(box.informative));
    addInvariance(QStringLiteral("B"));
    QCoreApplication::processEvents();
    QCOMPARE(box.seen.size(), 1); // once only; the program goes on
    QCOMPARE(windows->FTabelle().RecordCount(), 2);
}

void SessionGuardTest::guardNeedsNoTablesOrWindows()
{
    // The guard hangs on the data, not on the windows, and holds neither: whatever goes first,
    // nothing reaches into an object that is gone.
    auto tables = std::make_unique<mirelo::ResultTables>(folder());
    auto window = std::make_unique<QWidget>();
    mirelo::TFTabelle table(tables->Invariance());
    auto guard = std::make_unique<mirelo::SessionGuard>(*tables, window.get());
    QVERIFY(tables->Invariance().AddRecord(Row(QStringLiteral("A"))));
    QCOMPARE(table.RecordCount(), 1); // the window shows the model it was given
    QVERIFY(tables->FlushJournal());
    const QString journal = tables->JournalPath();
    window.reset();
    tables.reset(); // the data ends first: its unexported row stays in the journal
    QVERIFY(QFile::exists(journal));
    QVERIFY(guard->MayQuit());
    guard->OfferRestore();
    guard.reset();
    QVERIFY(QFile::exists(journal));
}

void SessionGuardTest::failedWriteAtRestoreKeepsTheOnlyCopy_data()
{
    QTest::addColumn<bool>("exportAll"); // after the failed write: export, then end in order

    QTest::newRow("room again, the next change is written") << false;
    QTest::newRow("everything exported, the program ends") << true;
}

void SessionGuardTest::failedWriteAtRestoreKeepsTheOnlyCopy()
{
    // A full disk at "Wiederherstellen": the rows are restored, but the new journal cannot be
    // written. The old journal is then the only copy: it stays, and this program holds it, so
    // that no other start offers the same rows while they are here.
    QFETCH(bool, exportAll);
    TableStores tables;
    QVERIFY(tables[0].AddRecord(Row(QStringLiteral("eins")), false));
    QVERIFY(tables[0].AddRecord(Row(QStringLiteral("zwei")), false));
    LeaveJournal(folder(), mirelo::JournalBytes(tables));
    const QString earlier = folder() + '/' + JournalFiles(folder()).front();

    QVERIFY(windows->Open());
    BoxAnswerer box(QStringLiteral("Enter"));
    {
        FileSizeLimit limit(200); // the lock file fits, the journal of two rows does not
        windows->Guard().OfferRestore();
        QVERIFY(!windows->Tables().FlushJournal());
    }
    QCOMPARE(windows->FTabelle().RecordCount(), 2);
    QTRY_COMPARE(box.seen, (QStringList{"RestoreQuestion", "JournalWriteFailure"}));
    QVERIFY(QFile::exists(earlier));
    QVERIFY(mirelo::EarlierJournal::Find(folder()).empty()); // not for another start

    if (exportAll) {
        QVERIFY(windows->FTabelle().ExportHtml(windows->StatePath(QStringLiteral("a.htm"))));
        QVERIFY(windows->MainProg().close());
        windows->End();
        QCOMPARE(JournalFiles(folder()), QStringList{}); // the rows are in the export
        return;
    }
    addInvariance(QStringLiteral("drei"));
    QVERIFY(windows->Tables().FlushJournal());
    QTRY_VERIFY(!QFile::exists(earlier)); // its rows are in this program's journal now
    QCOMPARE(JournalFiles(folder()).size(), 1);
    QFile file(windows->Tables().JournalPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(mirelo::ReadJournal(file.readAll()).tables->at(0).RecordCount(), 3);
}

void SessionGuardTest::newerVersionStaysWithAMessage()
{
    QDir().mkpath(folder());
    const QString path = folder() + QStringLiteral("/journal-9-9.json");
    const QByteArray newer("{\"format\":\"mirelo-journal\",\"version\":" +
                           QByteArray::number(mirelo::kJournalVersion + 1) + ",\"tables\":[]}");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(newer);
    }
    QVERIFY(windows->Open());
    BoxAnswerer box(QStringLiteral("OK"));
    windows->Guard().OfferRestore();
    QCOMPARE(box.seen, QStringList{"JournalWaiting"});
    QCOMPARE(box.text,
             QStringLiteral("Gesicherte Zeilen einer früheren Sitzung können nicht übernommen "
                            "werden."));
    QVERIFY2(box.informative.contains(QDir::toNativeSeparators(path)) &&
                 box.informative.contains(QStringLiteral("neueren Version")),
             qPrintable(box.informative));
    // Untouched, for the newer program.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), newer);
    QCOMPARE(QDir(folder()).entryList({QStringLiteral("*.broken-*")}, QDir::Files), QStringList{});
}

void SessionGuardTest::waitingJournalsAreNamed()
{
    // A journal whose lock belongs to a program on another machine: its rows wait, and the
    // user is told which, where and why.
    TableStores tables;
    QVERIFY(tables[0].AddRecord(Row(QStringLiteral("dort")), false));
    LeaveJournal(folder(), mirelo::JournalBytes(tables));
    const QString path = folder() + '/' + JournalFiles(folder()).front();
    {
        QFile lock(path + QStringLiteral(".lock"));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write("4242\nmirelo\nanderer-rechner\n");
    }
    QVERIFY(windows->Open());
    BoxAnswerer box(QStringLiteral("OK"));
    windows->Guard().OfferRestore();
    QCOMPARE(box.seen, QStringList{"JournalWaiting"});
    QVERIFY2(box.informative.contains(QDir::toNativeSeparators(path)), qPrintable(box.informative));
    QVERIFY2(box.informative.contains(Quoted(QStringLiteral("Invarianzberechnung nach Huber")) +
                                      QStringLiteral(": 1 Zeile")),
             qPrintable(box.informative));
    QVERIFY2(box.informative.contains(QStringLiteral("„anderer-rechner“")),
             qPrintable(box.informative));
    QVERIFY(QFile::exists(path));
    QCOMPARE(windows->FTabelle().RecordCount(), 0);
}

void SessionGuardTest::manyJournalsAreSummarised()
{
    // 24 unreadable journals and three with rows: one box that fits the screen, in the plural,
    // then the question for the newest, which says how many wait after it.
    QDir().mkpath(folder());
    for (int n = 1; n <= 24; ++n) {
        QFile file(folder() + QStringLiteral("/journal-1-%1.json").arg(n));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"format\":\"mirelo-jou");
    }
    for (int n = 0; n < 3; ++n) {
        TableStores tables;
        QVERIFY(tables[1].AddRecord(Row(QStringLiteral("S%1").arg(n)), false));
        LeaveJournal(folder(), mirelo::JournalBytes(tables));
    }
    QVERIFY(windows->Open());
    BoxAnswerer box(QStringLiteral("Escape"));
    windows->Guard().OfferRestore();
    QCOMPARE(box.seen, (QStringList{"JournalUnreadable", "RestoreQuestion"}));
    QCOMPARE(box.texts.front(), QStringLiteral("Die Zeilen von 24 früheren Sitzungen können "
                                               "nicht wiederhergestellt werden."));
    QVERIFY2(
        box.informatives.front().contains(
            QStringLiteral("24 Dateien im Ordner „%1“").arg(QDir::toNativeSeparators(folder()))),
        qPrintable(box.informatives.front()));
    const int screen = windows->MainProg().screen()->availableGeometry().height();
    QVERIFY2(box.heights.front() <= screen, qPrintable(QString::number(box.heights.front())));
    QVERIFY2(box.informatives.back().contains(QStringLiteral("Weitere 2 Sitzungen")),
             qPrintable(box.informatives.back()));
    QCOMPARE(windows->FTabelle2().RecordCount(), 1);
}

MIRELO_WINDOW_TEST_MAIN(SessionGuardTest)

#include "sessionguard_test.moc"
