// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The test catalogue on disk: every entry comes back as it was written, a damaged file is set
// aside and never overwritten, the files are the user's alone, and the search finds entries
// by any part of their names.
#include "records/catalogue/catalogue.h"
#include "tests/support/recordfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace mirelo;

// Checks the catalogue against real files and the functions around it against tables. A Catalogue
// is built on a folder, Load fills its entries or its problem text, and Replace or Put writes and
// reports through a FileResult; a second Catalogue on the same folder then shows what reached the
// disk. Load comes before the first write, because what it finds decides whether writing is
// allowed at all. Sample() is the shared content, and many rows damage its JSON by replacing one
// piece of text, so they depend on its exact values and order.
Q_DECLARE_METATYPE(mirelo::CatalogueEntry)

namespace
{

// Gives the permission bits, with the set-id and sticky bits among them, so a stray one of those
// fails a comparison too. A path that cannot be examined gives -1, which equals no mode.
int Mode(const QString& path)
{
    struct stat info {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return static_cast<int>(info.st_mode & 07777);
}

// The reliability is a whole number of hundredths: 87 stands for 0.87. Short name, sample size and
// note keep their defaults and are set by the caller where a test needs them.
CatalogueEntry Entry(QString test, QString subtest, QString mean, QString sd, int reliability)
{
    CatalogueEntry entry;
    entry.test = std::move(test);
    entry.subtest = std::move(subtest);
    entry.mean = std::move(mean);
    entry.sd = std::move(sd);
    entry.reliability = reliability;
    return entry;
}

// A catalogue with every kind of value: optional parts present and missing, decimals kept as
// typed (trailing zeros included), texts beyond Latin-1.
std::vector<CatalogueEntry> Sample()
{
    // The mean "10.0" and the SD "3.00" would lose their zeros if they went through a number on
    // the way to the file.
    CatalogueEntry full = Entry("Intelligenztest A", "Rechnen", "10.0", "3.00", 87);
    full.shortName = "IA-R";
    full.sampleSize = 1200;
    full.note = "Retest, 8;0–10;11 Jahre, „Manual“ S. 54";
    // The reliability 5 stands for 0.05, which has a single digit in hundredths.
    CatalogueEntry bare = Entry("Gedächtnistest Ω", "", "100", "15", 5);
    CatalogueEntry edge = Entry("Wortschatz", "Teil 2 – ß", "-0.5", "0.25", 99);
    // The largest sample size the rules allow; 10000000 is refused in checkEntry.
    edge.sampleSize = 9999999;
    // The order is part of the contract: the rows of badEntryIsLeftOut name entries by their place
    // here, and other tests take the first one with front().
    return {full, bare, edge};
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in "_data" fills the table for the slot
// of the same name, which then runs once for each row.
class CatalogueTest : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void roundTripThroughTheFile();
    void damagedFileIsSetAside_data();
    void damagedFileIsSetAside();
    void badEntryIsLeftOut_data();
    void badEntryIsLeftOut();
    void newerVersionIsLeftUntouched();
    void fileThatCannotBeSetAsideIsNotOverwritten();
    void filesAreTheUsersAlone();
    void putReplacesTheSameSubtest();
    void subtestKeyMatchesSameSubtest_data();
    void subtestKeyMatchesSameSubtest();
    void checkEntry_data();
    void checkEntry();
    void matches_data();
    void matches();
    void displayName_data();
    void displayName();
    void digitsValue_data();
    void digitsValue();
    void folder_data();
    void folder();

private:
    // Held by pointer so that init can put a new folder in its place; the old one is deleted with
    // its contents at that moment.
    std::unique_ptr<QTemporaryDir> dir;
    // Neither of the two levels exists after init. Tests that place a file by hand must call
    // mkpath first, while the others leave it to the catalogue to create the folder.
    QString dataFolder() const { return dir->filePath("daten/mirelo"); }
};

// Qt Test calls this before every test and every data row, so no row finds a file left by another.
void CatalogueTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

void CatalogueTest::roundTripThroughTheFile()
{
    Catalogue written(dataFolder());
    // The folder does not exist yet. That is the normal first start: no entries and no problem to
    // report.
    written.Load();
    QVERIFY(written.Entries().empty());
    QVERIFY(written.Problem().isEmpty());
    const FileResult result = written.Replace(Sample());
    QVERIFY2(result.ok, qPrintable(result.reason));

    // A fresh object has only the disk to read from, so equal entries prove that the file holds
    // everything.
    Catalogue read(dataFolder());
    read.Load();
    QVERIFY2(read.Problem().isEmpty(), qPrintable(read.Problem()));
    QCOMPARE(read.Entries(), Sample());
    // The file is the versioned format.
    const QByteArray bytes = ReadAll(read.FilePath());
    QVERIFY(bytes.contains("\"format\": \"mirelo-testkatalog\""));
    QVERIFY(bytes.contains("\"version\": 1"));
    // The mean is written as JSON text, not as a number, which is how "10.0" keeps its zero.
    QVERIFY(bytes.contains("\"mean\": \"10.0\""));
}

void CatalogueTest::damagedFileIsSetAside_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray good = CatalogueJson(Sample());
    // The text breaks off inside a key, as after an interrupted write.
    QTest::newRow("not JSON") << QByteArray("{\"format\": \"mirelo-testkatalog\", \"vers");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("other format") << QByteArray(good).replace("mirelo-testkatalog", "mirelo-x");
    QTest::newRow("version not a number")
        << QByteArray(good).replace("\"version\": 1", "\"version\": \"eins\"");
    // The result is still valid JSON: "entries" becomes 3 and the old list moves to the key "x".
    // Only the type of "entries" can be the reason for refusing it.
    QTest::newRow("entries not a list")
        << QByteArray(good).replace("\"entries\": [", "\"entries\": 3, \"x\": [");
    // The words "fifo" and "link" are signs to the test, not file contents; it makes a pipe or a
    // symbolic link instead of writing them.
    QTest::newRow("pipe") << QByteArray("fifo");
    QTest::newRow("link") << QByteArray("link");
}

void CatalogueTest::damagedFileIsSetAside()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(QDir().mkpath(dataFolder()));
    Catalogue catalogue(dataFolder());
    const QByteArray path = QFile::encodeName(catalogue.FilePath());
    const bool fifo = bytes == "fifo";
    const bool link = bytes == "link";
    if (fifo) {
        // A pipe in the catalogue's place does not stop the program: it is set aside unread.
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    } else if (link) {
        // The link leads to a good catalogue, so the link itself is the only thing that can be
        // refused.
        WriteFile(dataFolder() + "/anderswo.json", CatalogueJson(Sample()));
        QVERIFY(QFile::link(dataFolder() + "/anderswo.json", catalogue.FilePath()));
    } else {
        WriteFile(catalogue.FilePath(), bytes);
    }

    catalogue.Load();
    QVERIFY(catalogue.Entries().empty());
    QVERIFY(catalogue.Problem().startsWith("Der Testkatalog „"));
    QVERIFY2(catalogue.Problem().contains("beiseitegelegt"), qPrintable(catalogue.Problem()));
    // The damaged bytes are kept, under the name the user is told.
    QVERIFY(!catalogue.SetAsidePath().isEmpty());
    QVERIFY(catalogue.Problem().contains(QFileInfo(catalogue.SetAsidePath()).fileName()));
    // The bytes are compared for ordinary files only. A plain read of the pipe would wait for a
    // writer, and the link holds no damaged bytes; for these two the message must name the kind of
    // file.
    if (fifo)
        QVERIFY2(catalogue.Problem().contains("keine gewöhnliche Datei"),
                 qPrintable(catalogue.Problem()));
    else if (link)
        QVERIFY2(catalogue.Problem().contains("symbolische Verknüpfung"),
                 qPrintable(catalogue.Problem()));
    else
        QCOMPARE(ReadAll(catalogue.SetAsidePath()), bytes);
    // exists() follows a link and is false when its target is gone, so isSymLink() is asked as
    // well to be sure that nothing is left under this name.
    QVERIFY(!QFileInfo(catalogue.FilePath()).exists() &&
            !QFileInfo(catalogue.FilePath()).isSymLink());

    // The program works on: a new entry is written, the set-aside file stays.
    QVERIFY(catalogue.Put(Sample().front()).ok);
    // Compared a second time, because the write that just happened must not touch the file set
    // aside.
    if (!fifo && !link)
        QCOMPARE(ReadAll(catalogue.SetAsidePath()), bytes);
    Catalogue again(dataFolder());
    again.Load();
    // Only the new entry is there; nothing from the file set aside is mixed in.
    QCOMPARE(again.Entries(), std::vector<CatalogueEntry>{Sample().front()});
}

// One entry that breaks the rules costs only itself: the others are read, the entry is named
// by its place and its name, and the file stays as it is until the catalogue is saved.
void CatalogueTest::badEntryIsLeftOut_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("left");      // the index in Sample() of the entry left out
    QTest::addColumn<QString>("named"); // its line in the message

    const QByteArray good = CatalogueJson(Sample());
    // Each call starts from a fresh copy, so a row holds exactly one change. replace() changes
    // every occurrence, so the text searched for must appear once in the JSON; if it appeared
    // nowhere, the file would stay good and the row would fail.
    const auto changed = [&good](const char* from, const char* to) {
        QByteArray bytes = good;
        return bytes.replace(from, to);
    };
    // 100 hundredths would be 1.00, just above the allowed 0.99.
    QTest::newRow("reliability 100")
        << changed("\"reliability\": 87", "\"reliability\": 100") << 0
        << "Eintrag 1 („IA-R“): Die Reliabilität muss zwischen 0.01 und 0.99 liegen.";
    // A fraction of a hundredth is refused, not rounded to 87 or 88.
    QTest::newRow("reliability with fraction")
        << changed("\"reliability\": 87", "\"reliability\": 87.5") << 0
        << "Eintrag 1 („IA-R“): Die Reliabilität muss zwischen 0.01 und 0.99 liegen.";
    QTest::newRow("sample too small")
        << changed("\"sampleSize\": 1200", "\"sampleSize\": 3") << 0
        << "Eintrag 1 („IA-R“): Die Stichprobengröße muss zwischen 4 und 9999999 liegen.";
    QTest::newRow("SD zero") << changed("\"sd\": \"15\"", "\"sd\": \"0\"") << 1
                             << "Eintrag 2 („Gedächtnistest Ω“): Die Standardabweichung „0“ ist "
                                "keine Zahl größer als 0.";
    QTest::newRow("mean with comma")
        << changed("\"mean\": \"100\"", "\"mean\": \"100,5\"") << 1
        << "Eintrag 2 („Gedächtnistest Ω“): Der Mittelwert „100,5“ ist keine Zahl.";
    QTest::newRow("mean with exponent")
        << changed("\"mean\": \"100\"", "\"mean\": \"1e308\"") << 1
        << "Eintrag 2 („Gedächtnistest Ω“): Der Mittelwert „1e308“ ist keine Zahl.";
    // The value 100 would be allowed, but as a JSON number it no longer carries the digits as they
    // were typed, so only text is accepted.
    QTest::newRow("mean as number")
        << changed("\"mean\": \"100\"", "\"mean\": 100") << 1
        << "Eintrag 2 („Gedächtnistest Ω“): Der Mittelwert fehlt oder ist nicht als Text "
           "geschrieben.";
    // The key is renamed, so the entry has no test. With no short name either, the message falls
    // back on the subtest to name it.
    QTest::newRow("test missing") << changed("\"test\": \"Wortschatz\"", "\"name\": \"Wortschatz\"")
                                  << 2 << "Eintrag 3 („Teil 2 – ß“): Der Name des Tests fehlt.";
}

void CatalogueTest::badEntryIsLeftOut()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, left);
    QFETCH(QString, named);
    QVERIFY(QDir().mkpath(dataFolder()));
    Catalogue catalogue(dataFolder());
    WriteFile(catalogue.FilePath(), bytes);

    catalogue.Load();
    std::vector<CatalogueEntry> expected = Sample();
    // "left" counts from 0, while the message counts from 1: index 1 is "Eintrag 2".
    expected.erase(expected.begin() + left);
    QCOMPARE(catalogue.Entries(), expected);
    const QStringList lines = catalogue.Problem().split(u'\n');
    // One line says that an entry was left out, one names it, and one tells what happens to the
    // file.
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines[0].startsWith("Ein Eintrag des Testkatalogs „"), qPrintable(lines[0]));
    QCOMPARE(lines[1], named);
    QVERIFY(lines[2].startsWith("Die Datei bleibt unverändert, bis der Katalog gespeichert wird"));
    QVERIFY(catalogue.SetAsidePath().isEmpty());
    // Reading alone changes nothing on disk: the bad entry is still in the file and can be mended
    // by hand.
    QCOMPARE(ReadAll(catalogue.FilePath()), bytes);

    // Saving writes what is shown.
    QVERIFY(catalogue.Put(Sample()[static_cast<std::size_t>(left == 0 ? 1 : 0)]).ok);
    // The entry just put is one that had been read, index 1 when entry 0 was left out and index 0
    // otherwise. It replaces itself, so the list stays the same, and the new file lacks the bad
    // entry.
    Catalogue again(dataFolder());
    again.Load();
    QVERIFY(again.Problem().isEmpty());
    QCOMPARE(again.Entries(), expected);
}

// A catalogue a newer version of the program wrote is neither shown, nor moved, nor written.
void CatalogueTest::newerVersionIsLeftUntouched()
{
    QVERIFY(QDir().mkpath(dataFolder()));
    Catalogue catalogue(dataFolder());
    // Only the version number changes, so the entries themselves would be readable and the number
    // alone must hold the program back.
    const QByteArray bytes = CatalogueJson(Sample()).replace("\"version\": 1", "\"version\": 2");
    WriteFile(catalogue.FilePath(), bytes);

    catalogue.Load();
    QVERIFY(catalogue.Entries().empty());
    QVERIFY2(catalogue.Problem().contains("von einer neueren Version des Programms geschrieben"),
             qPrintable(catalogue.Problem()));
    QVERIFY(catalogue.SetAsidePath().isEmpty());
    // Put fails because of what Load found: the object remembers that this file is not to be
    // written.
    const FileResult result = catalogue.Put(Sample().front());
    QVERIFY(!result.ok);
    QVERIFY2(result.reason.contains("neueren Version"), qPrintable(result.reason));
    QCOMPARE(ReadAll(catalogue.FilePath()), bytes);
    // The folder holds the one file and nothing else, so no copy was left beside it.
    QCOMPARE(QDir(dataFolder()).entryList(QDir::Files), QStringList{"testkatalog.json"});
}

void CatalogueTest::fileThatCannotBeSetAsideIsNotOverwritten()
{
    // Permission bits do not hold root back, so the rename would succeed and the case could not be
    // produced.
    if (::geteuid() == 0)
        QSKIP("root may rename in a read-only folder");
    QVERIFY(QDir().mkpath(dataFolder()));
    Catalogue catalogue(dataFolder());
    WriteFile(catalogue.FilePath(), "kaputt");
    // Mode 0500 still lets the program enter the folder and read the file, but a rename needs
    // write permission on the folder, so setting the file aside fails.
    QVERIFY(::chmod(QFile::encodeName(dataFolder()).constData(), 0500) == 0);
    catalogue.Load();
    // Given back before the checks, since a failing check leaves the function and the temporary
    // folder could then not be removed. It also means that the refusal by Put below cannot come
    // from the folder's mode.
    QVERIFY(::chmod(QFile::encodeName(dataFolder()).constData(), 0700) == 0);
    QVERIFY(catalogue.SetAsidePath().isEmpty());
    QVERIFY(catalogue.Problem().contains("nicht überschrieben"));

    const FileResult result = catalogue.Put(Sample().front());
    QVERIFY(!result.ok);
    QVERIFY(result.reason.contains("nicht überschrieben"));
    QCOMPARE(ReadAll(catalogue.FilePath()), QByteArray("kaputt"));
    // The refused entry is not shown either, so the list in memory does not promise what the disk
    // lacks.
    QVERIFY(catalogue.Entries().empty());
}

void CatalogueTest::filesAreTheUsersAlone()
{
    // With the mask at 0 the modes found are those the program asked for. A mask of 077 would turn
    // 0666 into 0600 and hide a mode that is too open. The mask belongs to the whole process, so
    // it is put back before the first check can leave the function.
    const mode_t old = ::umask(0);
    Catalogue catalogue(dataFolder());
    catalogue.Load();
    const FileResult result = catalogue.Replace(Sample());
    ::umask(old);
    QVERIFY(result.ok);
    // Folders need the execute bit to be entered, hence 0700 here and 0600 for the file.
    QCOMPARE(Mode(dataFolder()), 0700);
    QCOMPARE(Mode(catalogue.FilePath()), 0600);
}

// The key the import matches by is equal exactly when the pairwise rule says the same: case and
// the blanks around are ignored, the letters that fold in more than one way included.
void CatalogueTest::subtestKeyMatchesSameSubtest_data()
{
    QTest::addColumn<QStringList>("a"); // test, subtest
    QTest::addColumn<QStringList>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("case and blanks") << QStringList{" Intelligenztest A", "Rechnen "}
                                     << QStringList{"intelligenztest a", "RECHNEN"} << true;
    QTest::newRow("umlaut") << QStringList{"Ängstlichkeit", ""} << QStringList{"ängstlichkeit", ""}
                            << true;
    // The left name has five letters and the right one six, so they differ however the sigmas
    // fold.
    QTest::newRow("final sigma") << QStringList{"ΣΟΦΙΑ", ""} << QStringList{"σοφιας", ""} << false;
    // The capital and the final sigma both fold to the ordinary small sigma.
    QTest::newRow("sigma forms") << QStringList{"Σ", ""} << QStringList{"ς", ""} << true;
    // U+212A looks like a K but is a character of its own; it folds to the small "k".
    QTest::newRow("kelvin sign") << QStringList{"\u212A-Test", ""} << QStringList{"k-test", ""}
                                 << true;
    // Letters are compared one by one, so "ß" is not "ss" here, although the search treats them
    // alike.
    QTest::newRow("sharp s") << QStringList{"Maß", ""} << QStringList{"MASS", ""} << false;
    // Put together without a mark between them, both pairs would read "ABC".
    QTest::newRow("test and subtest not joined")
        << QStringList{"AB", "C"} << QStringList{"A", "BC"} << false;
    QTest::newRow("other subtest") << QStringList{"A", "1"} << QStringList{"A", "2"} << false;
}

void CatalogueTest::subtestKeyMatchesSameSubtest()
{
    QFETCH(QStringList, a);
    QFETCH(QStringList, b);
    QFETCH(bool, same);
    CatalogueEntry first;
    first.test = a[0];
    first.subtest = a[1];
    CatalogueEntry second;
    second.test = b[0];
    second.subtest = b[1];
    QCOMPARE(SameSubtest(first, second), same);
    // The key has to give the same verdict as SameSubtest, or an import would treat entries as
    // different that Put takes for one.
    QCOMPARE(SubtestKey(first) == SubtestKey(second), same);
}

void CatalogueTest::putReplacesTheSameSubtest()
{
    Catalogue catalogue(dataFolder());
    catalogue.Load();
    QVERIFY(catalogue.Replace(Sample()).ok);
    CatalogueEntry changed = Entry("intelligenztest a", "RECHNEN", "10", "3", 78);
    QVERIFY(catalogue.Put(changed).ok);
    QCOMPARE(catalogue.Entries().size(), Sample().size());
    // The whole entry is replaced in its old place: the new spelling is kept, and the short name,
    // sample size and note of the old one are gone.
    QCOMPARE(catalogue.Entries().front(), changed);
    // Another subtest of the same test is a new entry.
    QVERIFY(catalogue.Put(Entry("Intelligenztest A", "Figuren", "10", "3", 80)).ok);
    QCOMPARE(catalogue.Entries().size(), Sample().size() + 1);
}

void CatalogueTest::checkEntry_data()
{
    QTest::addColumn<CatalogueEntry>("entry");
    QTest::addColumn<QString>("reason"); // the start of the message; empty when it is good

    const CatalogueEntry good = Sample().front();
    // Copies the good entry and lets the row change one field, so that a message can have only one
    // cause. The parameter is generic because each lambda has its own type.
    auto with = [&](auto change) {
        CatalogueEntry entry = good;
        change(entry);
        return entry;
    };
    QTest::newRow("good") << good << "";
    // As the main window's fields take them: written out, without an exponent.
    QTest::newRow("exponent mean")
        << with([](auto& e) { e.mean = "1e2"; }) << "Der Mittelwert „1e2“ ist keine Zahl.";
    QTest::newRow("exponent SD") << with([](auto& e) { e.sd = "1E308"; })
                                 << "Die Standardabweichung „1E308“";
    // Blanks alone count as a missing name.
    QTest::newRow("no test") << with([](auto& e) { e.test = "  "; }) << "Der Name des Tests fehlt.";
    QTest::newRow("mean with comma")
        << with([](auto& e) { e.mean = "10,5"; }) << "Der Mittelwert „10,5“ ist keine Zahl.";
    QTest::newRow("mean empty") << with([](auto& e) { e.mean = ""; }) << "Der Mittelwert";
    QTest::newRow("SD zero") << with([](auto& e) { e.sd = "0.0"; }) << "Die Standardabweichung";
    QTest::newRow("SD negative") << with([](auto& e) { e.sd = "-3"; }) << "Die Standardabweichung";
    QTest::newRow("reliability 0")
        << with([](auto& e) { e.reliability = 0; }) << "Die Reliabilität";
    QTest::newRow("reliability 100")
        << with([](auto& e) { e.reliability = 100; }) << "Die Reliabilität";
    QTest::newRow("sample 3") << with([](auto& e) { e.sampleSize = 3; }) << "Die Stichprobengröße";
    QTest::newRow("sample 10 million")
        << with([](auto& e) { e.sampleSize = 10000000; }) << "Die Stichprobengröße";
    // A note must stay on one line.
    QTest::newRow("line break in note") << with([](auto& e) { e.note = "a\nb"; }) << "Ein Text";
}

void CatalogueTest::checkEntry()
{
    QFETCH(CatalogueEntry, entry);
    QFETCH(QString, reason);
    const QString message = CheckEntry(entry);
    // The good row needs its own comparison, since every message starts with the empty text and
    // startsWith would accept anything.
    if (reason.isEmpty())
        QCOMPARE(message, QString());
    else
        QVERIFY2(message.startsWith(reason), qPrintable(message));
}

void CatalogueTest::matches_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("matches");

    // The entry: "Gedächtnistest Ω" / "Straße – Teil 2" / short "GDT-S".
    QTest::newRow("empty") << "" << true;
    QTest::newRow("part of the test") << "dächtnis" << true;
    // Case and the dots are both ignored: "GEDACH" finds "Gedäch".
    QTest::newRow("umlaut typed without dots") << "GEDACH" << true;
    QTest::newRow("sharp s as ss") << "strasse" << true;
    QTest::newRow("sharp s typed") << "straße" << true;
    QTest::newRow("short name") << "gdt-s" << true;
    // Each word is looked for on its own and in any order: "teil" and "2" are in the subtest,
    // "ged" is in the test.
    QTest::newRow("words in any field") << "teil ged 2" << true;
    // "teil" is found but "3" is in no field, and one missing word is enough to rule the entry
    // out.
    QTest::newRow("one word missing") << "teil 3" << false;
    QTest::newRow("not there") << "wortschatz" << false;
    // The test ends in "Ω" and the subtest begins with "Straße", but a word must lie within one
    // field.
    QTest::newRow("across two fields") << "ΩStraße" << false;
}

void CatalogueTest::matches()
{
    QFETCH(QString, typed);
    QFETCH(bool, matches);
    CatalogueEntry entry = Entry("Gedächtnistest Ω", "Straße – Teil 2", "100", "15", 90);
    entry.shortName = "GDT-S";
    QCOMPARE(Matches(entry, typed), matches);
}

void CatalogueTest::displayName_data()
{
    QTest::addColumn<QString>("subtest");
    QTest::addColumn<QString>("shortName");
    QTest::addColumn<QString>("name");

    QTest::newRow("short name first") << "Rechnen"
                                      << "IA-R"
                                      << "IA-R";
    QTest::newRow("test and subtest") << "Rechnen"
                                      << ""
                                      << "Intelligenztest A – Rechnen";
    // Without a subtest the dash is left out too.
    QTest::newRow("test alone") << ""
                                << ""
                                << "Intelligenztest A";
}

void CatalogueTest::displayName()
{
    QFETCH(QString, subtest);
    QFETCH(QString, shortName);
    QFETCH(QString, name);
    CatalogueEntry entry = Entry("Intelligenztest A", subtest, "10", "3", 87);
    entry.shortName = shortName;
    QCOMPARE(DisplayName(entry), name);
}

void CatalogueTest::folder_data()
{
    QTest::addColumn<QByteArray>("dataHome");
    QTest::addColumn<QString>("expected"); // "HOME/" stands for the home folder

    // The slash at the end of the variable is not doubled in the result.
    QTest::newRow("absolute") << QByteArray("/srv/daten/") << "/srv/daten/mirelo";
    QTest::newRow("unset") << QByteArray() << "HOME/.local/share/mirelo";
    // A relative path is ignored and the default below the home folder is used, as if the variable
    // were unset.
    QTest::newRow("relative") << QByteArray("daten") << "HOME/.local/share/mirelo";
}

void CatalogueTest::folder()
{
    QFETCH(QByteArray, dataHome);
    QFETCH(QString, expected);
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    // The row "unset" carries no bytes, and the variable is then removed, not set to an empty
    // value.
    if (dataHome.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", dataHome);
    const QString folder = CatalogueFolder();
    qputenv("XDG_DATA_HOME", old);
    // The home folder is known only at run time, so it is filled in here.
    expected.replace("HOME/", QDir::homePath() + u'/');
    QCOMPARE(folder, expected);
}

void CatalogueTest::digitsValue_data()
{
    QTest::addColumn<QString>("text");
    // The largest number of digits accepted, not the largest value.
    QTest::addColumn<int>("most");
    QTest::addColumn<std::optional<int>>("expected");
    QTest::newRow("digits") << "87" << 2 << std::optional<int>(87);
    // Leading zeros count as digits: "0087" needs room for four, though its value is 87.
    QTest::newRow("leading zeros") << "0087" << 4 << std::optional<int>(87);
    // Nine digits always fit into an int of 32 bits, whose largest value is 2147483647.
    QTest::newRow("the most digits") << "999999999" << 9 << std::optional<int>(999999999);
    // A text that is too long gives no value; it is not cut down to 12.
    QTest::newRow("one digit too many") << "123" << 2 << std::optional<int>();
    QTest::newRow("empty") << "" << 2 << std::optional<int>();
    QTest::newRow("sign") << "-5" << 9 << std::optional<int>();
    QTest::newRow("exponent") << "1e3" << 9 << std::optional<int>();
    QTest::newRow("point") << "8.5" << 9 << std::optional<int>();
    QTest::newRow("space") << " 8" << 9 << std::optional<int>();
    // Unicode calls this character a digit, but only 0 to 9 are accepted.
    QTest::newRow("Arabic-Indic digit") << "٨" << 9 << std::optional<int>();
}

void CatalogueTest::digitsValue()
{
    QFETCH(QString, text);
    QFETCH(int, most);
    QFETCH(std::optional<int>, expected);
    QCOMPARE(DigitsValue(text, most), expected);
}

QTEST_GUILESS_MAIN(CatalogueTest)

#include "catalogue_test.moc"
