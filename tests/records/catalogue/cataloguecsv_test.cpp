// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The test catalogue as CSV: the bytes German spreadsheet programs open directly, what such
// programs write read back in all its forms, every bad row reported by its line, and an export
// read back is the same catalogue.
#include "records/catalogue/cataloguecsv.h"

#include <QStringEncoder>
#include <QTest>

using namespace mirelo;

// Checks the catalogue's way out to CSV and back in. CatalogueCsv turns entries into bytes, and
// ReadCatalogueCsv turns bytes into entries, a list of problems with line numbers, and a reason
// that is set when the whole file is refused. A bad row goes into the problems and the other rows
// are still read; a file without the needed columns gives a reason and no entries. The tests fix
// the exported bytes, send entries both ways, and read tables in several encodings, separators and
// column orders.
Q_DECLARE_METATYPE(mirelo::CatalogueEntry)

namespace
{

// The reliability is in hundredths, so 87 stands for 0,87 in the table. A missing sample size is
// no value, not 0. The short name is not a parameter and has to be set afterwards.
CatalogueEntry Entry(QString test, QString subtest, QString mean, QString sd, int reliability,
                     std::optional<int> sample = std::nullopt, QString note = {})
{
    CatalogueEntry entry;
    entry.test = std::move(test);
    entry.subtest = std::move(subtest);
    entry.mean = std::move(mean);
    entry.sd = std::move(sd);
    entry.reliability = reliability;
    entry.sampleSize = sample;
    entry.note = std::move(note);
    return entry;
}

// Windows-1252 bytes of `text` (which holds only characters of that set).
QByteArray Cp1252(const QString& text)
{
    QByteArray bytes;
    // The four characters named here lie above 0xFF in Unicode but have a single byte in
    // Windows-1252: "„" is U+201E there and 0x84 here. The other letters used, such as "ä" at
    // 0xE4, have the same number in both. Anything else stops the test program, so a wrong byte
    // cannot slip into a table.
    for (const QChar c : text) {
        if (c == u'€')
            bytes += '\x80';
        else if (c == u'„')
            bytes += '\x84';
        else if (c == u'“')
            bytes += '\x93';
        else if (c == u'–')
            bytes += '\x96';
        else if (c.unicode() <= 0xFF)
            bytes += static_cast<char>(c.unicode());
        else
            qFatal("not in Windows-1252");
    }
    return bytes;
}

// Joins the problems for a failure message, one on each line. The reason is filled in last, so a
// percent sign with a digit inside it is not taken for a place to fill.
QString Describe(const std::vector<CsvProblem>& problems)
{
    QStringList lines;
    for (const CsvProblem& p : problems)
        lines << QStringLiteral("%1: %2").arg(p.line).arg(p.reason);
    return lines.join(u'\n');
}

} // namespace

class CatalogCsvTest : public QObject
{
    Q_OBJECT

private slots:
    void exportBytes();
    void exportThenImportIsTheSame_data();
    void exportThenImportIsTheSame();
    void germanSpreadsheetFile();
    void formsOfTheSameTable_data();
    void formsOfTheSameTable();
    void badRows_data();
    void badRows();
    void noCatalogueHeader_data();
    void noCatalogueHeader();
};

void CatalogCsvTest::exportBytes()
{
    const QByteArray bytes =
        CatalogueCsv({Entry("Intelligenztest A", "Rechnen", "10.5", "3", 7, 1200, "Retest; S. 54"),
                      Entry("Gedächtnis", "", "100", "15", 90, std::nullopt, " \"alt\"")});
    // The first three bytes are the UTF-8 byte order mark. Numbers get a decimal comma, and the
    // reliability two decimals: 7 becomes 0,07 and 90 becomes 0,90. A note with the separator in
    // it is quoted, and quotes inside a field are doubled. Missing parts stay as empty fields, so
    // every row has eight.
    QCOMPARE(bytes, QByteArray("\xEF\xBB\xBF"
                               "Test;Untertest;Kurzname;M;SD;Reliabilität;Stichprobengröße;"
                               "Anmerkung\r\n"
                               "Intelligenztest A;Rechnen;;10,5;3;0,07;1200;\"Retest; S. 54\"\r\n"
                               "Gedächtnis;;;100;15;0,90;;\" \"\"alt\"\"\"\r\n"));
}

void CatalogCsvTest::exportThenImportIsTheSame_data()
{
    QTest::addColumn<std::vector<CatalogueEntry>>("entries");

    // The short name and the note hold the separator, and the note quotes of both kinds, so a
    // mistake in quoting would shift the columns. The zeros in "10.00" and "3.0" must survive the
    // change to a decimal comma and back.
    CatalogueEntry named = Entry("Intelligenztest A", "Rechnen", "10.00", "3.0", 87, 4,
                                 "Retest; „Manual“ S. 54, \"2. Aufl.\"");
    named.shortName = "IA-R;1";
    QTest::newRow("every field") << std::vector<CatalogueEntry>{named};
    // The values sit at the limits: reliability 1 and 99, sample size 9999999. The last two
    // entries share a test but not a subtest, so neither counts as a repeat.
    QTest::newRow("several, optional parts missing")
        << std::vector<CatalogueEntry>{Entry("Ω-Test", "", "-0.5", "0.25", 1),
                                       Entry("Wortschatz", "Teil 2", "100", "15", 99, 9999999),
                                       Entry("Wortschatz", "Teil 3", "100", "15", 50)};
    // The header alone is a valid file with no entries, unlike a file without any bytes, which is
    // refused.
    QTest::newRow("empty catalogue") << std::vector<CatalogueEntry>{};
}

void CatalogCsvTest::exportThenImportIsTheSame()
{
    QFETCH(std::vector<CatalogueEntry>, entries);
    const CsvImport read = ReadCatalogueCsv(CatalogueCsv(entries));
    QCOMPARE(read.reason, QString());
    QVERIFY2(read.problems.empty(), qPrintable(Describe(read.problems)));
    QCOMPARE(read.entries, entries);
}

// As a German spreadsheet program saves "CSV (Trennzeichen-getrennt)": Windows-1252, ";",
// decimal comma, CR LF, quotes where a field needs them, empty trailing fields; and a user's
// typing slips in between.
void CatalogCsvTest::germanSpreadsheetFile()
{
    const QString text = QStringLiteral(
        "Test;Untertest;Kurzname;M;SD;Reliabilität;Stichprobengröße;Anmerkung\r\n"
        "Intelligenztest A;Rechnen;IA-R;10;3;0,87;1200;\"Retest, 8;0–10;11 Jahre\"\r\n"
        "Intelligenztest A;Figuren;;10;3;0,78;;\r\n"
        "Gedächtnistest;Zahlen;;100,5;15;0,9;;\"„lang“\r\nüber zwei Zeilen\"\r\n"
        ";;;;;;;\r\n"
        "Intelligenztest A;Wortschatz;;10;3;87;;\r\n"
        "Konzentration;;;50;10;0,80;350;€ 12\r\n");
    // These bytes carry no mark of their encoding, so the reader has to tell from the bytes
    // themselves that they are not UTF-8.
    const CsvImport read = ReadCatalogueCsv(Cp1252(text));
    QCOMPARE(read.reason, QString());

    CatalogueEntry first =
        Entry("Intelligenztest A", "Rechnen", "10", "3", 87, 1200, "Retest, 8;0–10;11 Jahre");
    first.shortName = "IA-R";
    // The numbers are in the program's own form again: "100,5" becomes "100.5", and 0,9 with its
    // single decimal becomes 90.
    const std::vector<CatalogueEntry> expected = {
        first, Entry("Intelligenztest A", "Figuren", "10", "3", 78),
        // A line break inside a quoted field is one blank, as in every text of the program.
        Entry("Gedächtnistest", "Zahlen", "100.5", "15", 90, std::nullopt,
              "„lang“ über zwei Zeilen"),
        Entry("Konzentration", "", "50", "10", 80, 350, "€ 12")};
    QCOMPARE(read.entries, expected);
    // The row with the reliability typed as 87 starts on line 7: the quoted field before took
    // two lines, the empty row counts but is no error.
    QCOMPARE(read.problems.size(), 1u);
    QCOMPARE(read.problems.front().line, 7);
    QVERIFY2(read.problems.front().reason.startsWith("Die Reliabilität „87“"),
             qPrintable(read.problems.front().reason));
}

void CatalogCsvTest::formsOfTheSameTable_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // Every row of this table holds the same single entry, so all forms can be compared with one
    // expected result. "N" is accepted as a short heading for the sample size.
    const QString semicolon = QStringLiteral("Test;Untertest;M;SD;Reliabilität;N\n"
                                             "Straßenlernen;Teil 1;10,5;3;0,85;200\n");
    QTest::newRow("UTF-8 with BOM, decimal comma") << "\xEF\xBB\xBF" + semicolon.toUtf8();
    QTest::newRow("UTF-8 without BOM") << semicolon.toUtf8();
    QTest::newRow("Windows-1252") << Cp1252(semicolon);
    // The encoder writes no byte order mark unless told to, so FF FE, the mark of the
    // little-endian form, is put in front by hand.
    QStringEncoder utf16(QStringConverter::Utf16LE);
    QTest::newRow("UTF-16 with BOM") << "\xFF\xFE" + QByteArray(utf16.encode(semicolon));
    // With a comma between fields, a decimal comma has to be inside quotes or "10,5" would become
    // two fields.
    QTest::newRow("comma, quoted decimal comma")
        << QStringLiteral("Test,Untertest,M,SD,Reliabilität,N\r\n"
                          "Straßenlernen,Teil 1,\"10,5\",3,\"0,85\",200\r\n")
               .toUtf8();
    // Headings are matched without regard to case or to the dots of "ä", ".85" needs no leading
    // zero, and the last row counts without a line end.
    QTest::newRow("tab, decimal point, no line end")
        << QStringLiteral("test\tuntertest\tm\tsd\tReliabilitat\tn\n"
                          "Straßenlernen\tTeil 1\t10.5\t3\t.85\t200")
               .toUtf8();
    // Columns are found by their heading, not by their place. "Seite" is unknown and its 12 is
    // passed over, while "rtt" and "Stichprobe" are other names for known columns.
    QTest::newRow("other column order and names, extra column")
        << QStringLiteral("Mittelwert;Standardabweichung;Subtest;Test;Seite;rtt;Stichprobe\n"
                          "10,5;3;Teil 1;Straßenlernen;12;0,85;200\n")
               .toUtf8();
}

void CatalogCsvTest::formsOfTheSameTable()
{
    QFETCH(QByteArray, bytes);
    const CsvImport read = ReadCatalogueCsv(bytes);
    QCOMPARE(read.reason, QString());
    QVERIFY2(read.problems.empty(), qPrintable(Describe(read.problems)));
    QCOMPARE(read.entries,
             std::vector<CatalogueEntry>{Entry("Straßenlernen", "Teil 1", "10.5", "3", 85, 200)});
}

void CatalogCsvTest::badRows_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("reason"); // the start of the message

    QTest::newRow("no test") << ";Teil;10;3;0,8;"
                             << "Der Name des Tests fehlt.";
    QTest::newRow("mean not a number") << "T;Teil;zehn;3;0,8;"
                                       << "Der Mittelwert „zehn“";
    // A point and a comma together are refused, since the reader does not guess which one marks
    // the thousands.
    QTest::newRow("mean with thousands") << "T;Teil;1.000,5;3;0,8;"
                                         << "Der Mittelwert „1.000,5“";
    QTest::newRow("SD zero") << "T;Teil;10;0;0,8;"
                             << "Die Standardabweichung „0“";
    QTest::newRow("SD missing") << "T;Teil;10;;0,8;"
                                << "Die Standardabweichung „“";
    QTest::newRow("reliability 1") << "T;Teil;10;3;1;"
                                   << "Die Reliabilität „1“";
    // 0,00 is written in the right form, so it fails on the range and gets the message with the
    // limits. The "1" above is quoted back instead.
    QTest::newRow("reliability 0,00") << "T;Teil;10;3;0,00;"
                                      << "Die Reliabilität muss";
    // Three decimals are refused, not rounded to 0,87 or 0,88.
    QTest::newRow("reliability three decimals") << "T;Teil;10;3;0,875;"
                                                << "Die Reliabilität";
    QTest::newRow("reliability missing") << "T;Teil;10;3;;"
                                         << "Die Reliabilität „“";
    QTest::newRow("sample with fraction") << "T;Teil;10;3;0,8;12,5"
                                          << "Die Stichprobengröße „12,5“";
    QTest::newRow("sample 3") << "T;Teil;10;3;0,8;3"
                              << "Die Stichprobengröße muss";
    QTest::newRow("sample too large") << "T;Teil;10;3;0,8;10000000"
                                      << "Die Stichprobengröße";
    QTest::newRow("same subtest twice") << "t;TEIL;10;3;0,8;"
                                        << "Test und Untertest stehen schon "
                                           "in Zeile 2.";
}

void CatalogCsvTest::badRows()
{
    QFETCH(QString, row);
    QFETCH(QString, reason);
    // A good row before and after: the bad one is line 3, and only it is left out.
    const QString text = "Test;Untertest;M;SD;Reliabilität;N\n"
                         "T;Teil;10;3;0,8;\n" +
                         row + "\nU;;10;3;0,8;\n";
    const CsvImport read = ReadCatalogueCsv(text.toUtf8());
    QCOMPARE(read.reason, QString());
    QCOMPARE(read.entries, (std::vector<CatalogueEntry>{Entry("T", "Teil", "10", "3", 80),
                                                        Entry("U", "", "10", "3", 80)}));
    // Exactly one problem, so the bad row neither reports twice nor disturbs the rows around it.
    QCOMPARE(read.problems.size(), 1u);
    QCOMPARE(read.problems.front().line, 3);
    QVERIFY2(read.problems.front().reason.startsWith(reason),
             qPrintable(read.problems.front().reason));
}

void CatalogCsvTest::noCatalogueHeader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("failure");

    QTest::newRow("empty") << QByteArray() << "Die Datei ist leer.";
    // The first row is always taken as the header. The message lists only the columns that must be
    // there; subtest, short name, sample size and note may be missing.
    QTest::newRow("data without a header")
        << QByteArray("Intelligenztest A;Rechnen;10;3;0,87\n")
        << "Die erste Zeile nennt nicht die Spalten des Testkatalogs; es fehlt: „Test“, „M“, "
           "„SD“, „Reliabilität“.";
    // Only the column that is really missing is named.
    QTest::newRow("reliability column missing") << QByteArray("Test;M;SD\nA;10;3\n")
                                                << "Die erste Zeile nennt nicht die Spalten des "
                                                   "Testkatalogs; es fehlt: „Reliabilität“.";
}

void CatalogCsvTest::noCatalogueHeader()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, failure);
    const CsvImport read = ReadCatalogueCsv(bytes);
    QCOMPARE(read.reason, failure);
    QVERIFY(read.entries.empty());
}

QTEST_GUILESS_MAIN(CatalogCsvTest)

#include "cataloguecsv_test.moc"
