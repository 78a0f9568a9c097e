// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The journal on disk: every cell comes back as it was written, unreadable files are told
// apart, an unwritable folder is reported, and two programs never share a journal.
#include "filesizelimit.h"
#include "journal.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

using namespace mirelo;

namespace
{

// Each cell differs from the others of its row, so swapped or lost cells show up in a comparison.
// Row("R", 1) runs from "R 1.0" to "R 1.7", and the damaged journals below search for that last
// text.
TabRecord Row(const QString& tag, int k)
{
    // The tag goes in first, so it must hold no place marker such as %2, which the next arg()
    // would fill.
    TabRecord record;
    for (int c = 0; c < kTabColumns; ++c)
        record[c] = QStringLiteral("%1 %2.%3").arg(tag).arg(k).arg(c);
    return record;
}

// Ends the whole run if the file cannot be prepared. A QVERIFY in a helper would only leave the
// helper, and the test would go on without its file.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot prepare %s", qPrintable(path));
}

// A file that cannot be opened gives the same empty result as an empty file, so the tests compare
// against content that is not empty.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Everything a store holds, for comparing.
QStringList Dump(const RecordStore& store)
{
    // The count of deletions comes first, so two stores without rows still differ if their counts
    // do.
    QStringList lines{QStringLiteral("deleted %1").arg(store.DeletedSinceExport())};
    // Records are numbered from 1 to RecordCount(), unlike the cells, which start at 0.
    for (int k = 1; k <= store.RecordCount(); ++k) {
        const TabRecord& r = store.Record(k);
        QString source;
        if (const std::optional<ClassificationSource>& s = store.Source(k)) {
            // Hexadecimal: every bit of the numbers counts.
            source = QStringLiteral(" [source %1 %2 %3 %4 %5 %6]")
                         .arg(QString::number(s->score, 'a'), QString::number(s->mean, 'a'),
                              QString::number(s->sd, 'a'))
                         .arg(s->reliabilityHundredths)
                         .arg(s->alphaPercent)
                         .arg(s->decimals);
        }
        // The source and the export mark are added only where a row has them, so losing or
        // inventing either one changes the line.
        lines << QStringList(r.begin(), r.end()).join(u'|') + source +
                     (store.Exported(k) ? QStringLiteral(" [exported]") : QString());
    }
    return lines;
}

} // namespace

// Each test that writes files does so below a temporary folder of its own, so no journal or lock
// of one test can be found by the next.
class JournalTest : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void unreadable_data();
    void unreadable();
    void versionOneRowsHaveNoSource();
    void folder_data();
    void folder();
    void unwritableFolder_data();
    void unwritableFolder();
    void failedWriteKeepsLastContent();
    void runningProgramsKeepTheirJournals();
    void crashedProgramLeavesItsJournal();
    void removeAndSetAside();
};

void JournalTest::roundTrip_data()
{
    QTest::addColumn<JournalTables>("tables");

    // Puts one record into the first table and leaves the second empty, so these rows test the
    // cells alone.
    auto single = [](const TabRecord& record) {
        JournalTables tables;
        (void)tables[0].AddRecord(record);
        return tables;
    };
    QTest::newRow("umlauts") << single({"1", "Gedächtnis Übung ÄÖÜäöüß", "0.90", "100", "0.85",
                                        "0.93", "0.08", "Praktisch invariant (p<.05)"});
    QTest::newRow("outside Windows-1252")
        << single({"Ω", "😀 Emoji", "中文", "Ωmega", "€ „x“ – y", "\u0100", "", "\U0001F600"});
    // Length in characters and in UTF-16 units differ here: 44 "ä" and one emoji are 45 characters
    // but 46 units, and 45 emoji are 90 units. A limit counted in units would cut such cells.
    QTest::newRow("45-character cells")
        << single({QString(45, u'x'), QString(44, u'ä') + QStringLiteral("😀"),
                   QStringLiteral("😀").repeated(45), QString(45, u'9'), "a", "b", "c", "d"});
    // Quotes, backslashes and control characters must be escaped in JSON, and a cell that looks
    // like JSON itself must come back as plain text.
    QTest::newRow("markup, quotes, control characters")
        << single({"A<B & C>", "\"quoted\"", "back\\slash", "tab\there", "line\nbreak",
                   QString(QChar(1)), "{\"json\": []}", " leading and trailing "});

    // The export marks follow a different pattern in each table, so mixed-up tables would show: of
    // 100 rows, the first table has 33 marked (3, 6, up to 99), the second has the 50 from row 51
    // on.
    JournalTables full;
    for (int k = 1; k <= kMaxRecords; ++k) {
        (void)full[0].AddRecord(Row(QStringLiteral("Inv"), k), k % 3 == 0);
        (void)full[1].AddRecord(Row(QStringLiteral("Kl"), k), k > 50);
    }
    full[1].SetDeletedSinceExport(7);
    QTest::newRow("100 rows in each table, some exported") << full;

    JournalTables sources;
    (void)sources[0].AddRecord(Row(QStringLiteral("Inv"), 1));
    // The values are score, mean, SD, reliability in hundredths, error probability in percent and
    // decimals. They include 0.1 + 0.2, which as a double is not 0.3, the largest finite double, a
    // negative zero and the smallest positive double. An SD of 0 is allowed, a negative one is
    // refused further down.
    const ClassificationSource kept[] = {
        {62, 50, 10, 90, 10, 0},
        {87.25, 100, 15, 85, 5, 2},
        {0.1 + 0.2, -1e-300, 1.7976931348623157e308, 1, 5, 7},
        {-0.0, 0, 0, 99, 10, 1000},
        {4.9e-324, 123456789.123456789, 1.0 / 3.0, 50, 10, 3},
    };
    // Row k + 1 takes kept[k], and k == 2 marks the third row, so one row carries both a source
    // and an export mark.
    for (int k = 0; k < 5; ++k)
        (void)sources[1].AddRecord(Row(QStringLiteral("Kl"), k + 1), kept[k], k == 2);
    (void)sources[1].AddRecord(Row(QStringLiteral("Kl"), 6)); // no source
    QTest::newRow("classification rows with and without their source") << sources;

    // A table without rows can still have something to keep: the count of 2 deletions must survive
    // although no record is written.
    JournalTables deletedOnly;
    deletedOnly[1].SetDeletedSinceExport(2);
    QTest::newRow("no rows, deletions since the export") << deletedOnly;
    QTest::newRow("empty") << JournalTables{};
}

// Runs the same tables through two paths, first bytes and back in memory, then the files. A
// failure in the first part lies in the format, one only in the second lies in the handling of
// files.
void JournalTest::roundTrip()
{
    QFETCH(JournalTables, tables);

    // In memory.
    const JournalReading reading = ReadJournal(JournalBytes(tables));
    // Must come before the dereference below: on failure it leaves the function and shows the
    // reader's own reason.
    QVERIFY2(reading.tables, qPrintable(reading.problem));
    for (int t = 0; t < 2; ++t)
        QCOMPARE(Dump((*reading.tables)[t]), Dump(tables[t]));

    // Through the files: written by one program, found by the next start.
    QTemporaryDir dir;
    // Neither "state" nor "mirelo" exists yet, so the first write has to make both folders.
    const QString folder = dir.filePath(QStringLiteral("state/mirelo"));
    {
        // The block sets the end of the program. While the journal object lives, its file counts
        // as that of a running program and Find would not offer it.
        SessionJournal journal(folder);
        // Two writes through one object: the empty tables first, then the real ones. The second
        // must replace the first, not add to it or start another file.
        for (const JournalTables& content : {JournalTables{}, tables}) {
            const FileResult written = journal.Write(JournalBytes(content));
            QVERIFY2(written, qPrintable(written.error));
        }
        QVERIFY(journal.FilePath().startsWith(folder + QStringLiteral("/journal-")));
    } // the program ends without removing its journal
    const auto found = EarlierJournal::Find(folder);
    QCOMPARE(found.size(), std::size_t(1));
    const JournalReading fromDisk = found.front()->Read();
    QVERIFY2(fromDisk.tables, qPrintable(fromDisk.problem));
    for (int t = 0; t < 2; ++t)
        QCOMPARE(Dump((*fromDisk.tables)[t]), Dump(tables[t]));
}

// Starts from a valid journal and damages one thing per row, so that a refusal can be traced to
// that one rule. The expected text also tells the kinds of refusal apart: damaged, not a journal
// of this program, or from a newer version.
void JournalTest::unreadable_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem");

    JournalTables tables;
    for (int k = 1; k <= 3; ++k)
        (void)tables[0].AddRecord(Row(QStringLiteral("R"), k));
    const QByteArray good = JournalBytes(tables);
    const QString broken = QStringLiteral("unvollständig oder beschädigt");
    // Stops the run if the text to replace is absent. Without this, a change in how the journal is
    // written would leave the bytes intact, and the row would no longer test its rule. All
    // occurrences are replaced, not just the first.
    auto edited = [&good](const char* from, const char* to) {
        QByteArray bytes = good;
        if (!bytes.contains(from))
            qFatal("no %s in the journal", from);
        return bytes.replace(from, to);
    };

    QTest::newRow("empty file") << QByteArray() << broken;
    QTest::newRow("truncated") << good.left(good.size() / 2) << broken;
    QTest::newRow("cut before the last brace") << good.chopped(1) << broken;
    // The length is given because the first byte is a NUL, at which a plain C string would end.
    QTest::newRow("not JSON") << QByteArray("\x00\x01garbage", 9) << broken;
    QTest::newRow("a JSON array") << QByteArray("[1, 2]") << broken;
    QTest::newRow("another program's file")
        << edited("\"mirelo-journal\"", "\"other\"") << QStringLiteral("keine Sicherung");
    // Built from the constant, so the rows about the version keep working when the version number
    // is raised.
    const QByteArray version = "\"version\":" + QByteArray::number(kJournalVersion);
    QTest::newRow("newer version")
        << edited(version, "\"version\":" + QByteArray::number(kJournalVersion + 1))
        << QStringLiteral("neueren Version");
    QTest::newRow("version 0") << edited(version, "\"version\":0") << broken;
    QTest::newRow("version as text")
        << edited(version, "\"version\":\"" + QByteArray::number(kJournalVersion) + '"') << broken;
    QTest::newRow("version 1.5") << edited(version, "\"version\":1.5") << broken;
    QTest::newRow("no tables") << edited("\"tables\"", "\"tablez\"") << broken;
    QTest::newRow("mode 2") << edited("\"mode\":1", "\"mode\":2") << broken;
    // The second table's mode becomes 0 like the first one's. Both values are allowed in
    // themselves, but each table must come with its own mode.
    QTest::newRow("mode twice") << edited("\"mode\":1", "\"mode\":0") << broken;
    // Taking out the last cell leaves a comma before the bracket. The second replacement removes
    // it, so the text is valid JSON again and is refused for its seven cells, not for its syntax.
    QTest::newRow("seven cells") << edited("\"R 1.7\"", "").replace(",]", "]") << broken;
    QTest::newRow("a number as cell") << edited("\"R 1.7\"", "17") << broken;
    QTest::newRow("exported missing") << edited("\"exported\"", "\"exportiert\"") << broken;
    QTest::newRow("negative deletions")
        << edited("\"deletedSinceExport\":0", "\"deletedSinceExport\":-1") << broken;

    // A classification row whose source breaks the rules.
    JournalTables withSource;
    (void)withSource[1].AddRecord(Row(QStringLiteral("K"), 1),
                                  ClassificationSource{62.5, 50, 10, 90, 10, 1});
    // Uses a row with a valid source as the new starting point, since the journal above has no
    // source to damage.
    const QByteArray goodSource = JournalBytes(withSource);
    auto sourceEdited = [&goodSource](const char* from, const char* to) {
        QByteArray bytes = goodSource;
        if (!bytes.contains(from))
            qFatal("no %s in the journal", from);
        return bytes.replace(from, to);
    };
    // The old object moves to the unknown name "x", so the braces still match and only the kind of
    // "source" is wrong.
    QTest::newRow("source a number")
        << sourceEdited("\"source\":{", "\"source\":7,\"x\":{") << broken;
    // A row without a source leaves the member out; null is not another way to write that.
    QTest::newRow("source null") << sourceEdited("\"source\":{", "\"source\":null,\"x\":{")
                                 << broken;
    QTest::newRow("source without SD") << sourceEdited("\"sd\":10", "\"sD\":10") << broken;
    QTest::newRow("score as text")
        << sourceEdited("\"score\":62.5", "\"score\":\"62.5\"") << broken;
    QTest::newRow("negative SD") << sourceEdited("\"sd\":10", "\"sd\":-10") << broken;
    // Hundredths run up to 99 in the valid rows of the round trip, so 100 is just past the largest
    // value shown to be accepted.
    QTest::newRow("reliability 100")
        << sourceEdited("\"reliabilityHundredths\":90", "\"reliabilityHundredths\":100") << broken;
    QTest::newRow("reliability as a fraction")
        << sourceEdited("\"reliabilityHundredths\":90", "\"reliabilityHundredths\":0.9") << broken;
    // The valid rows use 5 and 10 percent. A 1 is a whole number too, yet it is refused, so the
    // kind of number alone is not enough.
    QTest::newRow("error probability 1")
        << sourceEdited("\"errorProbabilityPercent\":10", "\"errorProbabilityPercent\":1")
        << broken;
    QTest::newRow("negative decimals")
        << sourceEdited("\"decimals\":1", "\"decimals\":-1") << broken;
    QTest::newRow("decimals 1.5") << sourceEdited("\"decimals\":1", "\"decimals\":1.5") << broken;

    JournalTables tooMany;
    for (int k = 1; k <= kMaxRecords; ++k)
        (void)tooMany[0].AddRecord(Row(QStringLiteral("R"), k));
    QByteArray overfull = JournalBytes(tooMany);
    const QByteArray lastRecord =
        overfull.mid(overfull.lastIndexOf("{\"cells\""),
                     overfull.indexOf("]}]") - overfull.lastIndexOf("{\"cells\"") + 1);
    overfull.insert(overfull.lastIndexOf("{\"cells\""), lastRecord + ',');
    QTest::newRow("101 records") << overfull << broken;
}

// A damaged journal must give no tables at all, not the rows that could still be read, together
// with a reason the user can be shown.
void JournalTest::unreadable()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);

    const JournalReading reading = ReadJournal(bytes);
    QVERIFY(!reading.tables);
    QVERIFY2(reading.problem.contains(problem), qPrintable(reading.problem));
}

// The raw strings need the delimiter j, because a cell ends in a bracket followed by a quote,
// which would close a plain raw string early.
void JournalTest::versionOneRowsHaveNoSource()
{
    // A journal as version 1 wrote it; a "source" there is no member that version knew.
    const QByteArray versionOne =
        R"j({"format":"mirelo-journal","version":1,"tables":[)j"
        R"j({"deletedSinceExport":0,"mode":0,"records":[{"cells":["1","Gedächtnis","0.90","100",)j"
        R"j("0.85","0.93","0.08","Praktisch invariant (p<.05)"],"exported":true}]},)j"
        R"j({"deletedSinceExport":1,"mode":1,"records":[)j"
        R"j({"cells":["Wortschatz","62","50","10","58","66","P-M-K","überdurchschnittlich"],)j"
        R"j("exported":false},)j"
        R"j({"cells":["Rechnen","45","50","10","40","50","P-M-K","durchschnittlich"],)j"
        R"j("exported":false,"source":{"score":"ignored"}}]}]})j";
    const JournalReading reading = ReadJournal(versionOne);
    QVERIFY2(reading.tables, qPrintable(reading.problem));
    const JournalTables& tables = *reading.tables;
    QCOMPARE(tables[0].RecordCount(), 1);
    QVERIFY(tables[0].Exported(1));
    QCOMPARE(tables[1].RecordCount(), 2);
    QCOMPARE(tables[1].DeletedSinceExport(), 1);
    QCOMPARE(tables[1].Record(1)[0], QStringLiteral("Wortschatz"));
    QCOMPARE(tables[1].Record(2)[7], QStringLiteral("durchschnittlich"));
    // Row 2 does carry a "source" whose score is text. In a journal of the current version that is
    // refused as damaged; here it must be passed over without spoiling the rest.
    for (int k = 1; k <= 2; ++k)
        QCOMPARE(tables[1].Source(k), std::nullopt);

    // Written again, it is a journal of the current version, still without sources.
    const QByteArray rewritten = JournalBytes(tables);
    QVERIFY(rewritten.contains("\"version\":" + QByteArray::number(kJournalVersion)));
    // Writing raises the version but must not make up a source for rows that never had one.
    QVERIFY(!rewritten.contains("\"source\""));
}

void JournalTest::folder_data()
{
    QTest::addColumn<QByteArray>("state");
    QTest::addColumn<QString>("folder");

    const QString fallback = QDir::homePath() + QStringLiteral("/.local/state/mirelo");
    QTest::newRow("XDG_STATE_HOME") << QByteArray("/srv/zustand") << "/srv/zustand/mirelo";
    QTest::newRow("with a trailing slash") << QByteArray("/srv/zustand/") << "/srv/zustand/mirelo";
    // Set but empty, unlike the null array of the "unset" row. Both must lead to the folder below
    // the home folder.
    QTest::newRow("empty") << QByteArray("") << fallback;
    QTest::newRow("relative, which the rules ignore") << QByteArray("zustand") << fallback;
    QTest::newRow("unset") << QByteArray() << fallback;
}

void JournalTest::folder()
{
    QFETCH(QByteArray, state);
    QFETCH(QString, folder);

    const QByteArray old = qgetenv("XDG_STATE_HOME");
    // isNull() tells the "unset" row from the "empty" one; isEmpty() would be true for both and
    // test the same case twice.
    if (state.isNull())
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", state);
    const QString got = JournalFolder();
    qputenv("XDG_STATE_HOME", old);
    // Compared only after the environment is set back, since a failed QCOMPARE leaves the function
    // at once and would carry the row's folder into later tests.
    QCOMPARE(got, folder);
}

void JournalTest::unwritableFolder_data()
{
    QTest::addColumn<QString>("folder"); // below the temporary folder
    QTest::addColumn<QString>("reason");

    // A regular file where a folder should be stops root as anyone. The reason is the
    // program's own German sentence, never the system's text.
    QTest::newRow("parent is a regular file")
        << "datei/mirelo"
        << "kann nicht angelegt werden. Ein Teil des Pfades ist kein Ordner.";
    QTest::newRow("folder is a regular file")
        << "datei"
        << "kann nicht angelegt werden. Ein Teil des Pfades ist kein Ordner.";
    // An absolute path, which the test uses as it stands. Linux lets nobody make a folder in
    // /proc, not even root.
    QTest::newRow("in /proc") << "/proc/mirelo"
                              << "kann nicht angelegt werden. Der Ordner wurde nicht gefunden.";
}

void JournalTest::unwritableFolder()
{
    QFETCH(QString, folder);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    WriteFile(dir.filePath(QStringLiteral("datei")), "no folder");
    // A path that starts with a slash is taken as given; the others are put below the temporary
    // folder, where "datei" is a regular file.
    SessionJournal journal(folder.startsWith(u'/') ? folder : dir.filePath(folder));
    FileResult written = journal.Write(JournalBytes(JournalTables{}));
    QVERIFY(!written);
    QVERIFY2(written.error.contains(reason), qPrintable(written.error));
    // Without a file there is no path to name, so an empty path tells callers that no journal
    // exists.
    QVERIFY(journal.FilePath().isEmpty());
    // Later writes fail the same way and change nothing.
    written = journal.Write(JournalBytes(JournalTables{}));
    QVERIFY(!written);
    // Hidden entries are listed too, so a lock or temporary file left by the failed attempts would
    // be noticed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList{"datei"});
}

void JournalTest::failedWriteKeepsLastContent()
{
    // A full disk: the write of the new content fails part-way, the journal keeps the last
    // content whole.
    QTemporaryDir dir;
    SessionJournal journal(dir.path());
    JournalTables small;
    (void)small[0].AddRecord(Row(QStringLiteral("R"), 1));
    QVERIFY(journal.Write(JournalBytes(small)));
    const QByteArray before = ReadAll(journal.FilePath());

    JournalTables big;
    for (int k = 1; k <= kMaxRecords; ++k)
        (void)big[0].AddRecord(Row(QStringLiteral("R"), k));
    FileResult written;
    {
        // The limit holds only inside this block, so the later write has room again. The 100 rows
        // have 800 cells of about 8 bytes or more each with quotes and comma, at least some 6400
        // bytes against the 4096 allowed, while the single row written before fits.
        FileSizeLimit limit(4096); // the full table is far larger
        written = journal.Write(JournalBytes(big));
    }
    QVERIFY(!written);
    // The message must name the journal itself, the path the user can look for, and not a
    // temporary file.
    QCOMPARE(written.error, QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden. Die "
                                           "Datei wird zu groß.")
                                .arg(QDir::toNativeSeparators(journal.FilePath())));
    QCOMPARE(ReadAll(journal.FilePath()), before);
    // A third entry would be the part-written new content left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // file, lock

    // The same object must be usable after a failure: the lock is still held, and the next write
    // replaces the old content.
    QVERIFY(journal.Write(JournalBytes(big))); // room again
    QCOMPARE(ReadJournal(ReadAll(journal.FilePath())).tables->at(0).RecordCount(), kMaxRecords);
}

// Two journal objects in one process play two running programs. They are held by pointers so that
// the first can be ended while the second goes on.
void JournalTest::runningProgramsKeepTheirJournals()
{
    QTemporaryDir dir;
    auto first = std::make_unique<SessionJournal>(dir.path());
    auto second = std::make_unique<SessionJournal>(dir.path());
    JournalTables one;
    (void)one[0].AddRecord(Row(QStringLiteral("first"), 1));
    JournalTables two;
    (void)two[1].AddRecord(Row(QStringLiteral("second"), 1));
    QVERIFY(first->Write(JournalBytes(one)));
    QVERIFY(second->Write(JournalBytes(two)));
    QVERIFY(first->FilePath() != second->FilePath());
    QCOMPARE(ReadAll(first->FilePath()), JournalBytes(one));
    QCOMPARE(ReadAll(second->FilePath()), JournalBytes(two));

    // A starting program sees no earlier journal while both run.
    QVERIFY(EarlierJournal::Find(dir.path()).empty());
    // Kept now, because the object that knows the path is destroyed on the next line.
    const QString firstPath = first->FilePath();
    first.reset(); // ends without removing its journal
    // Only the first journal may turn up, as the second is still in use. The result has to stay
    // alive until the last check, since it is what holds the journal taken.
    const auto found = EarlierJournal::Find(dir.path());
    QCOMPARE(found.size(), std::size_t(1));
    QCOMPARE(found.front()->Path(), firstPath);
    // Taken by this start, it is not offered to another one at the same time.
    QVERIFY(EarlierJournal::Find(dir.path()).empty());
}

void JournalTest::crashedProgramLeavesItsJournal()
{
    // A program that dies without cleaning up leaves its lock file behind; the lock names a
    // process that no longer runs, so the next start may take the journal.
    QTemporaryDir dir;
    JournalTables tables;
    (void)tables[0].AddRecord(Row(QStringLiteral("crash"), 1));
    // A real second process is needed, because the lock is judged by whether the process it names
    // still runs.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        auto* journal = new SessionJournal(dir.path()); // never deleted: the program "crashes"
        // _exit runs no destructors, so the lock stays, and the child's copy of the temporary
        // folder object does not delete the folder the parent still needs. The exit code carries
        // the result of the write to the parent.
        _exit(journal->Write(JournalBytes(tables)) ? 0 : 1);
    }
    int status = 0;
    // Waiting also clears the ended child from the process table. Until then its number would
    // still count as a running process, and the lock would look held.
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Shows that the lock really was left behind; otherwise the search below would prove nothing
    // about stale locks.
    QCOMPARE(QDir(dir.path()).entryList({"*.lock"}, QDir::Files | QDir::Hidden).size(), 1);

    const auto found = EarlierJournal::Find(dir.path());
    QCOMPARE(found.size(), std::size_t(1));
    QCOMPARE(Dump(found.front()->Read().tables->at(0)), Dump(tables[0]));
}

// The two ways a journal leaves the folder's search: removed at an orderly end, or renamed because
// it cannot be read.
void JournalTest::removeAndSetAside()
{
    QTemporaryDir dir;
    {
        SessionJournal journal(dir.path());
        QVERIFY(journal.Write(JournalBytes(JournalTables{})));
        journal.Remove(); // the orderly end
    }
    // Remove() must take the lock along with the journal, so the folder is checked with hidden
    // files included.
    QVERIFY(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    // Written by hand without a lock file: the name alone must be enough for Find to offer it.
    const QString path = dir.filePath(QStringLiteral("journal-1-2.json"));
    WriteFile(path, "{\"format\":\"mirelo-jou");
    {
        // The block ends the hold on the journal, so that its lock is gone before the files are
        // counted below.
        const auto found = EarlierJournal::Find(dir.path());
        QCOMPARE(found.size(), std::size_t(1));
        QVERIFY(!found.front()->Read().tables);
        const QString aside = found.front()->SetAside();
        QVERIFY(aside.startsWith(path + QStringLiteral(".broken-")));
        // Setting aside only renames: the damaged bytes must be kept unchanged under the new name.
        QCOMPARE(ReadAll(aside), QByteArray("{\"format\":\"mirelo-jou"));
        QVERIFY(!QFile::exists(path));
    }
    // Set aside, it is no journal any more; the lock went with the start that took it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    // The new name still begins like a journal's, so Find must go by the ending too, or each start
    // would offer the same damaged file again.
    QVERIFY(EarlierJournal::Find(dir.path()).empty());
}

// Runs with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(JournalTest)
#include "journal_test.moc"
