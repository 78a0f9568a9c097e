// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the CSV import: which files are read at all and what the user is told about the
// others, and how the entries of a file are added to the catalogue's.
#include "records/catalogue/catalogueimport.h"
#include "tests/support/recordfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace mirelo;

namespace
{

// "A/1 87": an entry of test A, subtest 1, reliability .87.
CatalogueEntry Entry(const QString& brief)
{
    // Splits at the one blank, so a brief must hold exactly one and no name may contain a blank:
    // "A/1 87" gives "A/1" and "87". Without a blank, the access to parts[1] below would be out of
    // range.
    const QStringList parts = brief.split(u' ');
    const QStringList names = parts[0].split(u'/');
    CatalogueEntry entry;
    entry.test = names[0];
    // value(1) gives an empty string where there is no second part, so an entry without a subtest
    // needs no special case.
    entry.subtest = names.value(1);
    // Mean and SD are the same for every entry because Briefs() does not print them; the
    // reliability alone tells an imported entry from the one already present.
    entry.mean = QStringLiteral("10");
    entry.sd = QStringLiteral("3");
    entry.reliability = parts[1].toInt();
    return entry;
}

// Keeps the order of the briefs, which the merge tests rely on when they compare positions.
std::vector<CatalogueEntry> Entries(const QStringList& briefs)
{
    std::vector<CatalogueEntry> entries;
    for (const QString& brief : briefs)
        entries.push_back(Entry(brief));
    return entries;
}

// The reverse of Entry(). The slash is written even when the subtest is empty, so expected lists
// must say "B/ 80"; "B 80" would never match.
QStringList Briefs(const std::vector<CatalogueEntry>& entries)
{
    QStringList briefs;
    for (const CatalogueEntry& e : entries)
        briefs << QStringLiteral("%1/%2 %3").arg(e.test, e.subtest).arg(e.reliability);
    return briefs;
}

} // namespace

class CatalogueImportTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs each slot with the one of the same name plus _data and runs it once per row,
    // so the names must stay in step.
    void merge_data();
    void merge();
    void readFile_data();
    void readFile();
};

void CatalogueImportTest::merge_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("imported");
    QTest::addColumn<int>("there");           // imported entries the catalogue holds already
    QTest::addColumn<QStringList>("replace"); // the catalogue after "Ersetzen"
    QTest::addColumn<int>("replaceTaken");
    QTest::addColumn<QStringList>("keep"); // the catalogue after "Behalten"
    QTest::addColumn<int>("keepTaken");

    // A/1 is in both lists. Replacing takes the new 78 and appends the other two, so 3 are taken;
    // keeping leaves 87 and appends the two, so 2 are taken.
    QTest::newRow("one there, two new")
        << QStringList{"A/1 87"} << QStringList{"A/1 78", "B/ 80", "A/2 70"} << 1
        << QStringList{"A/1 78", "B/ 80", "A/2 70"} << 3 << QStringList{"A/1 87", "B/ 80", "A/2 70"}
        << 2;
    // "A/1" matches "a/1". Replacing takes over the imported spelling as well as the value, but at
    // the old position between X and Y; keeping leaves the entry wholly as it was.
    QTest::newRow("case and blanks ignored, the place kept")
        << QStringList{"X/ 50", "a/1 87", "Y/ 60"} << QStringList{"A/1 78"} << 1
        << QStringList{"X/ 50", "A/1 78", "Y/ 60"} << 1 << QStringList{"X/ 50", "a/1 87", "Y/ 60"}
        << 0;
    // B stays before A: new entries are appended in the order of the import, not sorted.
    QTest::newRow("all new into an empty catalogue")
        << QStringList{} << QStringList{"B/ 80", "A/ 70"} << 0 << QStringList{"B/ 80", "A/ 70"} << 2
        << QStringList{"B/ 80", "A/ 70"} << 2;
    QTest::newRow("nothing imported") << QStringList{"A/1 87"} << QStringList{} << 0
                                      << QStringList{"A/1 87"} << 0 << QStringList{"A/1 87"} << 0;
}

void CatalogueImportTest::merge()
{
    QFETCH(QStringList, present);
    QFETCH(QStringList, imported);
    // QTEST compares with the named column of the current row, so these column names must match
    // those in merge_data().
    QTEST(CountPresent(Entries(present), Entries(imported)), "there");
    // The last argument chooses between replacing (true) and keeping (false) entries already
    // there. Both calls build their lists afresh, so neither result can depend on the other.
    const CatalogueMerge replaced = MergeImport(Entries(present), Entries(imported), true);
    QTEST(Briefs(replaced.entries), "replace");
    QTEST(replaced.taken, "replaceTaken");
    const CatalogueMerge kept = MergeImport(Entries(present), Entries(imported), false);
    QTEST(Briefs(kept.entries), "keep");
    QTEST(kept.taken, "keepTaken");
}

void CatalogueImportTest::readFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("problem"); // after "Die Datei „<path>“ "; empty: read
    // Compared for files that are read; the refused rows carry -1 as a filler.
    QTest::addColumn<int>("entries");

    QTest::newRow("a catalogue") << "good"
                                 << "" << 1;
    // A row whose mean is "zehn" does not refuse the file: the result has a value with no entries
    // in it, which differs from a refusal, where there is no value.
    QTest::newRow("bad rows only are still read") << "bad rows"
                                                  << "" << 0;
    // The limit itself is still allowed; this row and the next fix the boundary to the byte.
    QTest::newRow("at the size limit") << "largest"
                                       << "" << 1;
    QTest::newRow("one byte more") << "too large"
                                   << "ist zu groß für einen Testkatalog." << -1;
    QTest::newRow("empty") << "empty"
                           << "ist kein Testkatalog. Die Datei ist leer." << -1;
    // The header has "Test" and "Untertest", so the message lists just the three required columns
    // that are absent, in a fixed order.
    QTest::newRow("no catalogue header")
        << "other"
        << "ist kein Testkatalog. Die erste Zeile nennt nicht die Spalten des "
           "Testkatalogs; es fehlt: „M“, „SD“, „Reliabilität“."
        << -1;
    // No branch in readFile() handles this kind, so nothing is created at the path.
    QTest::newRow("missing") << "missing"
                             << "kann nicht importiert werden. Die Datei wurde nicht gefunden."
                             << -1;
    QTest::newRow("a folder") << "folder"
                              << "kann nicht importiert werden. Die Datei ist keine "
                                 "gewöhnliche Datei."
                              << -1;
    // A pipe would make a plain reader wait for a writer.
    QTest::newRow("a pipe") << "pipe"
                            << "kann nicht importiert werden. Die Datei ist keine gewöhnliche "
                               "Datei."
                            << -1;
}

void CatalogueImportTest::readFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, problem);
    QFETCH(int, entries);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("katalog.csv");
    const QByteArray good = "Test;M;SD;Reliabilität\r\nA;10;3;0,87\r\n";
    if (kind == "good") {
        WriteFile(path, good);
    } else if (kind == "bad rows") {
        WriteFile(path, "Test;M;SD;Reliabilität\r\nA;zehn;3;0,87\r\n");
    } else if (kind == "largest" || kind == "too large") {
        // The padding fills the file up to the exact size: the valid catalogue first, then blanks
        // for the remaining bytes. The blanks must not count as an entry, since one entry is
        // expected at the limit.
        const qint64 size = kMaxCatalogueCsvBytes + (kind == "too large" ? 1 : 0);
        WriteFile(path, good + QByteArray(size - good.size(), ' '));
    } else if (kind == "empty") {
        WriteFile(path, {});
    } else if (kind == "other") {
        WriteFile(path, "Test;Untertest\r\nA;1\r\n");
    } else if (kind == "folder") {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == "pipe") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }

    const CsvFileImport file = ReadCatalogueCsvFile(path);
    if (problem.isEmpty()) {
        // Must come before the lines that use file.read: a failed check returns from the test, so
        // an empty optional is never dereferenced.
        QVERIFY2(file.read.has_value(), qPrintable(file.reason));
        QCOMPARE(int(file.read->entries.size()), entries);
        QCOMPARE(file.reason, QString());
    } else {
        QVERIFY(!file.read);
        // The message names the path with the platform's separators, so the expected text is built
        // from the temporary path at run time.
        QCOMPARE(file.reason,
                 QStringLiteral("Die Datei „%1“ ").arg(QDir::toNativeSeparators(path)) + problem);
    }
}

// Runs with a core application and no display. The .moc include after it is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(CatalogueImportTest)
#include "catalogueimport_test.moc"
