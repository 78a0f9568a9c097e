// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The case items of the "Datei" menu on the real windows: saving with Ctrl+S names the case in
// the title and spares the question at the end, a change after the save brings both back, and
// the question before rows are replaced saves, discards or cancels.
#include "gui/asker.h"
#include "records/files/casefile.h"
#include "records/files/htmlwriter.h"
#include "records/report/wording.h"
#include "records/resulttables.h"
#include "tests/support/recordfiles.h"
#include "tests/support/testwindows.h"
#include "windows/tabelle.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QStatusBar>
#include <QTemporaryDir>

using namespace mirelo;

namespace
{

TabRecord Row(const QString& tag)
{
    TabRecord record;
    for (int c = 0; c < kTabColumns; ++c)
        record[c] = QStringLiteral("%1.%2").arg(tag).arg(c);
    return record;
}

// Answers every box with `answer` and remembers which boxes asked.
struct Answering : Asker {
    QMessageBox::ButtonRole Ask(QWidget*, const Message& message) override
    {
        seen << message.name;
        text = message.text;
        informative = message.informative;
        return ButtonAnswer(message, answer);
    }
    QString answer;
    QStringList seen;
    QString text; // of the last box
    QString informative;
};

const QString kTitle = QStringLiteral("Mirelo V%1 -Psychometrische Einzelfalldiagnostik nach "
                                      "Huber (1973)")
                           .arg(QStringLiteral(MIRELO_EXPECTED_VERSION));

} // namespace

class CaseFileWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menuItemsAndTheirKeys();
    void noTwoItemsShareAKey();
    void oneMeaningPerKey();
    void caseKeysInEveryWindow_data();
    void caseKeysInEveryWindow();
    void saveProposesADatedName_data();
    void saveProposesADatedName();
    void dialogsStartBesideTheCase();
    void savedRowsNeedNoQuestionAtTheEnd();
    void endWithoutQuestion_data();
    void caseSavedByAnotherProgram_data();
    void caseSavedByAnotherProgram();
    void endWithoutQuestion();
    void changeAfterTheSaveIsMarkedAndAsked();
    void replacingUnsavedRows_data();
    void replacingUnsavedRows();
    void openReplacesBothTables();
    void damagedCaseLeavesTheTables();
    void reopenedCaseExportsTheSamePage();
    void restoredRowsKnowTheirCase_data();
    void restoredRowsKnowTheirCase();
    void endWithChangesTheCaseDoesNotHold_data();
    void endWithChangesTheCaseDoesNotHold();

private:
    // Answers the file question with `path`, counting the questions from 0.
    void answerFilesWith(const QString& path);
    void addRows();

    std::unique_ptr<TestWindows> windows;
    std::unique_ptr<FileDialogAnswerer> files;
    int fileQuestions = 0;
};

void CaseFileWindowTest::init()
{
    windows = std::make_unique<TestWindows>();
    QVERIFY(windows->Open());
    fileQuestions = 0;
}

void CaseFileWindowTest::cleanup()
{
    files.reset();
    windows.reset();
}

void CaseFileWindowTest::answerFilesWith(const QString& path)
{
    fileQuestions = 0;
    files.reset();
    files = std::make_unique<FileDialogAnswerer>([this, path](QWidget*, const FileQuestion&) {
        ++fileQuestions;
        return std::optional<QString>(path);
    });
}

void CaseFileWindowTest::addRows()
{
    QVERIFY(windows->Tables().Invariance().AddRecord(Row(QStringLiteral("inv"))));
    QVERIFY(windows->Tables().Classification().AddRecord(Row(QStringLiteral("kl"))));
}

void CaseFileWindowTest::menuItemsAndTheirKeys()
{
    QMenu* file = windows->MainProg().menuBar()->actions().at(0)->menu();
    QStringList items;
    for (QAction* action : file->actions())
        items << (action->isSeparator()
                      ? QStringLiteral("--")
                      : action->text() + u' ' +
                            action->shortcut().toString(QKeySequence::PortableText));
    QCOMPARE(items, (QStringList{QStringLiteral("&Neuer Fall Ctrl+N"),
                                 QStringLiteral("Fall ö&ffnen … Ctrl+O"),
                                 QStringLiteral("Fall &speichern Ctrl+S"),
                                 QStringLiteral("Fall speichern &unter … Ctrl+Shift+S"),
                                 QStringLiteral("--"), QStringLiteral("&Beenden ")}));
    QCOMPARE(windows->MainProg().windowTitle(), kTitle); // no case yet
}

void CaseFileWindowTest::noTwoItemsShareAKey()
{
    QStringList keys;
    for (QAction* action : windows->MainProg().findChildren<QAction*>()) {
        if (!action->shortcut().isEmpty())
            keys << action->shortcut().toString(QKeySequence::PortableText);
    }
    QStringList once = keys;
    once.removeDuplicates();
    QCOMPARE(keys.size(), once.size());
    QVERIFY(keys.contains(QStringLiteral("Ctrl+S")));
}

// Across all windows of the program a key means one thing: the keys every window has for its
// own copy and close are the only ones found in more than one window, and each of them means
// the same there.
void CaseFileWindowTest::oneMeaningPerKey()
{
    addRows();
    TFTabelle& classification = windows->FTabelle2();
    classification.show();
    classification.findChild<QAction*>(QStringLiteral("ProfilAnzeigen"))->trigger();
    QTRY_VERIFY(classification.findChild<QWidget*>(QStringLiteral("FProfil")) != nullptr);
    windows->FTabelle().show();
    const QList<QWidget*> all = QApplication::topLevelWidgets();
    QHash<QString, QSet<QString>> meanings; // key -> what it does
    const QSet<QString> shared{QStringLiteral("Ctrl+C"), QStringLiteral("Esc")};
    const auto meaning = [](const QString& text) {
        return QString(text).remove(u'&').remove(QStringLiteral(" …")).trimmed();
    };
    for (QWidget* top : all) {
        for (QAction* action : top->findChildren<QAction*>()) {
            for (const QKeySequence& key : action->shortcuts())
                meanings[key.toString(QKeySequence::PortableText)] << meaning(action->text());
        }
    }
    QHash<QString, int> windowsWithKey;
    for (QWidget* top : all) {
        QSet<QString> keys;
        for (QAction* action : top->findChildren<QAction*>()) {
            for (const QKeySequence& key : action->shortcuts())
                keys << key.toString(QKeySequence::PortableText);
        }
        for (QShortcut* shortcut : top->findChildren<QShortcut*>())
            keys << shortcut->key().toString(QKeySequence::PortableText);
        for (const QString& key : keys)
            ++windowsWithKey[key];
    }
    for (auto it = meanings.cbegin(); it != meanings.cend(); ++it) {
        QVERIFY2(it.value().size() == 1 || shared.contains(it.key()),
                 qPrintable(it.key() + QStringLiteral(": ") +
                            QStringList(it.value().values()).join(u'/')));
    }
    for (auto it = windowsWithKey.cbegin(); it != windowsWithKey.cend(); ++it)
        QVERIFY2(it.value() == 1 || shared.contains(it.key()), qPrintable(it.key()));
    QVERIFY(meanings.contains(QStringLiteral("Ctrl+Shift+T")));
    QCOMPARE(meanings.value(QStringLiteral("Ctrl+T")),
             QSet<QString>{QStringLiteral("Test wählen")});
}

// The case's keys work from the table windows and the profile as from the main window: Ctrl+S
// saves (asking for a name the first time), Ctrl+Shift+S asks again, Ctrl+N starts a new case.
void CaseFileWindowTest::caseKeysInEveryWindow_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("invariance table") << QStringLiteral("invariance");
    QTest::newRow("classification table") << QStringLiteral("classification");
    QTest::newRow("profile") << QStringLiteral("profile");
}

void CaseFileWindowTest::caseKeysInEveryWindow()
{
    QFETCH(QString, window);
    Answering asker;
    asker.answer = QStringLiteral("Verwerfen");
    ScopedAsker installed(asker);
    const QString path = windows->StatePath(QStringLiteral("Fall Schmidt.mirelo"));
    answerFilesWith(path);
    addRows();
    QWidget* active = nullptr;
    if (window == QLatin1String("invariance")) {
        active = &windows->FTabelle();
    } else {
        active = &windows->FTabelle2();
    }
    active->show();
    if (window == QLatin1String("profile")) {
        active->findChild<QAction*>(QStringLiteral("ProfilAnzeigen"))->trigger();
        active = active->findChild<QWidget*>(QStringLiteral("FProfil"));
        QVERIFY(active != nullptr);
    }
    active->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(active));

    QTest::keyClick(active, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(fileQuestions, 1);
    QVERIFY(ReadCaseFile(path).tables);
    QVERIFY(windows->MainProg().windowTitle().endsWith(QStringLiteral("Fall Schmidt.mirelo[*]")));
    QTest::keyClick(active, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(fileQuestions, 2);
    QTest::keyClick(active, Qt::Key_N, Qt::ControlModifier);
    QTRY_COMPARE(windows->MainProg().windowTitle(), kTitle);
    QCOMPARE(windows->Tables().Classification().RecordCount(), 0);
}

// The first save of a case proposes a name that says what the file is, in the user's documents
// folder (the home folder when there is none), and never the name of a file already there.
void CaseFileWindowTest::saveProposesADatedName_data()
{
    QTest::addColumn<bool>("documents");    // the home folder has a documents folder
    QTest::addColumn<QStringList>("taken"); // files already in it
    QTest::addColumn<QString>("proposed");  // %1: the day's date
    QTest::newRow("documents folder") << true << QStringList() << "Documents/Fall %1.mirelo";
    QTest::newRow("no documents folder") << false << QStringList() << "Fall %1.mirelo";
    QTest::newRow("name taken twice") << true << QStringList{"Fall %1.mirelo", "Fall %1 (2).mirelo"}
                                      << "Documents/Fall %1 (3).mirelo";
}

void CaseFileWindowTest::saveProposesADatedName()
{
    QFETCH(bool, documents);
    QFETCH(QStringList, taken);
    QFETCH(QString, proposed);
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", oldHome);
        if (oldConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldConfig);
    });
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString folder = documents ? home.filePath(QStringLiteral("Documents")) : home.path();
    QVERIFY(QDir().mkpath(folder));
    for (const QString& name : taken) {
        QFile file(QDir(folder).filePath(name.arg(day)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    FileDialogAnswerer asked(std::nullopt); // the user cancels
    addRows();
    QVERIFY(!windows->Case().Save());
    QCOMPARE(asked.Asked(), 1);
    QCOMPARE(asked.questions.front().start, home.filePath(proposed.arg(day)));
}

// Once a case is open, the export and import dialogs start in its folder; before that, in the
// folder of the last file named in a dialog.
void CaseFileWindowTest::dialogsStartBesideTheCase()
{
    QTemporaryDir elsewhere;
    const QString caseFile = windows->StatePath(QStringLiteral("Fall Weber.mirelo"));
    addRows();
    TFTabelle& table = windows->FTabelle2();
    QVERIFY(ShowActive(table));
    auto* save = Control<QPushButton>(&table, "BSave");
    {
        FileDialogAnswerer asked(elsewhere.filePath(QStringLiteral("bericht.htm")));
        QTest::mouseClick(save, Qt::LeftButton);
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(asked.Asked(), 2);
        QCOMPARE(asked.questions[1].start, elsewhere.path()); // where the user just was
        QCOMPARE(windows->MainProg().statusBar()->currentMessage(),
                 QStringLiteral("Tabelle als „bericht.htm“ gespeichert"));
    }
    answerFilesWith(caseFile);
    QVERIFY(windows->Case().Save());
    FileDialogAnswerer asked(std::nullopt);
    QTest::mouseClick(save, Qt::LeftButton);
    windows->MainProg().findChild<QAction*>(QStringLiteral("KatalogImportieren"))->trigger();
    QCOMPARE(asked.Asked(), 2);
    for (const FileQuestion& question : asked.questions)
        QCOMPARE(question.start, QFileInfo(caseFile).absolutePath());
}

void CaseFileWindowTest::savedRowsNeedNoQuestionAtTheEnd()
{
    Answering asker;
    ScopedAsker installed(asker);
    const QString path = windows->StatePath(QStringLiteral("Fall Müller.mirelo"));
    answerFilesWith(path);
    addRows();
    TMainProg& main = windows->MainProg();
    QVERIFY(main.isActiveWindow());

    QTest::keyClick(&main, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(fileQuestions, 1); // no file yet: "Fall speichern" asks as "… unter" does
    QCOMPARE(main.windowTitle(), kTitle + QStringLiteral(" – Fall Müller.mirelo[*]"));
    QVERIFY(!main.isWindowModified());
    const CaseReading saved = ReadCaseFile(path);
    QVERIFY(saved.tables);
    QCOMPARE(saved.tables->at(1).Record(1), Row(QStringLiteral("kl")));

    // Nothing is exported, everything is in the case: no question, and the end leaves no
    // journal to offer at the next start.
    QVERIFY(windows->Tables().FlushJournal());
    const QString journal = windows->Tables().JournalPath();
    QVERIFY(QFile::exists(journal));
    QVERIFY(windows->Guard().MayQuit());
    QCOMPARE(asker.seen, QStringList());
    windows->End();
    QVERIFY(!QFile::exists(journal));

    // A second Ctrl+S on the next start's case writes the file again without asking.
    windows->Create();
    answerFilesWith(path);
    QVERIFY(windows->Case().OpenFile(path));
    QVERIFY(windows->Case().Save());
    QCOMPARE(fileQuestions, 0);
}

// A logout or "kill PID" ends the program without a question: with every row in the open case
// it leaves no journal (and no question at the next start); a row the case does not hold keeps
// the journal, as before.
void CaseFileWindowTest::endWithoutQuestion_data()
{
    QTest::addColumn<bool>("changedAfterSave");
    QTest::newRow("everything saved") << false;
    QTest::newRow("a row added after the save") << true;
}

void CaseFileWindowTest::endWithoutQuestion()
{
    QFETCH(bool, changedAfterSave);
    Answering asker;
    ScopedAsker installed(asker);
    answerFilesWith(windows->StatePath(QStringLiteral("Fall.mirelo")));
    addRows();
    QVERIFY(windows->Case().Save());
    if (changedAfterSave)
        QVERIFY(windows->Tables().Classification().AddRecord(Row(QStringLiteral("neu"))));
    QVERIFY(windows->Tables().FlushJournal());
    const QString journal = windows->Tables().JournalPath();

    windows->Guard().EndWithoutQuestion();
    windows->End();
    QCOMPARE(asker.seen, QStringList());
    QCOMPARE(QFile::exists(journal), changedAfterSave);
}

// Two programs on one case: A saves, B (which opened the case before A's save) saves after it.
// B is asked before A's rows could be lost; under another name (the default) keeps both cases,
// overwriting is B's choice, cancelling leaves A's file. A saving again after its own save is
// not asked.
void CaseFileWindowTest::caseSavedByAnotherProgram_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("inFile"); // the classification names the case file holds
    QTest::addColumn<bool>("otherFile");     // B's rows went to a file of their own

    QTest::newRow("under another name")
        << "Unter anderem Namen speichern …" << QStringList{"kl", "von A"} << true;
    QTest::newRow("overwrite") << "Überschreiben" << QStringList{"kl", "von B"} << false;
    QTest::newRow("cancel") << "Abbrechen" << QStringList{"kl", "von A"} << false;
    QTest::newRow("Escape") << "" << QStringList{"kl", "von A"} << false;
}

void CaseFileWindowTest::caseSavedByAnotherProgram()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, inFile);
    QFETCH(bool, otherFile);

    Answering asker;
    ScopedAsker installed(asker);
    const QString path = windows->StatePath(QStringLiteral("fall.mirelo"));
    const QString elsewhere = windows->StatePath(QStringLiteral("fall von B.mirelo"));
    answerFilesWith(path);
    addRows();
    QVERIFY(windows->Case().Save());

    TestWindows b;
    QVERIFY(b.Open());
    QVERIFY(b.Case().OpenFile(path));

    // A adds a row and saves: the file is still what A saved, no question.
    QVERIFY(windows->Tables().Classification().AddRecord(Row(QStringLiteral("von A"))));
    QVERIFY(windows->Case().Save());
    QCOMPARE(asker.seen, QStringList());

    // B adds a row and saves over A's save.
    QVERIFY(b.Tables().Classification().AddRecord(Row(QStringLiteral("von B"))));
    asker.answer = answer;
    answerFilesWith(elsewhere);
    const bool saved = b.Case().Save();
    QCOMPARE(asker.seen, QStringList{"CaseChangedQuestion"});
    QCOMPARE(asker.text, QStringLiteral("Der Fall „fall.mirelo“ wurde geändert, seit er hier "
                                        "geöffnet oder gespeichert wurde, etwa in einem anderen "
                                        "Mirelo-Fenster."));
    QCOMPARE(saved, answer == "Überschreiben" || otherFile);
    QCOMPARE(fileQuestions, otherFile ? 1 : 0);

    const auto names = [](const QString& file) {
        QStringList result;
        const CaseReading reading = ReadCaseFile(file);
        if (!reading.tables)
            return QStringList{reading.reason};
        const RecordStore& classification = reading.tables->at(1);
        for (int k = 1; k <= classification.RecordCount(); ++k)
            result << classification.Record(k)[0].section(u'.', 0, 0);
        return result;
    };
    QCOMPARE(names(path), inFile);
    QCOMPARE(QFile::exists(elsewhere), otherFile);
    if (otherFile) {
        QCOMPARE(names(elsewhere), (QStringList{"kl", "von B"}));
        QCOMPARE(b.Tables().Case().FilePath(), QFileInfo(elsewhere).absoluteFilePath());
    }
    // A, whose rows are in its file unless B overwrote them, saves on without a question only
    // while the file is still its own.
    asker.seen.clear();
    asker.answer = QStringLiteral("Abbrechen");
    QCOMPARE(windows->Case().Save(), answer != "Überschreiben");
    QCOMPARE(asker.seen,
             answer == "Überschreiben" ? QStringList{"CaseChangedQuestion"} : QStringList());
}

void CaseFileWindowTest::changeAfterTheSaveIsMarkedAndAsked()
{
    Answering asker;
    asker.answer = QStringLiteral("Abbrechen");
    ScopedAsker installed(asker);
    answerFilesWith(windows->StatePath(QStringLiteral("fall.mirelo")));
    addRows();
    QVERIFY(windows->Case().Save());
    QVERIFY(!windows->MainProg().isWindowModified());

    windows->Tables().Invariance().RemoveRecords(1, 1);
    QVERIFY(windows->MainProg().isWindowModified());
    QVERIFY(!windows->Guard().MayQuit());
    QCOMPARE(asker.seen, QStringList{QStringLiteral("QuitQuestion")});

    // An export after the save changes what the file would hold, but loses no row.
    QVERIFY(windows->Tables().Invariance().AddRecord(Row(QStringLiteral("inv"))));
    windows->Tables().Classification().MarkExported();
    QVERIFY(windows->MainProg().isWindowModified());
    QVERIFY(windows->Guard().MayQuit());
    QCOMPARE(asker.seen.size(), 1);
}

void CaseFileWindowTest::replacingUnsavedRows_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("rowsAfter");
    QTest::addColumn<bool>("saved");
    QTest::newRow("Abbrechen") << QStringLiteral("Abbrechen") << 2 << false;
    QTest::newRow("Verwerfen") << QStringLiteral("Verwerfen") << 0 << false;
    QTest::newRow("Speichern") << QStringLiteral("Speichern") << 0 << true;
}

void CaseFileWindowTest::replacingUnsavedRows()
{
    QFETCH(QString, answer);
    QFETCH(int, rowsAfter);
    QFETCH(bool, saved);

    Answering asker;
    asker.answer = answer;
    ScopedAsker installed(asker);
    const QString path = windows->StatePath(QStringLiteral("fall.mirelo"));
    answerFilesWith(path);
    addRows();

    QTest::keyClick(&windows->MainProg(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(asker.seen, QStringList{QStringLiteral("UnsavedCaseQuestion")});
    QCOMPARE(windows->Tables().Invariance().RecordCount() +
                 windows->Tables().Classification().RecordCount(),
             rowsAfter);
    QCOMPARE(QFile::exists(path), saved);
    if (saved)
        QCOMPARE(ReadCaseFile(path).tables->at(0).RecordCount(), 1);
    // A new case belongs to no file; empty tables replace nothing, so no second question.
    if (rowsAfter == 0) {
        QCOMPARE(windows->MainProg().windowTitle(), kTitle);
        QTest::keyClick(&windows->MainProg(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(asker.seen.size(), 1);
    }
}

void CaseFileWindowTest::openReplacesBothTables()
{
    TableStores tables;
    QVERIFY(tables[0].AddRecord(Row(QStringLiteral("a")), true));
    QVERIFY(tables[1].AddRecord(Row(QStringLiteral("b"))));
    QVERIFY(tables[1].AddRecord(Row(QStringLiteral("c"))));
    const QString path = windows->StatePath(QStringLiteral("alt.mirelo"));
    QVERIFY(WriteCaseFile(path, tables));
    answerFilesWith(path);
    Answering asker;
    ScopedAsker installed(asker);

    QTest::keyClick(&windows->MainProg(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(fileQuestions, 1);
    QCOMPARE(asker.seen, QStringList()); // empty tables: nothing to ask
    QCOMPARE(windows->Tables().Contents()[0].Record(1), Row(QStringLiteral("a")));
    QVERIFY(windows->Tables().Contents()[0].Exported(1));
    QCOMPARE(windows->Tables().Classification().RecordCount(), 2);
    QCOMPARE(windows->MainProg().windowTitle(), kTitle + QStringLiteral(" – alt.mirelo[*]"));
    QVERIFY(!windows->MainProg().isWindowModified());
}

void CaseFileWindowTest::damagedCaseLeavesTheTables()
{
    const QString path = windows->StatePath(QStringLiteral("kaputt.mirelo"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"format":"mirelo-case","version":1,"tables":[)");
    file.close();
    addRows();
    struct Texts : Asker {
        QMessageBox::ButtonRole Ask(QWidget*, const Message& message) override
        {
            seen << message.name + u':' + message.text + u'|' + message.informative;
            return message.name == QStringLiteral("UnsavedCaseQuestion")
                       ? ButtonAnswer(message, QStringLiteral("Verwerfen"))
                       : QMessageBox::AcceptRole;
        }
        QStringList seen;
    } asker;
    ScopedAsker installed(asker);
    answerFilesWith(path);

    windows->Case().Open();
    QCOMPARE(asker.seen.size(), 2);
    QVERIFY(asker.seen[0].startsWith(QStringLiteral("UnsavedCaseQuestion:")));
    QVERIFY2(asker.seen[1].contains(QStringLiteral("„%1“ kann nicht geöffnet werden.\n\nDie "
                                                   "Datei ist unvollständig oder beschädigt.")
                                        .arg(QDir::toNativeSeparators(path))),
             qPrintable(asker.seen[1]));
    // Discarded for a file that then could not be opened: the rows are still there.
    QCOMPARE(windows->Tables().Invariance().RecordCount(), 1);
    QCOMPARE(windows->MainProg().windowTitle(), kTitle);
}

void CaseFileWindowTest::reopenedCaseExportsTheSamePage()
{
    const QString path = windows->StatePath(QStringLiteral("Fall.mirelo"));
    // A classification row with its calculation, and an invariance row.
    const TabRecord wortschatz{
        "Wortschatz", "62", "50",    "10",
        "57",         "67", "P-M-K", "durchschnittlich - überdurchschnittlich"};
    const ClassificationSource source{62, 50, 10, 90, 10, 0};
    const auto exportPage = [this](TableKind kind, const QString& name) {
        TFTabelle& table =
            kind == TableKind::Invariance ? windows->FTabelle() : windows->FTabelle2();
        table.SetStampSource([] { return ExportStamp{"17.12.26", "21:00:00 UTC"}; });
        const QString page = windows->StatePath(name);
        if (!table.ExportHtml(page))
            return QByteArray();
        QFile file(page);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QVERIFY(windows->Tables().Classification().AddRecord(wortschatz, source));
    QVERIFY(windows->Tables().Invariance().AddRecord(Row(QStringLiteral("inv"))));
    QVERIFY(windows->Tables().Invariance().AddRecord(Row(QStringLiteral("zwei"))));
    const QByteArray before = exportPage(TableKind::Classification, QStringLiteral("seite.htm"));
    QVERIFY(!before.isEmpty());
    answerFilesWith(path);
    QTest::keyClick(&windows->MainProg(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(QFile::exists(path));
    Answering asker;
    ScopedAsker installed(asker);
    QVERIFY(windows->Guard().MayQuit());
    windows->End();

    // The next start, given the file as the command line gives it.
    QVERIFY(windows->Open());
    windows->Case().OpenNamed(path);
    QCOMPARE(asker.seen, QStringList());
    QCOMPARE(windows->Tables().Contents()[1].Source(1), std::optional(source));
    QCOMPARE(exportPage(TableKind::Classification, QStringLiteral("seite.htm")), before);
    QCOMPARE(windows->Tables().Invariance().RecordCount(), 2);
}

// What becomes of the case file between the save and the crash.
enum class AfterSave { Nothing, RowDeleted, FileGone, FileDamaged, NeverSaved };
Q_DECLARE_METATYPE(AfterSave)

void CaseFileWindowTest::restoredRowsKnowTheirCase_data()
{
    QTest::addColumn<AfterSave>("after");
    QTest::addColumn<bool>("named");    // the title names the case again
    QTest::addColumn<bool>("modified"); // and marks unsaved changes

    QTest::newRow("saved, then the crash") << AfterSave::Nothing << true << false;
    QTest::newRow("a row deleted after the save") << AfterSave::RowDeleted << true << true;
    QTest::newRow("the case file gone since") << AfterSave::FileGone << true << true;
    QTest::newRow("the case file damaged since") << AfterSave::FileDamaged << false << false;
    QTest::newRow("no case") << AfterSave::NeverSaved << false << false;
}

// The program crashes after the rows were saved in a case; the next start restores them, and
// the rows know their case again: the title names it, and "Fall speichern" writes into it.
void CaseFileWindowTest::restoredRowsKnowTheirCase()
{
    QFETCH(AfterSave, after);
    QFETCH(bool, named);
    QFETCH(bool, modified);

    const QString path = windows->StatePath(QStringLiteral("Fall Müller.mirelo"));
    answerFilesWith(path);
    addRows();
    if (after != AfterSave::NeverSaved)
        QVERIFY(windows->Case().Save());
    if (after == AfterSave::RowDeleted)
        windows->Tables().Invariance().RemoveRecords(1, 1);
    QVERIFY(windows->Tables().FlushJournal());
    const QByteArray damaged("{\"format\":\"mirelo-case\"");
    if (after == AfterSave::FileGone)
        QVERIFY(QFile::remove(path));
    if (after == AfterSave::FileDamaged)
        WriteFile(path, damaged);
    windows->End(); // without the question: the journal stays, as after a crash

    Answering asker;
    asker.answer = QStringLiteral("Wiederherstellen");
    ScopedAsker installed(asker);
    QVERIFY(windows->Open());
    windows->Guard().OfferRestore();
    QCOMPARE(asker.seen, QStringList{QStringLiteral("RestoreQuestion")});
    QCOMPARE(
        asker.informative.contains(QStringLiteral("Sie gehören zum Fall „Fall Müller.mirelo“.")),
        after != AfterSave::NeverSaved);
    QCOMPARE(windows->Tables().Classification().RecordCount(), 1);
    const QString case_ = QStringLiteral(" – Fall Müller.mirelo[*]");
    QCOMPARE(windows->MainProg().windowTitle(), named ? kTitle + case_ : kTitle);
    QCOMPARE(windows->MainProg().isWindowModified(), modified);
    QCOMPARE(windows->Tables().Case().FilePath(),
             named ? QFileInfo(path).absoluteFilePath() : QString());
    // The quit question comes exactly when rows would be lost.
    asker.answer = QStringLiteral("Abbrechen");
    QCOMPARE(windows->Guard().MayQuit(), named && !modified);

    // Saved again: into the case's own file without a question, or under a name asked for.
    const QString other = windows->StatePath(QStringLiteral("anderer.mirelo"));
    answerFilesWith(other);
    QVERIFY(windows->Case().Save());
    QCOMPARE(fileQuestions, named ? 0 : 1);
    const CaseReading saved = ReadCaseFile(named ? path : other);
    QVERIFY2(saved.tables, qPrintable(saved.reason));
    QVERIFY(SameRows(*saved.tables, windows->Tables().Contents()));
    if (after == AfterSave::FileDamaged)
        QCOMPARE(ReadAll(path), damaged); // not saved over without a question
    QVERIFY(!windows->MainProg().isWindowModified());
}

// What changes after the save.
enum class Change { RowAdded, ExportedRowAdded, RowDeleted };
Q_DECLARE_METATYPE(Change)

void CaseFileWindowTest::endWithChangesTheCaseDoesNotHold_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("lost"); // the rows the question names as lost, or nothing
    QTest::addColumn<bool>("ends");

    const QString added = QStringLiteral("Weder exportiert noch im Fall gespeichert sind:\n") +
                          QuotedUnbroken(QStringLiteral("Invarianzberechnung nach Huber")) +
                          QStringLiteral(": 1 Zeile\n\n");
    QTest::newRow("a row added, saved") << Change::RowAdded << "Speichern" << added << true;
    QTest::newRow("a row added, discarded") << Change::RowAdded << "Verwerfen" << added << true;
    QTest::newRow("a row added, cancelled") << Change::RowAdded << "Abbrechen" << added << false;
    // Nothing is lost but the case's changes: the question still offers to save them.
    QTest::newRow("an exported row added, saved")
        << Change::ExportedRowAdded << "Speichern" << QString() << true;
    QTest::newRow("a row deleted, discarded")
        << Change::RowDeleted << "Verwerfen" << QString() << true;
}

// The end with changes after the save: the question offers to save them into the case, and
// names the rows that neither an export nor the case holds.
void CaseFileWindowTest::endWithChangesTheCaseDoesNotHold()
{
    QFETCH(Change, change);
    QFETCH(QString, answer);
    QFETCH(QString, lost);
    QFETCH(bool, ends);

    const QString path = windows->StatePath(QStringLiteral("Fall Meier.mirelo"));
    answerFilesWith(path);
    addRows();
    QVERIFY(windows->Tables().Invariance().AddRecord(Row(QStringLiteral("zwei"))));
    QVERIFY(windows->Case().Save());
    answerFilesWith(path); // from here on, counts the questions for a name
    const QByteArray before = ReadAll(path);
    switch (change) {
    case Change::RowAdded:
        QVERIFY(windows->Tables().Invariance().AddRecord(Row(QStringLiteral("neu"))));
        break;
    case Change::ExportedRowAdded:
        QVERIFY(windows->Tables().Invariance().AddRecord(Row(QStringLiteral("neu"))));
        windows->Tables().Invariance().MarkExported();
        break;
    case Change::RowDeleted:
        windows->Tables().Invariance().RemoveRecords(1, 1);
        break;
    }

    Answering asker;
    asker.answer = answer;
    ScopedAsker installed(asker);
    QCOMPARE(windows->Guard().MayQuit(), ends);
    QCOMPARE(asker.seen, QStringList{QStringLiteral("QuitQuestion")});
    QCOMPARE(asker.text, QStringLiteral("Die Tabellen enthalten Änderungen, die nicht im Fall "
                                        "„Fall Meier.mirelo“ gespeichert sind."));
    QCOMPARE(asker.informative,
             lost + QStringLiteral("Sollen die Änderungen vor dem Beenden gespeichert werden?"));
    QCOMPARE(fileQuestions, 0); // saved into the case's own file

    // Saved, the file holds the rows as they are; otherwise it is as it was.
    if (answer == QStringLiteral("Speichern")) {
        const CaseReading saved = ReadCaseFile(path);
        QVERIFY2(saved.tables, qPrintable(saved.reason));
        QVERIFY(SameRows(*saved.tables, windows->Tables().Contents()));
        QVERIFY(!windows->MainProg().isWindowModified());
    } else {
        QCOMPARE(ReadAll(path), before);
    }
    // An end the user chose leaves no journal to offer; a cancelled one keeps the rows safe.
    QVERIFY(windows->Tables().FlushJournal());
    const QString journal = windows->Tables().JournalPath();
    windows->End();
    QCOMPARE(QFile::exists(journal), !ends);
}

MIRELO_WINDOW_TEST_MAIN(CaseFileWindowTest)
#include "casefile_test.moc"
