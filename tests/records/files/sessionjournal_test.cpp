// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The journal on disk: every cell comes back as it was written, unreadable files are told
// apart, an unwritable folder is reported, and two programs never share a journal.
#include "calc/numbers.h"
#include "records/files/journalformat_p.h"
#include "records/files/sessionjournal.h"
#include "records/recordcompose.h"
#include "tests/support/classificationrows.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/recordfiles.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

using namespace mirelo;

namespace
{

// Every cell gets its own text, so a swapped, shifted or missing cell shows up. Row("Inv", 3)
// starts with "Inv 3.0" and "Inv 3.1".
TabRecord Row(const QString& tag, int k)
{
    TabRecord record;
    for (int c = 0; c < kTabColumns; ++c)
        record[c] = QStringLiteral("%1 %2.%3").arg(tag).arg(k).arg(c);
    return record;
}

// A classification row as the main window makes it, from the texts typed into its fields.
std::pair<TabRecord, ClassificationSource> Classified(const QString& name, const char* score,
                                                      const char* mean, const char* sd,
                                                      int reliability, int alphaIndex, int nksDigit)
{
    // Cells and source are derived from the same check and therefore agree. ReadJournal compares
    // the two and drops a source that does not fit its cells.
    const ClassificationCheck check =
        TypedClassification(score, mean, sd, reliability, alphaIndex, nksDigit);
    return {MakeClassificationRecord(name, check), MakeClassificationSource(check)};
}

QByteArray Fixture(const char* name)
{
    const QByteArray bytes = ReadAll(QStringLiteral(RECORDS_JOURNAL_FIXTURES "/") + name);
    // A missing fixture and an empty one look alike here; both stop the run, so no test goes on
    // with nothing to read.
    if (bytes.isEmpty())
        qFatal("no fixture %s", name);
    return bytes;
}

// The losses of a reading as text: "1:3 source" is row 3 of the classification table back
// without its source, "0:2 left" row 2 of the invariance table left out.
QString LossText(const std::vector<JournalRowLoss>& losses)
{
    QStringList parts;
    for (const JournalRowLoss& loss : losses)
        parts << QStringLiteral("%1:%2 %3")
                     .arg(loss.table)
                     .arg(loss.row)
                     .arg(loss.kind == JournalRowLoss::Kind::WithoutSource ? "source" : "left");
    return parts.join(QStringLiteral(", "));
}

// What a program left when it ended between writing "<journal>.new" and renaming it.
enum class Left { NewerComplete, OnlyComplete, Torn, OnlyTorn, OlderComplete };

// What ReadJournal makes of `bytes`, in the terms of a summary.
QString Verdict(JournalContent content, const QString& problem)
{
    // Indexed by the number of the enumerator: these texts have to stand in the order in which
    // JournalContent declares its values.
    static const char* const names[] = {"unreadable", "newer", "no rows", "no row readable",
                                        "rows"};
    const QString name = QString::fromLatin1(names[static_cast<int>(content)]);
    return problem.isEmpty() ? name : name + QStringLiteral(": ") + problem;
}

} // namespace

Q_DECLARE_METATYPE(Left)

class JournalTest : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void unreadable_data();
    void unreadable();
    void versionOneRowsHaveNoSource();
    void soundFixtureComesBackWhole();
    void rowLosses_data();
    void rowLosses();
    void caseFile_data();
    void caseFile();
    void largestJournalIsWithinTheLimit();
    void summary_data();
    void summary();
    void summaryAgreesAfterEveryOneByteEdit();
    void folder_data();
    void folder();
    void unwritableFolder_data();
    void unwritableFolder();
    void failedWriteKeepsLastContent();
    void runningProgramsKeepTheirJournals();
    void crashedProgramLeavesItsJournal();
    void removeAndSetAside();
    void interruptedWrite_data();
    void interruptedWrite();
    void filesAreTheUsersAlone();
    void oldSetAsideFilesGo();
    void oddFilesAreNotRead_data();
    void oddFilesAreNotRead();
    void linkAtNewIsNotFollowed();
    void locks_data();
    void locks();
    void readOnlyFolderIsNamed();
};

void JournalTest::roundTrip_data()
{
    QTest::addColumn<TableStores>("tables");

    // Puts the row into the invariance table and leaves the other one empty.
    auto single = [](const TabRecord& record) {
        TableStores tables;
        (void)tables[0].AddRecord(record);
        return tables;
    };
    QTest::newRow("umlauts") << single({"1", "Gedächtnis Übung ÄÖÜäöüß", "0.90", "100", "0.85",
                                        "0.93", "0.08", "Praktisch invariant (p<.05)"});
    QTest::newRow("outside Windows-1252")
        << single({"Ω", "😀 Emoji", "中文", "Ωmega", "€ „x“ – y", "\u0100", "", "\U0001F600"});
    // The length is meant in characters, not UTF-16 units: 44 umlauts and an emoji are 45
    // characters in 46 units, and 45 emojis take 90.
    QTest::newRow("45-character cells")
        << single({QString(45, u'x'), QString(44, u'ä') + QStringLiteral("😀"),
                   QStringLiteral("😀").repeated(45), QString(45, u'9'), "a", "b", "c", "d"});
    // Everything JSON has to escape, and text that looks like JSON or HTML itself. The blanks at
    // both ends must not be trimmed.
    QTest::newRow("markup, quotes, control characters")
        << single({"A<B & C>", "\"quoted\"", "back\\slash", "tab\there", "line\nbreak",
                   QString(QChar(1)), "{\"json\": []}", " leading and trailing "});

    // Both tables at their limit, with different patterns of exported rows: every third one here,
    // those after the 50th there. A flag stored with the wrong row or table would show.
    TableStores full;
    for (int k = 1; k <= kMaxRecords; ++k) {
        (void)full[0].AddRecord(Row(QStringLiteral("Inv"), k), k % 3 == 0);
        (void)full[1].AddRecord(Row(QStringLiteral("Kl"), k), k > 50);
    }
    full[1].SetDeletedSinceExport(7);
    QTest::newRow("100 rows in each table, some exported") << full;

    TableStores sources;
    (void)sources[0].AddRecord(Row(QStringLiteral("Inv"), 1));
    // Rows as the main window makes them, with numbers whose every bit counts, and the most
    // decimals a row can have: bounds cut to the cell's 45 characters.
    const std::pair<TabRecord, ClassificationSource> kept[] = {
        Classified("Wortschatz", "62", "50", "10", 90, 0, 0),
        Classified("Rechnen", "87.25", "100", "15", 85, 1, -2),
        Classified("Summe", "0.30000000000000004", "-1e-300", "0.3333333333333333", 1, 1, -7),
        Classified("Null", "-0", "0", "0", 99, 0, -kMaxSourceDecimals),
        Classified("Drittel", "123456789.123456789", "123456789.123456789",
                   "0.333333333333333314829616256247390992939472198486328125", 50, 0, -3),
    };
    // The bound is the number of entries in kept and has to grow with it. Only the third row
    // counts as exported.
    for (int k = 0; k < 5; ++k)
        (void)sources[1].AddRecord(kept[k].first, kept[k].second, k == 2);
    (void)sources[1].AddRecord(Row(QStringLiteral("Kl"), 6)); // no source
    QTest::newRow("classification rows with and without their source") << sources;

    // The number of deletions has to survive even when no row is left to go with it.
    TableStores deletedOnly;
    deletedOnly[1].SetDeletedSinceExport(2);
    QTest::newRow("no rows, deletions since the export") << deletedOnly;
    QTest::newRow("empty") << TableStores{};
}

void JournalTest::roundTrip()
{
    QFETCH(TableStores, tables);

    // In memory.
    const JournalReading reading = ReadJournal(JournalBytes(tables));
    QVERIFY2(reading.tables, qPrintable(reading.reason));
    // Dump turns a table into something comparable, so a difference is reported with its content.
    for (int t = 0; t < 2; ++t)
        QCOMPARE(Dump((*reading.tables)[t]), Dump(tables[t]));

    // Through the files: written by one program, found by the next start.
    QTemporaryDir dir;
    // Neither "state" nor "mirelo" exists yet, so the first write has to create both levels.
    const QString folder = dir.filePath(QStringLiteral("state/mirelo"));
    {
        // The inner block ends the journal's life and with it its lock. While the object exists,
        // Find would not return the file.
        SessionJournal journal(folder);
        // Two writes through one object: the second must replace the empty content, and Find must
        // still see a single journal.
        for (const TableStores& content : {TableStores{}, tables}) {
            const FileResult written = journal.Write(JournalBytes(content));
            QVERIFY2(written, qPrintable(written.reason));
        }
        QVERIFY(journal.FilePath().startsWith(folder + QStringLiteral("/journal-")));
    } // the program ends without removing its journal
    const auto found = EarlierJournal::Find(folder);
    QCOMPARE(found.size(), std::size_t(1));
    const JournalReading fromDisk = found.front()->Read();
    QVERIFY2(fromDisk.tables, qPrintable(fromDisk.reason));
    for (int t = 0; t < 2; ++t)
        QCOMPARE(Dump((*fromDisk.tables)[t]), Dump(tables[t]));
}

void JournalTest::unreadable_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem");

    TableStores tables;
    for (int k = 1; k <= 3; ++k)
        (void)tables[0].AddRecord(Row(QStringLiteral("R"), k));
    const QByteArray good = JournalBytes(tables);
    const QString broken = QStringLiteral("unvollständig oder beschädigt");
    // Replaces every occurrence, so a change to "deletedSinceExport" hits both tables. A text that
    // no longer occurs ends the run; otherwise the test would go on with an undamaged journal.
    auto edited = [&good](const char* from, const char* to) {
        QByteArray bytes = good;
        if (!bytes.contains(from))
            qFatal("no %s in the journal", from);
        return bytes.replace(from, to);
    };

    QTest::newRow("empty file") << QByteArray() << broken;
    QTest::newRow("truncated") << good.left(good.size() / 2) << broken;
    QTest::newRow("cut before the last brace") << good.chopped(1) << broken;
    // The length is given because the data starts with a NUL, at which a C string would end.
    QTest::newRow("not JSON") << QByteArray("\x00\x01garbage", 9) << broken;
    QTest::newRow("a JSON array") << QByteArray("[1, 2]") << broken;
    QTest::newRow("another program's file")
        << edited("\"mirelo-journal\"", "\"other\"") << QStringLiteral("keine Sicherung");
    // Built from the constant, so these rows stay valid when the format gets its next version.
    const QByteArray version = "\"version\":" + QByteArray::number(kJournalVersion);
    QTest::newRow("newer version")
        << edited(version, "\"version\":" + QByteArray::number(kJournalVersion + 1))
        << QStringLiteral("neueren Version");
    QTest::newRow("version 0") << edited(version, "\"version\":0") << broken;
    QTest::newRow("version as text")
        << edited(version, "\"version\":\"" + QByteArray::number(kJournalVersion) + '"') << broken;
    QTest::newRow("version 1.5") << edited(version, "\"version\":1.5") << broken;
    // Far outside every whole-number type: checked before any conversion.
    QTest::newRow("version 1e300")
        << edited(version, "\"version\":1e300") << QStringLiteral("neueren Version");
    QTest::newRow("version -1e300") << edited(version, "\"version\":-1e300") << broken;
    // The largest 32-bit int is 2147483647. A conversion before the check could turn the number
    // into something that is not newer at all.
    QTest::newRow("version 3e9, beyond int")
        << edited(version, "\"version\":3000000000") << QStringLiteral("neueren Version");
    QTest::newRow("no tables") << edited("\"tables\"", "\"tablez\"") << broken;
    QTest::newRow("mode 2") << edited("\"mode\":1", "\"mode\":2") << broken;
    // After the change both tables claim mode 0: one table would be there twice and the other
    // missing.
    QTest::newRow("mode twice") << edited("\"mode\":1", "\"mode\":0") << broken;
    QTest::newRow("negative deletions")
        << edited("\"deletedSinceExport\":0", "\"deletedSinceExport\":-1") << broken;

    // "1e" lacks the digits of its exponent and is no JSON number.
    QTest::newRow("a number cut short")
        << edited("\"deletedSinceExport\":0", "\"deletedSinceExport\":1e") << broken;
    // Valid JSON, but beyond the largest double, which is about 1.8e308.
    QTest::newRow("deletions 1e400")
        << edited("\"deletedSinceExport\":0", "\"deletedSinceExport\":1e400") << broken;
    // A parser that keeps the last of two equal keys would see the right format and accept the
    // file. It has to be refused because it is ambiguous.
    QTest::newRow("a key twice at the top")
        << edited("\"format\":", "\"format\":\"other\",\"format\":") << broken;
    QTest::newRow("a key twice in a table")
        << edited("\"deletedSinceExport\":0", "\"deletedSinceExport\":1,\"deletedSinceExport\":0")
        << broken;

    TableStores tooMany;
    for (int k = 1; k <= kMaxRecords; ++k)
        (void)tooMany[0].AddRecord(Row(QStringLiteral("R"), k));
    QByteArray overfull = JournalBytes(tooMany);
    const QByteArray lastRecord =
        overfull.mid(overfull.lastIndexOf("{\"cells\""),
                     overfull.indexOf("]}]") - overfull.lastIndexOf("{\"cells\"") + 1);
    overfull.insert(overfull.lastIndexOf("{\"cells\""), lastRecord + ',');
    QTest::newRow("101 records") << overfull << broken;
}

void JournalTest::unreadable()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);

    const JournalReading reading = ReadJournal(bytes);
    QVERIFY(!reading.tables);
    // The reason is only searched for the phrase, so the sentence around it can change without
    // breaking these rows.
    QVERIFY2(reading.reason.contains(problem), qPrintable(reading.reason));
}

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
    QVERIFY2(reading.tables, qPrintable(reading.reason));
    const TableStores& tables = *reading.tables;
    QCOMPARE(tables[0].RecordCount(), 1);
    // Rows are counted from 1 and cells from 0, as the checks below show.
    QVERIFY(tables[0].Exported(1));
    QCOMPARE(tables[1].RecordCount(), 2);
    QCOMPARE(tables[1].DeletedSinceExport(), 1);
    QCOMPARE(tables[1].Record(1)[0], QStringLiteral("Wortschatz"));
    QCOMPARE(tables[1].Record(2)[7], QStringLiteral("durchschnittlich"));
    for (int k = 1; k <= 2; ++k)
        QCOMPARE(tables[1].Source(k), std::nullopt);

    // Written again, it is a journal of the current version, still without sources.
    const QByteArray rewritten = JournalBytes(tables);
    QVERIFY(rewritten.contains("\"version\":" + QByteArray::number(kJournalVersion)));
    QVERIFY(!rewritten.contains("\"source\""));
}

void JournalTest::soundFixtureComesBackWhole()
{
    // A journal laid out by hand, rows as the program makes them: every source matches its
    // cells, so nothing is lost.
    const JournalReading reading = ReadJournal(Fixture("sound.json"));
    QVERIFY2(reading.tables, qPrintable(reading.reason));
    QCOMPARE(LossText(reading.losses), QString());
    const TableStores& tables = *reading.tables;
    QCOMPARE(tables[0].RecordCount(), 2);
    QCOMPARE(tables[1].RecordCount(), 5);
    QCOMPARE(tables[1].DeletedSinceExport(), 1);
    for (int k = 1; k <= 5; ++k)
        QVERIFY(tables[1].Source(k).has_value());
    // The order is score, mean, SD, reliability in hundredths, error probability in percent,
    // decimals. The comparison is exact: 87.25 has to come back as the same double.
    QCOMPARE(tables[1].Source(2), (ClassificationSource{87.25, 100, 15, 85, 5, 2}));
}

void JournalTest::rowLosses_data()
{
    // Each row changes one sound journal of 2 invariance and 5 classification rows, so the two
    // counts tell whether the damage cost a whole row or only its source.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("losses"); // LossText
    QTest::addColumn<int>("invarianceRows");
    QTest::addColumn<int>("classificationRows");

    const QByteArray sound = Fixture("sound.json");
    // Wortschatz, row 1 of the classification table: cells 62 / 50 / 10, bounds 57 and 67.
    const QByteArray first =
        R"j("source": { "score": 62, "mean": 50, "sd": 10, "reliabilityHundredths": 90, "errorProbabilityPercent": 10, "decimals": 0 })j";
    auto edited = [&sound](const QByteArray& from, const QByteArray& to) {
        QByteArray bytes = sound;
        // Exactly one match is required: with none the journal would stay sound, and with several
        // more rows than the named one would be damaged.
        if (bytes.count(from) != 1)
            qFatal("not once in the fixture: %s", from.constData());
        return bytes.replace(from, to);
    };
    // Replaces the source of the first classification row by an object with the given members,
    // leaving its cells as they are.
    auto firstSource = [&](const char* members) {
        return edited(first, QByteArray(R"j("source": { )j") + members + " }");
    };
    // For sources that must be refused: whatever is wrong with them, the loss is "1:1 source" and
    // all 2 + 5 rows remain.
    auto withoutFirstSource = [&](const char* name, const char* members) {
        QTest::newRow(name) << firstSource(members) << "1:1 source" << 2 << 5;
    };

    // A source that breaks the rules: the row comes back, without it.
    QTest::newRow("source a text")
        << edited(first, R"j("source": "62 / 50 / 10")j") << "1:1 source" << 2 << 5;
    QTest::newRow("source a number") << edited(first, R"j("source": 7)j") << "1:1 source" << 2 << 5;
    QTest::newRow("source null") << edited(first, R"j("source": null)j") << "1:1 source" << 2 << 5;
    QTest::newRow("source an array")
        << edited(first, R"j("source": [62, 50, 10])j") << "1:1 source" << 2 << 5;
    // Starts with a comma, so it can follow directly on the score, the mean and the SD.
    const char* const rest =
        R"j(, "reliabilityHundredths": 90, "errorProbabilityPercent": 10, "decimals": 0)j";
    const QByteArray scoreMean = R"j("score": 62, "mean": 50)j";
    struct BadSource {
        const char* name;
        QByteArray members;
    };
    // The first entries break a rule on their own: a member is missing, has the wrong type or lies
    // out of range. The later ones are mostly valid numbers that do not reproduce the cells of the
    // row. Such a source would recalculate the row to something other than what it shows.
    const BadSource bad[] = {
        {"no SD", scoreMean + rest},
        {"score as text", QByteArray(R"j("score": "62", "mean": 50, "sd": 10)j") + rest},
        {"score 1e400", QByteArray(R"j("score": 1e400, "mean": 50, "sd": 10)j") + rest},
        {"SD 1e-400", scoreMean + R"j(, "sd": 1e-400)j" + rest},
        {"negative SD", scoreMean + R"j(, "sd": -10)j" + rest},
        {"reliability 0",
         scoreMean +
             R"j(, "sd": 10, "reliabilityHundredths": 0, "errorProbabilityPercent": 10, "decimals": 0)j"},
        {"reliability 100",
         scoreMean +
             R"j(, "sd": 10, "reliabilityHundredths": 100, "errorProbabilityPercent": 10, "decimals": 0)j"},
        {"reliability 101",
         scoreMean +
             R"j(, "sd": 10, "reliabilityHundredths": 101, "errorProbabilityPercent": 10, "decimals": 0)j"},
        {"reliability 90.5",
         scoreMean +
             R"j(, "sd": 10, "reliabilityHundredths": 90.5, "errorProbabilityPercent": 10, "decimals": 0)j"},
        {"reliability as a fraction",
         scoreMean +
             R"j(, "sd": 10, "reliabilityHundredths": 0.9, "errorProbabilityPercent": 10, "decimals": 0)j"},
        {"error probability 1",
         scoreMean +
             R"j(, "sd": 10, "reliabilityHundredths": 90, "errorProbabilityPercent": 1, "decimals": 0)j"},
        {"error probability 7",
         scoreMean +
             R"j(, "sd": 10, "reliabilityHundredths": 90, "errorProbabilityPercent": 7, "decimals": 0)j"},
        {"negative decimals",
         scoreMean +
             R"j(, "sd": 10, "reliabilityHundredths": 90, "errorProbabilityPercent": 10, "decimals": -1)j"},
        {"decimals 1.5",
         scoreMean +
             R"j(, "sd": 10, "reliabilityHundredths": 90, "errorProbabilityPercent": 10, "decimals": 1.5)j"},
        // Two such rows compared would need gigabytes; no row of the program has them.
        {"decimals 2^30",
         scoreMean +
             R"j(, "sd": 10, "reliabilityHundredths": 90, "errorProbabilityPercent": 10, "decimals": 1073741824)j"},
        // A sound source of another row: the cells show 62 / M = 50, SD = 10.
        {"another calculation", R"j("score": 130, "mean": 100, "sd": 15)j" + QByteArray(rest)},
        // The bounds stay 57 and 67, but the score cell shows 62.
        {"score behind the shown bounds",
         R"j("score": 62.4, "mean": 50, "sd": 10)j" + QByteArray(rest)},
        {"mean differs", R"j("score": 62, "mean": 50.5, "sd": 10)j" + QByteArray(rest)},
        // The bounds would read "56.8" and "67.2".
        {"one decimal more",
         scoreMean +
             R"j(, "sd": 10, "reliabilityHundredths": 90, "errorProbabilityPercent": 10, "decimals": 1)j"},
        {"another reliability",
         scoreMean +
             R"j(, "sd": 10, "reliabilityHundredths": 80, "errorProbabilityPercent": 10, "decimals": 0)j"},
        {"another error probability",
         scoreMean +
             R"j(, "sd": 10, "reliabilityHundredths": 90, "errorProbabilityPercent": 5, "decimals": 0)j"},
        // QJsonDocument keeps the last of two equal keys, here the matching one.
        {"score twice", R"j("score": 130, "score": 62, "mean": 50, "sd": 10)j" + QByteArray(rest)},
        {"score twice, once escaped",
         R"j("\u0073core": 130, "score": 62, "mean": 50, "sd": 10)j" + QByteArray(rest)},
    };
    for (const BadSource& b : bad)
        withoutFirstSource(b.name, b.members.constData());

    // A member of an unknown name does no harm: the source is kept and no loss is reported.
    QTest::newRow("unknown member in the source")
        << firstSource(R"j("score": 62, "mean": 50, "sd": 10, "note": "x")j" + QByteArray(rest))
        << "" << 2 << 5;
    // Invariance rows have no source. One that turns up there is dropped and reported, and the row
    // itself stays.
    QTest::newRow("a source on an invariance row")
        << edited(R"j("exported": true },)j", R"j("exported": true, )j" + first + " },")
        << "0:1 source" << 2 << 5;

    // A record that cannot be read is left out; the others come back.
    const QByteArray secondCells =
        R"j(["2", "Aufmerksamkeit", "0.80", "30", "0.61", "0.90", "0.29", "Nicht invariant (p<.05)"])j";
    // A row needs all its cells. With one missing it is left out rather than filled up with an
    // empty text.
    QTest::newRow("seven cells")
        << edited(secondCells, R"j(["2", "Aufmerksamkeit", "0.80", "30", "0.61", "0.90", "0.29"])j")
        << "0:2 left" << 1 << 5;
    QTest::newRow("a number as cell")
        << edited(secondCells,
                  R"j(["2", "Aufmerksamkeit", "0.80", 30, "0.61", "0.90", "0.29", "x"])j")
        << "0:2 left" << 1 << 5;
    QTest::newRow("cells no array")
        << edited(secondCells, R"j("2 Aufmerksamkeit")j") << "0:2 left" << 1 << 5;
    // The line break and the indentation belong to the text searched for, so this row depends on
    // the layout of the fixture.
    QTest::newRow("exported missing")
        << edited(R"j(, "0.61", "0.90", "0.29", "Nicht invariant (p<.05)"],
          "exported": false })j",
                  R"j(, "0.61", "0.90", "0.29", "Nicht invariant (p<.05)"] })j")
        << "0:2 left" << 1 << 5;
    // Unlike a doubled key at the top or in a table, which costs the whole journal, one inside a
    // record costs that record.
    QTest::newRow("exported twice")
        << edited(R"j("exported": true },)j", R"j("exported": true, "exported": true },)j")
        << "0:1 left" << 1 << 5;
    // One record turns into two bad ones: the number 17 at position 3 and an object without cells
    // at position 4. Losses name the position in the file, unreadable records included, and 4 of
    // the 5 rows remain.
    QTest::newRow("a record that is a number")
        << edited(R"j({ "cells": ["Merkfähigkeit")j", R"j(17, { "x": ["Merkfähigkeit")j")
        << "1:3 left, 1:4 left" << 2 << 4;

    // Several rows at once: each costs only itself.
    QByteArray several = edited(secondCells, R"j(["2"])j");
    // These two replacements are not checked for a match; the expected losses do that. The first
    // gives "1:1 source", the second "1:4 source" through a changed number of decimals.
    several.replace(first, R"j("source": null)j");
    several.replace(R"j("decimals": 3 })j", R"j("decimals": 4 })j");
    QTest::newRow("several rows") << several << "0:2 left, 1:1 source, 1:4 source" << 1 << 5;
}

void JournalTest::rowLosses()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, losses);
    QFETCH(int, invarianceRows);
    QFETCH(int, classificationRows);

    const JournalReading reading = ReadJournal(bytes);
    QVERIFY2(reading.tables, qPrintable(reading.reason));
    QCOMPARE(LossText(reading.losses), losses);
    const TableStores& tables = *reading.tables;
    QCOMPARE(tables[0].RecordCount(), invarianceRows);
    QCOMPARE(tables[1].RecordCount(), classificationRows);
    // The rows that came back keep their cells; a row keeps its source unless it lost it.
    int withSource = 0;
    for (int k = 1; k <= classificationRows; ++k)
        withSource += tables[1].Source(k).has_value() ? 1 : 0;
    const auto sourcesLost = std::count_if(
        reading.losses.cbegin(), reading.losses.cend(), [](const JournalRowLoss& loss) {
            // Losses in the invariance table and rows left out altogether do not count here:
            // neither lowers the number of sources among the classification rows that came back.
            return loss.table == 1 && loss.kind == JournalRowLoss::Kind::WithoutSource;
        });
    QCOMPARE(withSource, classificationRows - static_cast<int>(sourcesLost));
    // No change touches the last classification row, so it has to be the last one here too, even
    // where rows before it are gone.
    QCOMPARE(tables[1].Record(classificationRows)[0], QStringLiteral("Schreiben"));
    QCOMPARE(tables[1].DeletedSinceExport(), 1);

    // Written again, it reads back whole.
    const JournalReading again = ReadJournal(JournalBytes(tables));
    QVERIFY(again.tables);
    QCOMPARE(LossText(again.losses), QString());
}

void JournalTest::caseFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("caseFile"); // as read back

    TableStores tables;
    (void)tables[0].AddRecord(Row(QStringLiteral("R"), 1));
    // The way through the program: JournalBytes itself decides whether it keeps the path.
    const auto written = [&tables](const QString& path) { return JournalBytes(tables, path); };
    // The way round the program: any JSON value is put in as the case file. "version":2 has to be
    // what JournalBytes writes, or nothing is inserted.
    const auto member = [&tables](const QByteArray& json) {
        return JournalBytes(tables).replace("\"version\":2", "\"version\":2,\"caseFile\":" + json);
    };
    // The limit counts UTF-8 bytes, and ä takes two. With a limit of 10 this would be "/", 4
    // umlauts and "x": 1 + 8 + 1 = 10 bytes in only 6 characters.
    const QString longest = u'/' + QString(kMaxCaseFilePathBytes / 2 - 1, u'ä') + u'x';

    // What the program writes comes back as it was.
    QTest::newRow("umlauts and blanks")
        << written(QStringLiteral("/home/anna/Fälle/Fall Müller.mirelo"))
        << QStringLiteral("/home/anna/Fälle/Fall Müller.mirelo");
    QTest::newRow("quotes, backslashes, control characters, emoji")
        << written(QStringLiteral("/a\"b\\c\td\u0001😀.mirelo"))
        << QStringLiteral("/a\"b\\c\td\u0001😀.mirelo");
    QTest::newRow("the longest path") << written(longest) << longest;
    QTest::newRow("no case") << written(QString()) << QString();

    // What it does not keep it does not write.
    QTest::newRow("a byte too long") << written(longest + u'x') << QString();
    QTest::newRow("a relative path") << written(QStringLiteral("Fall.mirelo")) << QString();
    QTest::newRow("a NUL character")
        << written(QStringLiteral("/a") + QChar(0) + QStringLiteral("b")) << QString();

    // What another hand wrote: the rows come back, without their case.
    QTest::newRow("a number") << member("7") << QString();
    QTest::newRow("null") << member("null") << QString();
    QTest::newRow("an object") << member("{\"path\":\"/a\"}") << QString();
    // The reader applies the same rules as the writer, so a path the program would not write is
    // not accepted from a file either.
    QTest::newRow("a relative path, written by hand") << member("\"a/b.mirelo\"") << QString();
    QTest::newRow("a path with a NUL escape") << member("\"/a\\u0000b\"") << QString();
}

// A journal names the case file its rows belong to; a name it cannot keep costs only the name.
void JournalTest::caseFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, caseFile);

    const JournalReading reading = ReadJournal(bytes);
    QVERIFY2(reading.tables, qPrintable(reading.reason));
    QCOMPARE((*reading.tables)[0].RecordCount(), 1);
    // A case file that is dropped is not reported as a loss, for no row is affected.
    QVERIFY(reading.losses.empty());
    QCOMPARE(reading.caseFile, caseFile);
    // The start's summary of a journal that is not offered says the same, in one pass where the
    // name holds no long escape.
    QCOMPARE(SummariseJournal(bytes).content, JournalContent::Rows);
    if (!bytes.contains("\\u"))
        QCOMPARE(QuickJournalContent(bytes), std::optional(JournalContent::Rows));
}

void JournalTest::largestJournalIsWithinTheLimit()
{
    // The largest content the program writes: 2 x 100 rows of 45 characters that JSON writes
    // longest (a control character as "\u0001"), each with a source of long numbers.
    TableStores tables;
    TabRecord cells;
    // Each of these characters takes six bytes in JSON, so a cell of 45 characters grows to 270.
    for (QString& cell : cells)
        cell = QString(kMaxTabCellLength, QChar(1));
    // Numbers with 17 digits, exponents of three digits and, where possible, a sign: about the
    // longest text a double can turn into.
    const ClassificationSource source{
        -1.2345678901234567e-300, -2.2250738585072014e-308, 1.7976931348623157e308, 99, 10,
        kMaxSourceDecimals};
    for (int k = 1; k <= kMaxRecords; ++k) {
        // On reading, a source in this table would be dropped. It is added all the same, because
        // only the size of what is written matters here.
        QVERIFY(tables[0].AddRecord(cells, source, true));
        QVERIFY(tables[1].AddRecord(cells, source, true));
    }
    tables[1].SetDeletedSinceExport(1 << 30);
    // And the longest case file's name JSON writes longest.
    const QString caseFile = u'/' + QString(kMaxCaseFilePathBytes - 1, QChar(1));
    // A name that is not kept would be left out by JournalBytes, and the size measured below would
    // be too small.
    QVERIFY(KeepsAsCaseFile(caseFile));
    const QByteArray bytes = JournalBytes(tables, caseFile);
    QVERIFY(bytes.contains("\"caseFile\""));
    QVERIFY2(bytes.size() <= kMaxJournalContentBytes, qPrintable(QString::number(bytes.size())));
    QVERIFY(kMaxJournalContentBytes * 2 <= kMaxJournalBytes);
}

void JournalTest::summary_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("content"); // Verdict, without the problem
    // States whether QuickJournalContent answers at all. Where it gives no answer,
    // SummariseJournal must still reach the same verdict as a full reading.
    QTest::addColumn<bool>("onePass");    // told without reading in full

    TableStores tables;
    (void)tables[0].AddRecord(Row(QStringLiteral("R"), 1));
    // Cells that JSON writes with escapes and as UTF-8 of two, three and four bytes.
    (void)tables[0].AddRecord({QStringLiteral("2"), QStringLiteral("Zitat \"a\\b\" /"),
                               QStringLiteral("Gedächtnis"), QStringLiteral("Ω–€"),
                               QStringLiteral("😀"), QStringLiteral("0.93"), QStringLiteral("0.08"),
                               QStringLiteral("invariant")},
                              true);
    const auto [cells, source] =
        Classified(QStringLiteral("Wortschatz"), "62", "50", "10", 90, 0, 0);
    (void)tables[1].AddRecord(cells, source);
    tables[1].SetDeletedSinceExport(3);
    const QByteArray written = JournalBytes(tables);
    // The text must occur exactly once, so the name of the row says precisely what was changed.
    auto edited = [&written](const QByteArray& from, const QByteArray& to) {
        QByteArray bytes = written;
        if (bytes.count(from) != 1)
            qFatal("not once in the journal: %s", from.constData());
        return bytes.replace(from, to);
    };
    // Cuts out the first record, from its opening brace to the closing one before the next record;
    // the + 1 takes that brace along. It works because the first table has two rows.
    const QByteArray firstRecord =
        written.mid(written.indexOf("{\"cells\""),
                    written.indexOf("},{\"cells\"") - written.indexOf("{\"cells\"") + 1);

    // What this program writes and what it may find: one pass.
    QTest::newRow("written, rows in both tables") << written << "rows" << true;
    QTest::newRow("written, no rows") << JournalBytes(TableStores{}) << "no rows" << true;
    QTest::newRow("laid out by hand") << Fixture("sound.json") << "rows" << true;
    QTest::newRow("newer version") << edited("\"version\":2", "\"version\":3") << "newer" << true;
    // The version settles the matter before the tables are looked at, so a shape this program
    // cannot know does no harm.
    QTest::newRow("newer version, tables of another shape")
        << QByteArray(R"j({"format":"mirelo-journal","version":7,"tables":{"x":[1.5,null]}})j")
        << "newer" << true;
    // As a number 2.0 equals 2, so the version counts as current although it is written with a
    // decimal point.
    QTest::newRow("version 2.0") << edited("\"version\":2", "\"version\":2.0") << "rows" << true;
    QTest::newRow("members of a later program")
        << edited("\"version\":2", "\"version\":2,\"note\":{\"a\":[true,false,null,-0.5]}")
        << "rows" << true;
    // Four ways to spoil a record: no cells, a number instead of an object, a number among the
    // cells, and an "exported" that is neither true nor false.
    QTest::newRow("no record readable")
        << QByteArray(R"j({"format":"mirelo-journal","version":2,"tables":[{"mode":0,)j"
                      R"j("deletedSinceExport":0,"records":[{"cells":[],"exported":false},7,)j"
                      R"j({"cells":["1","2","3","4","5","6","7",8],"exported":false},)j"
                      R"j({"cells":["1","2","3","4","5","6","7","8"],"exported":null}]}]})j")
        << "no row readable" << true;
    QTest::newRow("one of two records readable")
        << edited(firstRecord, "{\"cells\":[],\"exported\":false}") << "rows" << true;
    // The score no longer fits the cells, which costs the source only. The summary is about rows,
    // and those are still there.
    QTest::newRow("a source that does not reproduce its cells")
        << edited("\"score\":62", "\"score\":63") << "rows" << true;

    // Where one pass is not sure: read in full, with the same answer.
    QTest::newRow("a key twice in a record")
        << edited("\"exported\":true", "\"exported\":true,\"exported\":true") << "rows" << false;
    QTest::newRow("a key twice at the top")
        << edited("\"version\":2", "\"version\":2,\"version\":2") << "unreadable" << false;
    // The escape stands for "v", so the key is "version" after all. The one pass does not decode
    // it and leaves the answer to the full reading.
    QTest::newRow("a key with an escape")
        << edited("\"version\":2", "\"\\u0076ersion\":2") << "rows" << false;
    QTest::newRow("a cell with a \\u escape")
        << edited("\"Gedächtnis\"", "\"Ged\\u00e4chtnis\"") << "rows" << false;
    // 3e0 is simply 3 for the full reading.
    QTest::newRow("a number with an exponent")
        << edited("\"deletedSinceExport\":3", "\"deletedSinceExport\":3e0") << "rows" << false;
    QTest::newRow("deletions 1e400")
        << edited("\"deletedSinceExport\":3", "\"deletedSinceExport\":1e400") << "unreadable"
        << false;
    QTest::newRow("a whole number of 16 digits")
        << edited("\"version\":2", "\"version\":1000000000000000") << "newer" << false;
    QTest::newRow("a byte order mark") << "\xEF\xBB\xBF" + written << "rows" << false;
    // The three bytes would encode U+D800, half of a surrogate pair, which UTF-8 does not allow.
    QTest::newRow("a surrogate in UTF-8")
        << edited("Gedächtnis", "Ged\xED\xA0\x80") << "unreadable" << false;
    // C0 AF is "/" stretched to two bytes. UTF-8 permits only the shortest form.
    QTest::newRow("an overlong UTF-8 sequence")
        << edited("Gedächtnis", "Ged\xC0\xAF") << "unreadable" << false;
    // EF BF BF is U+FFFF: valid UTF-8 for a code point that is no character. The full reading
    // takes it, the one pass will not decide.
    QTest::newRow("a noncharacter") << edited("Gedächtnis", "Ged\xEF\xBF\xBF") << "rows" << false;
    // JSON wants a tab in a text escaped. The full reading accepts it bare, and the one pass again
    // gives no answer.
    QTest::newRow("a control character in a text")
        << edited("Gedächtnis", "Ged\tchtnis") << "rows" << false;
    QTest::newRow("cut off") << written.chopped(1) << "unreadable" << false;
    QTest::newRow("something after the end") << written + " x"
                                             << "unreadable" << false;
    QTest::newRow("another program's file")
        << edited("\"mirelo-journal\"", "\"other\"") << "unreadable" << false;
    QTest::newRow("mode twice") << edited("\"mode\":1", "\"mode\":0") << "unreadable" << false;
    QTest::newRow("version 0") << edited("\"version\":2", "\"version\":0") << "unreadable" << false;
    QTest::newRow("empty file") << QByteArray() << "unreadable" << false;
}

void JournalTest::summary()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, content);
    QFETCH(bool, onePass);

    const JournalReading reading = ReadJournal(bytes);
    const JournalSummary summary = SummariseJournal(bytes);
    QCOMPARE(Verdict(ContentOf(reading), QString()), content);
    // A reason is expected for unreadable journals only. For readable and for newer ones the
    // summary has to leave it empty, which is why the reading's own reason is masked here.
    QCOMPARE(
        Verdict(summary.content, summary.reason),
        Verdict(ContentOf(reading), reading.tables || reading.newer ? QString() : reading.reason));
    QCOMPARE(QuickJournalContent(bytes).has_value(), onePass);
}

void JournalTest::summaryAgreesAfterEveryOneByteEdit()
{
    // A small journal with every kind of value, each of its bytes deleted, replaced or preceded
    // by bytes that matter to JSON: where the one pass answers, it answers as ReadJournal does.
    TableStores tables;
    (void)tables[0].AddRecord({QStringLiteral("1"), QStringLiteral("Gä\"😀"), QStringLiteral("x"),
                               QStringLiteral("y"), QStringLiteral("z"), QStringLiteral("0.9"),
                               QStringLiteral("0.1"), QStringLiteral("v")},
                              true);
    const auto [cells, source] = Classified(QStringLiteral("W"), "62", "50", "10", 90, 0, 0);
    (void)tables[1].AddRecord(cells, source);
    const QByteArray written = JournalBytes(tables);
    // The given length of 26 is one more than the 25 bytes spelled out, so the closing NUL of the
    // literal is one of the edits.
    const QByteArray edits(" \"\\/{}[],:-.0129etfnu\x01\xC3\xA4\xFF", 26);
    int answered = 0;
    int total = 0;
    // No answer is always acceptable, since the full reading follows then. A wrong answer is not.
    const auto check = [&](const QByteArray& bytes) {
        ++total;
        const std::optional<JournalContent> quick = QuickJournalContent(bytes);
        if (!quick)
            return true;
        ++answered;
        return *quick == ContentOf(ReadJournal(bytes));
    };
    // Each position gives 1 deletion, 26 replacements and 26 insertions, 53 variants in all; a
    // journal of 500 bytes would mean 26500 checks. Keep the sample small.
    for (qsizetype at = 0; at < written.size(); ++at) {
        // remove and insert change the array they are called on, so each works on a copy of its
        // own.
        QVERIFY2(check(QByteArray(written).remove(at, 1)), qPrintable(QString::number(at)));
        for (const char byte : edits) {
            QByteArray replaced = written;
            replaced[at] = byte;
            QVERIFY2(check(replaced), replaced.constData());
            QVERIFY2(check(QByteArray(written).insert(at, byte)), qPrintable(QString::number(at)));
        }
    }
    // Many edits leave a readable journal: the one pass must have answered for them.
    QVERIFY2(answered > total / 10,
             qPrintable(QStringLiteral("%1 of %2").arg(answered).arg(total)));
}

void JournalTest::folder_data()
{
    QTest::addColumn<QByteArray>("state");
    QTest::addColumn<QString>("folder");

    const QString fallback = QDir::homePath() + QStringLiteral("/.local/state/mirelo");
    // An absolute folder is used as it is, with the program's own folder below it.
    QTest::newRow("XDG_STATE_HOME") << QByteArray("/srv/zustand") << "/srv/zustand/mirelo";
    QTest::newRow("with a trailing slash") << QByteArray("/srv/zustand/") << "/srv/zustand/mirelo";
    // An empty array is not a null one: here the variable is set but has no content, while the
    // null array of the last row stands for a variable that is not set.
    QTest::newRow("empty") << QByteArray("") << fallback;
    QTest::newRow("relative, which the rules ignore") << QByteArray("zustand") << fallback;
    QTest::newRow("unset") << QByteArray() << fallback;
}

void JournalTest::folder()
{
    QFETCH(QByteArray, state);
    QFETCH(QString, folder);

    const QByteArray old = qgetenv("XDG_STATE_HOME");
    if (state.isNull())
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", state);
    const QString got = JournalFolder();
    // Put back before the comparison, because a failing QCOMPARE leaves the function at once. A
    // variable that was not set is left empty, which means the same folder.
    qputenv("XDG_STATE_HOME", old);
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
    QTest::newRow("in /proc") << "/proc/mirelo"
                              << "kann nicht angelegt werden. Der Ordner wurde nicht gefunden.";
}

void JournalTest::unwritableFolder()
{
    QFETCH(QString, folder);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    WriteFile(dir.filePath(QStringLiteral("datei")), "no folder");
    // Names with a leading slash are used as they stand; the others lie below the temporary
    // folder, next to or under the file "datei".
    SessionJournal journal(folder.startsWith(u'/') ? folder : dir.filePath(folder));
    FileResult written = journal.Write(JournalBytes(TableStores{}));
    QVERIFY(!written);
    QVERIFY2(written.reason.contains(reason), qPrintable(written.reason));
    // No path is named as long as no journal exists, so nobody can be pointed to a file that was
    // never made.
    QVERIFY(journal.FilePath().isEmpty());
    // Later writes fail the same way and change nothing.
    written = journal.Write(JournalBytes(TableStores{}));
    QVERIFY(!written);
    // Nothing but the file from the start of the test may be there: no half-made folder, no lock
    // and no ".new".
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList{"datei"});
}

void JournalTest::failedWriteKeepsLastContent()
{
    // A full disk: the write of the new content fails part-way, the journal keeps the last
    // content whole.
    QTemporaryDir dir;
    SessionJournal journal(dir.path());
    TableStores small;
    (void)small[0].AddRecord(Row(QStringLiteral("R"), 1));
    QVERIFY(journal.Write(JournalBytes(small)));
    // Taken from the disk, not from the store, so the comparison below is about the bytes of the
    // file.
    const QByteArray before = ReadAll(journal.FilePath());

    TableStores big;
    for (int k = 1; k <= kMaxRecords; ++k)
        (void)big[0].AddRecord(Row(QStringLiteral("R"), k));
    FileResult written;
    {
        // Holds only to the end of the block; the later write of the same table needs the room
        // again.
        FileSizeLimit limit(4096); // the full table is far larger
        written = journal.Write(JournalBytes(big));
    }
    QVERIFY(!written);
    QCOMPARE(written.reason, QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden. Die "
                                            "Datei wird zu groß.")
                                 .arg(QDir::toNativeSeparators(journal.FilePath())));
    QCOMPARE(ReadAll(journal.FilePath()), before);
    // A third file would be the remainder of the failed write.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // file, lock

    // One failure does not end the journal: the same object can write again as soon as there is
    // room.
    QVERIFY(journal.Write(JournalBytes(big))); // room again
    QCOMPARE(ReadJournal(ReadAll(journal.FilePath())).tables->at(0).RecordCount(), kMaxRecords);
}

void JournalTest::runningProgramsKeepTheirJournals()
{
    QTemporaryDir dir;
    // Held by pointers, so that one of the two can end in the middle of the test while the other
    // keeps running.
    auto first = std::make_unique<SessionJournal>(dir.path());
    auto second = std::make_unique<SessionJournal>(dir.path());
    TableStores one;
    (void)one[0].AddRecord(Row(QStringLiteral("first"), 1));
    TableStores two;
    (void)two[1].AddRecord(Row(QStringLiteral("second"), 1));
    QVERIFY(first->Write(JournalBytes(one)));
    QVERIFY(second->Write(JournalBytes(two)));
    QVERIFY(first->FilePath() != second->FilePath());
    QCOMPARE(ReadAll(first->FilePath()), JournalBytes(one));
    QCOMPARE(ReadAll(second->FilePath()), JournalBytes(two));

    // A starting program sees no earlier journal while both run.
    QVERIFY(EarlierJournal::Find(dir.path()).empty());
    // Remembered before the object is gone, to recognise its file among those found.
    const QString firstPath = first->FilePath();
    first.reset(); // ends without removing its journal
    // The result has to stay alive until the last check: its entries hold the lock that hides the
    // journal from the second search.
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
    TableStores tables;
    (void)tables[0].AddRecord(Row(QStringLiteral("crash"), 1));
    // A real process is needed: the lock records who holds it, and it only becomes stale when that
    // process has ended.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        auto* journal = new SessionJournal(dir.path()); // never deleted: the program "crashes"
        // _exit runs no destructors. The lock file therefore stays behind, and the child does not
        // delete the temporary folder the parent still needs. The exit code carries the result of
        // the write to the parent.
        _exit(journal->Write(JournalBytes(tables)) ? 0 : 1);
    }
    int status = 0;
    // Waiting also clears the ended child from the process table. Until then its process id would
    // still count as existing, and the lock would look held.
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Shows that the crash really left a lock; otherwise the search below would prove nothing.
    QCOMPARE(QDir(dir.path()).entryList({"*.lock"}, QDir::Files | QDir::Hidden).size(), 1);

    const auto found = EarlierJournal::Find(dir.path());
    QCOMPARE(found.size(), std::size_t(1));
    QCOMPARE(Dump(found.front()->Read().tables->at(0)), Dump(tables[0]));
}

void JournalTest::removeAndSetAside()
{
    QTemporaryDir dir;
    {
        SessionJournal journal(dir.path());
        QVERIFY(journal.Write(JournalBytes(TableStores{})));
        journal.Remove(); // the orderly end
    }
    // Hidden files are included, so a forgotten lock would be noticed as well.
    QVERIFY(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    const QString path = dir.filePath(QStringLiteral("journal-1-2.json"));
    // The file ends in the middle of its first value, as after an interrupted write, and cannot be
    // read.
    WriteFile(path, "{\"format\":\"mirelo-jou");
    {
        const auto found = EarlierJournal::Find(dir.path());
        QCOMPARE(found.size(), std::size_t(1));
        QVERIFY(!found.front()->Read().tables);
        const QString aside = found.front()->SetAside();
        QVERIFY(aside.startsWith(path + QStringLiteral(".broken-")));
        // Setting aside is a change of name only: the damaged bytes are kept as they were for
        // whoever wants to look at them.
        QCOMPARE(ReadAll(aside), QByteArray("{\"format\":\"mirelo-jou"));
        QVERIFY(!QFile::exists(path));
    }
    // Set aside, it is no journal any more; the lock went with the start that took it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    QVERIFY(EarlierJournal::Find(dir.path()).empty());
}

void JournalTest::interruptedWrite_data()
{
    QTest::addColumn<Left>("left");
    // Empty where there is nothing to offer; Exists must then be false.
    QTest::addColumn<QString>("offered"); // the first cell of the rows the journal offers
    // States whether an unusable ".new" is reported through TornNew. A complete one is never
    // reported, whether it won or was too old.
    QTest::addColumn<bool>("torn");

    QTest::newRow("complete .new, newer than the journal")
        << Left::NewerComplete << "neu 1.0" << false;
    QTest::newRow("complete .new of the first write") << Left::OnlyComplete << "neu 1.0" << false;
    QTest::newRow("torn .new beside the journal") << Left::Torn << "alt 1.0" << true;
    QTest::newRow("torn .new of the first write") << Left::OnlyTorn << QString() << true;
    QTest::newRow("complete .new older than the journal")
        << Left::OlderComplete << "alt 1.0" << false;
}

void JournalTest::interruptedWrite()
{
    QFETCH(Left, left);
    QFETCH(QString, offered);
    QFETCH(bool, torn);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("journal-7-7.json"));
    TableStores before;
    (void)before[0].AddRecord(Row(QStringLiteral("alt"), 1));
    // Adding the new row and then removing the first leaves one invariance row starting with "neu
    // 1.0". One cell is thus enough to tell the two contents apart.
    TableStores after = before;
    (void)after[1].AddRecord(Row(QStringLiteral("neu"), 1));
    (void)after[0].AddRecord(Row(QStringLiteral("neu"), 1));
    after[0].RemoveRecord(1);

    const bool withJournal = left != Left::OnlyComplete && left != Left::OnlyTorn;
    if (withJournal)
        WriteFile(path, JournalBytes(before));
    const QByteArray next = JournalBytes(after);
    const bool complete = left != Left::Torn && left != Left::OnlyTorn;
    // Without its last 20 bytes the JSON is not closed, so it cannot pass for a complete journal.
    WriteFile(path + QStringLiteral(".new"), complete ? next : next.left(next.size() - 20));
    const QDateTime now = QDateTime::currentDateTime();
    QFile journal(path);
    QFile newer(path + QStringLiteral(".new"));
    if (withJournal) {
        // ReadWrite keeps the content, where WriteOnly alone would empty the file. The file has to
        // be open for its time to be set.
        QVERIFY(journal.open(QIODevice::ReadWrite));
        // The ".new" was written just now. A journal dated 10 seconds back is older than it, one
        // dated 10 seconds ahead is newer; the distance keeps coarse file times from mattering.
        QVERIFY(journal.setFileTime(now.addSecs(left == Left::OlderComplete ? 10 : -10),
                                    QFileDevice::FileModificationTime));
        journal.close();
    }

    const auto found = EarlierJournal::Find(dir.path());
    QCOMPARE(found.size(), std::size_t(1));
    EarlierJournal& earlier = *found.front();
    // The journal goes by its plain name even when only the ".new" was found.
    QCOMPARE(earlier.Path(), path);
    QCOMPARE(earlier.TornNew().isEmpty(), !torn);
    QCOMPARE(earlier.Exists(), !offered.isEmpty());
    if (!offered.isEmpty()) {
        const JournalReading reading = earlier.Read();
        QVERIFY2(reading.tables, qPrintable(reading.reason));
        const RecordStore& first = reading.tables->at(0);
        QCOMPARE(first.RecordCount(), 1);
        QCOMPARE(first.Record(1)[0], offered);
    }
    if (torn) {
        // Takes the torn part away on its own; a journal beside it stays on offer.
        const QString aside = earlier.SetAsideTornNew();
        QVERIFY(aside.startsWith(path + QStringLiteral(".new.broken-")));
        QVERIFY(earlier.TornNew().isEmpty());
    }
    // Whatever was offered, no ".new" is left to be found again.
    QVERIFY(!QFile::exists(path + QStringLiteral(".new")));
    // Must also do no harm where there never was a journal, as after a torn first write.
    earlier.Remove();
    QVERIFY(!QFile::exists(path));
}

mode_t ModeOf(const QString& path)
{
    struct stat info {
    };
    // lstat looks at a link itself rather than at its target. The mask removes the file type and
    // leaves the permission bits; a failed call gives a value that equals no expected mode.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777
                                                                    : mode_t(-1);
}

void JournalTest::filesAreTheUsersAlone()
{
    // Names and scores of clients: no other user of the machine may read them, whatever the
    // umask, and a folder an older program made readable for all is closed.
    QTemporaryDir dir;
    // With this mask new files would normally get 0644 and new folders 0755. The stricter modes
    // below can therefore only come from the program itself.
    const mode_t oldMask = ::umask(022);
    const QString folder = dir.filePath(QStringLiteral("state/mirelo"));
    {
        SessionJournal journal(folder);
        QVERIFY(journal.Write(JournalBytes(TableStores{})));
        QCOMPARE(ModeOf(folder), mode_t(0700));
        // The folder above was created on the way and has to be closed just the same.
        QCOMPARE(ModeOf(dir.filePath(QStringLiteral("state"))), mode_t(0700));
        QCOMPARE(ModeOf(journal.FilePath()), mode_t(0600)); // the renamed ".new"
        QCOMPARE(ModeOf(journal.FilePath() + QStringLiteral(".lock")), mode_t(0600));
        // The second write puts a new file in the place of the first, so the mode has to be right
        // each time.
        QVERIFY(journal.Write(JournalBytes(TableStores{})));
        QCOMPARE(ModeOf(journal.FilePath()), mode_t(0600));
    }
    // From here on, the state an older program might have left: a folder and a journal that others
    // can read.
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
    const QString older = folder + QStringLiteral("/journal-1-1.json");
    WriteFile(older, "{\"format\":\"mirelo-jou");
    QVERIFY(::chmod(QFile::encodeName(older).constData(), 0644) == 0);
    {
        const auto found = EarlierJournal::Find(folder);
        // The journal of the block above, which ended without Remove, and the one just planted.
        QCOMPARE(found.size(), std::size_t(2));
        for (const auto& earlier : found)
            QCOMPARE(ModeOf(earlier->Path() + QStringLiteral(".lock")), mode_t(0600));
        // Searched by path, so the test does not depend on the order in which Find lists the
        // journals.
        const auto broken = std::find_if(found.begin(), found.end(),
                                         [&](const auto& j) { return j->Path() == older; });
        QVERIFY(broken != found.end());
        // Renaming alone would keep 0644, so setting aside has to tighten the mode too.
        const QString aside = (*broken)->SetAside();
        QCOMPARE(ModeOf(aside), mode_t(0600));
    }
    SessionJournal next(folder);
    QVERIFY(next.Write(JournalBytes(TableStores{})));
    // The folder was set to 0755 above; by the time a new program has written its journal, it is
    // closed again.
    QCOMPARE(ModeOf(folder), mode_t(0700));
    ::umask(oldMask);
}

void JournalTest::oldSetAsideFilesGo()
{
    QTemporaryDir dir;
    // A fixed time makes the limit exact: 30 days before it is 16 November 2026, 12:00:00.
    const QDateTime now =
        QDateTime::fromString(QStringLiteral("20261216-120000"), QStringLiteral("yyyyMMdd-HHmmss"));
    // The first two names lie one second on either side of the limit. The age is read from the
    // name, since all the files have just been written.
    const QStringList names{"journal-1-1.json.broken-20261116-115959",     // 30 days and a second
                            "journal-2-2.json.broken-20261116-120001",     // not quite 30 days
                            "journal-3-3.json.new.broken-20260101-000000", // a torn ".new"
                            "journal-4-4.json.broken-20200101-000000-2",   // a second one that day
                            "journal-5-5.json",                            // a journal
                            "notes.broken-20200101-000000"};               // not ours
    for (const QString& name : names)
        WriteFile(dir.filePath(name), "x");
    // The first, third and fourth go. Neither a live journal nor a file that only resembles the
    // pattern may be touched.
    QCOMPARE(RemoveOldSetAside(dir.path(), now), 3);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
             (QStringList{"journal-2-2.json.broken-20261116-120001", "journal-5-5.json",
                          "notes.broken-20200101-000000"}));
}

void JournalTest::oddFilesAreNotRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("problem");

    QTest::newRow("a link to a pipe") << "link to fifo"
                                      << "symbolische Verknüpfung";
    QTest::newRow("a pipe") << "fifo"
                            << "keine gewöhnliche Datei";
    QTest::newRow("a link to /dev/zero") << "link to zero"
                                         << "symbolische Verknüpfung";
    // Even a harmless target does not help: a link is refused for what it is, without a look at
    // what it points to.
    QTest::newRow("a link to a good journal") << "link to journal"
                                              << "symbolische Verknüpfung";
    QTest::newRow("300 MB") << "huge"
                            << "zu groß";
}

void JournalTest::oddFilesAreNotRead()
{
    // Planted under a journal's name, none of them may block the start, fill the memory or be
    // followed; each is set aside (the link itself, not what it points to).
    QFETCH(QString, kind);
    QFETCH(QString, problem);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("journal-5-5.json"));
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    const QString good = dir.filePath(QStringLiteral("good"));
    // Opening a pipe for reading normally waits until someone writes to it. Nobody does here, so a
    // start that simply opened the file would hang.
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    WriteFile(good, JournalBytes(TableStores{}));
    if (kind == QLatin1String("link to fifo")) {
        QVERIFY(QFile::link(fifo, path));
    } else if (kind == QLatin1String("fifo")) {
        QVERIFY(QFile::rename(fifo, path));
    } else if (kind == QLatin1String("link to zero")) {
        // /dev/zero never comes to an end: reading until the end of the file would fill the
        // memory.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else if (kind == QLatin1String("link to journal")) {
        QVERIFY(QFile::link(good, path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 300 << 20 is 314572800 bytes. The size has to be checked before reading, or the start
        // would load them all.
        QVERIFY(file.resize(300LL << 20)); // sparse: no disk space taken
    }

    // Find lists such files like any other journal; it is Read that refuses them and gives the
    // reason.
    const auto found = EarlierJournal::Find(dir.path());
    QCOMPARE(found.size(), std::size_t(1));
    const JournalReading reading = found.front()->Read();
    QVERIFY(!reading.tables);
    QVERIFY2(reading.reason.contains(problem), qPrintable(reading.reason));
    const QString aside = found.front()->SetAside();
    QVERIFY(!aside.isEmpty());
    QCOMPARE(ReadAll(good), JournalBytes(TableStores{})); // a link's target untouched
}

void JournalTest::linkAtNewIsNotFollowed()
{
    // A link planted at "<journal>.new" must not lead the write to a file outside the folder.
    QTemporaryDir dir;
    const QString outside = dir.filePath(QStringLiteral("fremd.txt"));
    WriteFile(outside, "somebody else's file");
    SessionJournal journal(dir.filePath(QStringLiteral("mirelo")));
    // The first write fixes the journal's name, which the link is then built from.
    QVERIFY(journal.Write(JournalBytes(TableStores{})));
    QVERIFY(QFile::link(outside, journal.FilePath() + QStringLiteral(".new")));

    TableStores tables;
    (void)tables[0].AddRecord(Row(QStringLiteral("neu"), 1));
    // The planted link must not stop the journal either: the write has to succeed, with the
    // content in the journal's own file.
    const FileResult written = journal.Write(JournalBytes(tables));
    QVERIFY2(written, qPrintable(written.reason));
    QCOMPARE(ReadAll(outside), QByteArray("somebody else's file"));
    QCOMPARE(ReadAll(journal.FilePath()), JournalBytes(tables));
    // exists follows links, and the target is still there, so a link left behind would be noticed.
    QVERIFY(!QFileInfo::exists(journal.FilePath() + QStringLiteral(".new")));
}

void JournalTest::locks_data()
{
    QTest::addColumn<QByteArray>("lock"); // the content of the lock file; "<folder>" for one
    QTest::addColumn<bool>("old");        // changed long enough ago
    QTest::addColumn<QString>("reason");  // empty: taken over; "-": neither taken nor waiting

    QTest::newRow("empty, long ago") << QByteArray() << true << QString();
    QTest::newRow("garbled, long ago") << QByteArray("\x01\x02 kaputt") << true << QString();
    // A program creates its lock file before it fills it. A fresh empty one is therefore left
    // alone, without a message.
    QTest::newRow("empty, just now: perhaps a program starting") << QByteArray() << false << "-";
    // The lines are process id, program and machine. Whether a process runs on another computer
    // cannot be told from here, so even an old lock of this kind is respected and the journal is
    // named as waiting.
    QTest::newRow("another machine") << QByteArray("4242\nmirelo\nanderer-rechner\n") << true
                                     << "auf dem Rechner „anderer-rechner“";
    QTest::newRow("a folder") << QByteArray("<folder>") << true << "etwas anderes als eine Datei";
}

void JournalTest::locks()
{
    QFETCH(QByteArray, lock);
    QFETCH(bool, old);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("journal-6-6.json"));
    TableStores tables;
    (void)tables[0].AddRecord(Row(QStringLiteral("wartet"), 1));
    WriteFile(path, JournalBytes(tables));
    const QString lockPath = path + QStringLiteral(".lock");
    // The flag old is not applied in this case: a folder in the lock's place is never taken over,
    // whatever its age.
    if (lock == "<folder>") {
        QVERIFY(QDir().mkdir(lockPath));
    } else {
        WriteFile(lockPath, lock);
        if (old) {
            QFile file(lockPath);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // One hour back, while the "just now" row keeps the time of writing.
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                     QFileDevice::FileModificationTime));
        }
    }

    // Receives the journals that cannot be taken but should be mentioned to the user, each with a
    // reason.
    std::vector<WaitingJournal> waiting;
    const auto found = EarlierJournal::Find(dir.path(), &waiting);
    if (reason.isEmpty()) {
        QCOMPARE(found.size(), std::size_t(1));
        QVERIFY(waiting.empty());
        QCOMPARE(Dump(found.front()->Read().tables->at(0)), Dump(tables[0]));
    } else if (reason == QLatin1String("-")) {
        // Neither list may have it: the program that is perhaps starting will take care of its
        // journal itself.
        QVERIFY(found.empty());
        QVERIFY(waiting.empty());
    } else {
        QVERIFY(found.empty());
        QCOMPARE(waiting.size(), std::size_t(1));
        QCOMPARE(waiting.front().path, path);
        QVERIFY2(waiting.front().reason.contains(reason), qPrintable(waiting.front().reason));
    }
    // Whatever became of the lock, the journal with its rows has to be there still.
    QVERIFY(QFile::exists(path));
}

void JournalTest::readOnlyFolderIsNamed()
{
    // A journal in a folder this program cannot write: it cannot be locked or removed, so it
    // is not offered, but named with the reason.
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("mirelo"));
    QVERIFY(QDir().mkdir(folder));
    // Decides how the folder is made read-only, and later how that is undone.
    const bool root = ::geteuid() == 0;
    if (root) {
        // Root writes any folder whatever its mode: a read-only file system instead.
        if (::system(qPrintable(
                QStringLiteral("mount -t tmpfs -o size=64k tmpfs '%1'").arg(folder))) != 0)
            QSKIP("cannot mount a tmpfs (run as root with the right to mount)");
    }
    // Written between the two steps: before the mount the new file system would hide it, and after
    // the change to read-only it could not be created.
    WriteFile(folder + QStringLiteral("/journal-8-8.json"), JournalBytes(TableStores{}));
    if (root)
        QCOMPARE(::system(qPrintable(QStringLiteral("mount -o remount,ro '%1'").arg(folder))), 0);
    else
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);

    std::vector<WaitingJournal> waiting;
    const auto found = EarlierJournal::Find(folder, &waiting);
    // Undone before any check, since a failing one leaves the function at once and the temporary
    // folder could then not be removed.
    if (root)
        QCOMPARE(::system(qPrintable(QStringLiteral("umount '%1'").arg(folder))), 0);
    else
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    // Nothing is offered that could not be locked: two programs might otherwise take the same
    // rows.
    QVERIFY(found.empty());
    QCOMPARE(waiting.size(), std::size_t(1));
    QVERIFY2(waiting.front().reason.startsWith(
                 QStringLiteral("Der Ordner kann nicht beschrieben werden.")),
             qPrintable(waiting.front().reason));
}

QTEST_GUILESS_MAIN(JournalTest)
#include "sessionjournal_test.moc"
