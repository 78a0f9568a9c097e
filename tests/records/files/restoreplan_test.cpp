// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the start does with the journals earlier runs left, decided without a window: which one
// it offers, which it sets aside, deletes or leaves, and what carrying that out leaves.
#include "records/files/restoreplan.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/time.h>

using namespace mirelo;

namespace
{

// What a file in the folder holds.
enum class Content {
    Rows,
    RowsOfACase, // a row, saved in the case "Müller.mirelo"
    TwoRows,
    NoRows,
    Broken,
    Newer,
    // Two rows were written, but the second has lost its last cell.
    DamagedRow,
    NothingReadable,
    // A file already set aside; its name alone decides what happens to it, so the content is a
    // dummy.
    Aside
};

// Most contents go through the store and JournalBytes and so follow the current format. Only those
// the program would never write itself are spelled out by hand.
QByteArray Bytes(Content content)
{
    TableStores tables;
    const TabRecord row{"1", "Gedächtnis", "0.90", "100", "0.85", "0.93", "0.08", "invariant"};
    switch (content) {
    case Content::Rows:
        (void)tables[0].AddRecord(row);
        return JournalBytes(tables);
    case Content::RowsOfACase:
        (void)tables[0].AddRecord(row);
        return JournalBytes(tables, QStringLiteral("/home/anna/Fälle/Müller.mirelo"));
    case Content::TwoRows:
        (void)tables[0].AddRecord(row);
        (void)tables[0].AddRecord(row);
        return JournalBytes(tables);
    case Content::NoRows:
        return JournalBytes(tables);
    case Content::Broken:
        return "{\"format\":\"mirelo-journal\",\"vers"; // cut off
    // The version is far above the current one; the empty list of tables shows that it alone makes
    // the journal a newer one.
    case Content::Newer:
        return R"j({"format":"mirelo-journal","version":99,"tables":[]})j";
    case Content::DamagedRow:
        (void)tables[0].AddRecord(row);
        (void)tables[0].AddRecord(row);
        // The text searched for ends in "}]", which closes the list of records, so it matches the
        // last row only. That row is left with seven cells, the first one keeps eight.
        return JournalBytes(tables).replace(R"j(,"invariant"],"exported":false}])j",
                                            R"j(],"exported":false}])j");
    case Content::NothingReadable:
        // Well-formed JSON of a known version whose single record has no cells: the journal can be
        // parsed, yet none of its rows can be used.
        return R"j({"format":"mirelo-journal","version":2,"tables":[{"mode":0,)j"
               R"j("deletedSinceExport":0,"records":[{"cells":[],"exported":false}]}]})j";
    case Content::Aside:
        return "x";
    }
    return {};
}

struct File {
    QString name;
    Content content;
    // Days before the test's own time. The plan ranks journals by it, so two journals competing
    // for the offer need different ages.
    int ageDays = 0; // how long ago it last changed
};

QString Name(const QString& path)
{
    return QFileInfo(path).fileName();
}

// The plan in words, for comparing.
QString Summary(const RestorePlan& plan)
{
    // The parts come in a fixed order: offer, later, aside, delete, expired, leave. The expected
    // texts in plan_data have to keep to it, whatever order the files were listed in.
    QStringList parts;
    if (plan.offer != nullptr) {
        QString offer =
            QStringLiteral("offer %1 (%2 rows)")
                .arg(Name(plan.offer->Path()))
                .arg(plan.offerTables[0].RecordCount() + plan.offerTables[1].RecordCount());
        if (!plan.offerCaseFile.isEmpty())
            offer += QStringLiteral(" of ") + plan.offerCaseFile;
        for (const JournalRowLoss& loss : plan.offerLosses)
            offer += QStringLiteral(" loses %1:%2").arg(loss.table).arg(loss.row);
        parts << offer;
    }
    if (plan.laterOffers > 0)
        parts << QStringLiteral("later %1").arg(plan.laterOffers);
    for (const RestorePlan::Unreadable& file : plan.unreadable)
        parts << QStringLiteral("aside %1").arg(Name(file.path));
    for (const EarlierJournal* journal : plan.empty)
        parts << QStringLiteral("delete %1").arg(Name(journal->Path()));
    for (const QString& path : plan.expired)
        parts << QStringLiteral("expired %1").arg(Name(path));
    // The vectors left and leftTables run in parallel: the entry with the same index tells whether
    // the rows of that journal could be read.
    for (std::size_t i = 0; i < plan.left.size(); ++i)
        parts << QStringLiteral("leave %1 (%2)")
                     .arg(Name(plan.left[i].path))
                     .arg(plan.leftTables[i] ? QStringLiteral("readable") : QStringLiteral("-"));
    return parts.join(QStringLiteral("; "));
}

} // namespace

// Lets the list of files be a column of test data. It has to stand outside any namespace, and
// before the first use of the type with QTest.
Q_DECLARE_METATYPE(std::vector<File>)

class RestorePlanTest : public QObject
{
    Q_OBJECT

private slots:
    void plan_data();
    void plan();
    void missingFolderPlansNothing();
};

void RestorePlanTest::plan_data()
{
    QTest::addColumn<std::vector<File>>("files");
    QTest::addColumn<QString>("plan");
    // The entries are wildcard patterns, since the time in a ".broken-" name is not known
    // beforehand. They are matched one by one against the folder sorted by name, so they must be
    // listed in that order.
    QTest::addColumn<QStringList>("after"); // the folder once carried out and the offer taken

    const QString aside = QStringLiteral("journal-9-9.json.broken-20200101-000000");
    QTest::newRow("one journal with rows")
        << std::vector<File>{{"journal-1-1.json", Content::Rows}}
        << "offer journal-1-1.json (1 rows)" << QStringList{"journal-1-1.json"};
    QTest::newRow("the newest is offered, the other waits")
        << std::vector<File>{{"journal-1-1.json", Content::Rows, 2},
                             {"journal-2-2.json", Content::TwoRows, 1}}
        << "offer journal-2-2.json (2 rows); later 1"
        << QStringList{"journal-1-1.json", "journal-2-2.json"};
    QTest::newRow("rows of a case: offered with it")
        << std::vector<File>{{"journal-1-1.json", Content::RowsOfACase}}
        << "offer journal-1-1.json (1 rows) of /home/anna/Fälle/Müller.mirelo"
        << QStringList{"journal-1-1.json"};
    QTest::newRow("the case of the offered journal, not of one waiting")
        << std::vector<File>{{"journal-1-1.json", Content::RowsOfACase, 2},
                             {"journal-2-2.json", Content::TwoRows, 1}}
        << "offer journal-2-2.json (2 rows); later 1"
        << QStringList{"journal-1-1.json", "journal-2-2.json"};
    QTest::newRow("no rows: deleted") << std::vector<File>{{"journal-1-1.json", Content::NoRows}}
                                      << "delete journal-1-1.json" << QStringList{};
    QTest::newRow("broken: set aside")
        << std::vector<File>{{"journal-1-1.json", Content::Broken}} << "aside journal-1-1.json"
        << QStringList{"journal-1-1.json.broken-*"};
    // "0:2" is table 0, row 2, with rows counted from 1. The journal keeps its name, because it is
    // still on offer for the row that is left.
    QTest::newRow("a damaged row: offered without it")
        << std::vector<File>{{"journal-1-1.json", Content::DamagedRow}}
        << "offer journal-1-1.json (1 rows) loses 0:2" << QStringList{"journal-1-1.json"};
    QTest::newRow("no row readable: set aside")
        << std::vector<File>{{"journal-1-1.json", Content::NothingReadable}}
        << "aside journal-1-1.json" << QStringList{"journal-1-1.json.broken-*"};
    QTest::newRow("a newer version's: left with its rows")
        << std::vector<File>{{"journal-1-1.json", Content::Newer}} << "leave journal-1-1.json (-)"
        << QStringList{"journal-1-1.json"};
    QTest::newRow("a torn .new beside its journal")
        << std::vector<File>{{"journal-1-1.json", Content::Rows, 1},
                             {"journal-1-1.json.new", Content::Broken}}
        << "offer journal-1-1.json (1 rows); aside journal-1-1.json.new"
        << QStringList{"journal-1-1.json", "journal-1-1.json.new.broken-*"};
    // The ".new" has two rows and the older journal one, so "(2 rows)" proves which content won.
    // Afterwards only the plain name exists.
    QTest::newRow("a complete .new newer than its journal takes its place")
        << std::vector<File>{{"journal-1-1.json", Content::Rows, 1},
                             {"journal-1-1.json.new", Content::TwoRows}}
        << "offer journal-1-1.json (2 rows)" << QStringList{"journal-1-1.json"};
    // The time in the name counts, not that of the file: both files are a minute old, yet the one
    // named for 2020 is expired and the one named for 2999 stays.
    QTest::newRow("set aside long ago: expired")
        << std::vector<File>{{aside, Content::Aside},
                             {"journal-8-8.json.broken-29991231-000000", Content::Aside}}
        << "expired " + aside << QStringList{"journal-8-8.json.broken-29991231-000000"};
    // The journals after the offered one are not read in full; they are decided the same.
    QTest::newRow("every kind after the offered one")
        << std::vector<File>{{"journal-1-1.json", Content::TwoRows},
                             {"journal-2-2.json", Content::NothingReadable, 1},
                             {"journal-3-3.json", Content::Newer, 2},
                             {"journal-4-4.json", Content::DamagedRow, 3},
                             {"journal-5-5.json", Content::Broken, 4},
                             {"journal-6-6.json", Content::NoRows, 5},
                             {"journal-7-7.json.new", Content::Broken, 6}}
        << "offer journal-1-1.json (2 rows); later 1; aside journal-2-2.json; aside "
           "journal-5-5.json; aside journal-7-7.json.new; delete journal-6-6.json; leave "
           "journal-3-3.json (-)"
        << QStringList{"journal-1-1.json",          "journal-2-2.json.broken-*",
                       "journal-3-3.json",          "journal-4-4.json",
                       "journal-5-5.json.broken-*", "journal-7-7.json.new.broken-*"};
    // The newest journal is the damaged one, and it is still preferred to the sound journal-1-1,
    // which is three days old and waits.
    QTest::newRow("everything at once")
        << std::vector<File>{{"journal-1-1.json", Content::Rows, 3},
                             {"journal-2-2.json", Content::Broken, 2},
                             {"journal-3-3.json", Content::NoRows, 1},
                             {"journal-4-4.json", Content::DamagedRow},
                             {aside, Content::Aside}}
        << "offer journal-4-4.json (1 rows) loses 0:2; later 1; aside journal-2-2.json; "
           "delete journal-3-3.json; expired " +
               aside
        << QStringList{"journal-1-1.json", "journal-2-2.json.broken-*", "journal-4-4.json"};
}

void RestorePlanTest::plan()
{
    QFETCH(std::vector<File>, files);
    QFETCH(QString, plan);
    QFETCH(QStringList, after);

    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("mirelo"));
    QVERIFY(QDir().mkpath(folder));
    const time_t now = ::time(nullptr);
    for (const File& file : files) {
        const QString path = folder + u'/' + file.name;
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(Bytes(file.content));
        out.close();
        // The extra 60 seconds put even a file of age 0 into the past. Age 2 gives 2 * 86400 + 60
        // = 172860 seconds before now.
        const time_t when = now - file.ageDays * 86400 - 60;
        const timeval times[2] = {{when, 0}, {when, 0}};
        // Done after closing, because writing would set the time anew. The second of the two
        // entries is the modification time.
        QCOMPARE(::utimes(QFile::encodeName(path).constData(), times), 0);
    }

    RestorePlan decided = PlanRestore(folder, QDateTime::currentDateTime());
    QCOMPARE(Summary(decided), plan);

    // Deciding deleted and renamed nothing (a complete ".new" aside, which is a journal's
    // interrupted write completed).
    for (const File& file : files) {
        if (!file.name.endsWith(QStringLiteral(".new")))
            QVERIFY2(QFile::exists(folder + u'/' + file.name), qPrintable(file.name));
    }

    CarryOutWithoutQuestion(decided);
    // The summary was taken before this, while the plan still held its offer. The journal stays
    // held until the end of the test.
    const std::unique_ptr<EarlierJournal> offered = TakeOffer(decided);
    QCOMPARE(offered != nullptr, plan.startsWith(QStringLiteral("offer")));
    QStringList entries = QDir(folder).entryList(QDir::Files, QDir::Name);
    // Lock files belong to whoever holds a journal at the moment, not to the outcome of the plan,
    // so they are left out of the comparison.
    entries.removeIf([](const QString& name) { return name.endsWith(QStringLiteral(".lock")); });
    // Also guards the loop below, which uses one index for both lists.
    QCOMPARE(entries.size(), after.size());
    for (qsizetype i = 0; i < after.size(); ++i)
        QVERIFY2(QDir::match(after[i], entries[i]), qPrintable(entries.join(u' ')));

    // A journal that lost rows is kept aside when it goes, whatever the answer.
    if (offered && !decided.offerLosses.empty()) {
        const QString path = offered->Path();
        offered->Remove();
        QVERIFY(!QFile::exists(path));
        // Remove took the journal's name away but kept its content under a new one, so the damaged
        // row can still be looked up.
        QCOMPARE(QDir(folder).entryList({Name(path) + QStringLiteral(".broken-*")}).size(), 1);
    }
}

void RestorePlanTest::missingFolderPlansNothing()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("mirelo"));
    // On a first start there is no state folder yet; that must give an empty plan, not an error.
    RestorePlan decided = PlanRestore(folder, QDateTime::currentDateTime());
    QCOMPARE(Summary(decided), QString());
    QVERIFY(!QFileInfo::exists(folder)); // not made by looking
}

QTEST_GUILESS_MAIN(RestorePlanTest)
#include "restoreplan_test.moc"
