// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The exported page, byte for byte: Windows-1252 text, CR LF line ends, escaped markup.
#include "records/files/htmltext.h"
#include "records/files/htmlwriter.h"
#include "records/tablemode.h"

#include <QBuffer>
#include <QFile>
#include <QStringDecoder>
#include <QTest>

using namespace mirelo;

namespace
{

// The date and time are fixed because both end up in the page; a stamp from the clock would make
// each run differ from the golden files.
const ExportStamp kStamp{QStringLiteral("16.12.2024"), QStringLiteral("14:05:09")};

// A file that cannot be opened ends the whole run through qFatal, so a wrong folder is never
// mistaken for an empty page. RECORDS_GOLDEN_DIR has to be a string literal, since it is joined to
// "/" at compile time.
QByteArray Golden(const QString& name)
{
    QFile file(QStringLiteral(RECORDS_GOLDEN_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("golden file %s missing", qPrintable(name));
    return file.readAll();
}

HtmlPage PageFor(TableKind kind, const QString& fileName)
{
    // The result of TableModeFor is dereferenced unchecked, so callers pass only kinds that have a
    // mode.
    const TableMode table = *TableModeFor(kind);
    return {fileName, table.title, table.headers, kStamp};
}

// Accepts `capacity` bytes, taking at most `chunk` bytes per call, then refuses every write.
class LimitedDevice : public QIODevice
{
public:
    LimitedDevice(qint64 capacity, qint64 chunk) : capacity_(capacity), chunk_(chunk)
    {
        // QIODevice refuses writes while it is closed, so the device opens itself here and is
        // ready as soon as it is constructed.
        open(QIODevice::WriteOnly);
    }
    QByteArray written;
    // Stays 0 as long as the writer stops at the first refusal; stopsAtRefusedWrite relies on it.
    int callsAfterRefusal = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        // Once set, the refusal is final: later calls are counted and fail even if they ask for
        // less.
        if (refused_) {
            ++callsAfterRefusal;
            return -1;
        }
        // The smallest of three limits decides. With a capacity of 10 and a large chunk, a first
        // call with 50 bytes takes 10 of them; the next call finds 10 - 10 = 0 left and is the one
        // refused.
        const qint64 n = std::min({len, chunk_, capacity_ - written.size()});
        if (n <= 0) {
            refused_ = true;
            return -1;
        }
        written.append(data, n);
        return n;
    }

private:
    qint64 capacity_;
    qint64 chunk_;
    bool refused_ = false;
};

} // namespace

// QTest runs the private slots as tests. A slot ending in _data is no test itself: it fills the
// rows that the slot of the same name fetches, once per row.
class HtmlWriterTest : public QObject
{
    Q_OBJECT

private slots:
    void goldenPages_data();
    void goldenPages();
    void htmlText_data();
    void htmlText();
    void controlCharactersNeverReachThePage();
    void windows1252MatchesSystemCodec();
    void shortWritesAreContinued();
    void stopsAtRefusedWrite_data();
    void stopsAtRefusedWrite();
    void stampFormats_data();
    void stampFormats();
};

void HtmlWriterTest::goldenPages_data()
{
    QTest::addColumn<TableKind>("kind");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("record");
    QTest::addColumn<QString>("golden");
    // Number of lines in the page. An invariance table takes 16 lines without records and 26 with
    // one, so a record adds 10.
    QTest::addColumn<int>("lines");

    QTest::newRow("empty invariance table: 16 lines")
        << TableKind::Invariance << "/daten/leer.htm" << QStringList{} << "invariance_empty.htm"
        << 16;
    QTest::newRow("one invariance record: 26 lines, umlauts, escaped name")
        << TableKind::Invariance << "/daten/Prüfung & Test.htm"
        << QStringList{"1",    "Gedächtnis", "0.90", "100",
                       "0.85", "0.93",       "0.08", "Praktisch invariant (p<.05)"}
        << "invariance_one.htm" << 26;
    QTest::newRow("one classification record")
        << TableKind::Classification << "/daten/klass.htm"
        << QStringList{"Rechnen & Logik",
                       "65",
                       "50",
                       "10",
                       "60",
                       "70",
                       "P-M-K",
                       "durchschnittlich - überdurchschnittlich"}
        << "classification_one.htm" << 26;
}

void HtmlWriterTest::goldenPages()
{
    QFETCH(TableKind, kind);
    QFETCH(QString, fileName);
    QFETCH(QStringList, record);
    QFETCH(QString, golden);
    QFETCH(int, lines);

    RecordStore store;
    // An empty list stands for a table without records; the store is then left as constructed.
    if (!record.isEmpty()) {
        TabRecord cells;
        // The copy checks no bounds: a data row may not list more texts than a TabRecord has
        // cells. Both samples have eight.
        std::copy(record.cbegin(), record.cend(), cells.begin());
        QVERIFY(store.AddRecord(cells));
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(WriteHtmlTable(buffer, PageFor(kind, fileName), store));

    const QByteArray page = buffer.data();
    QCOMPARE(page, Golden(golden));
    // Every line, the last one included, ends in CR LF; no bare LF.
    QCOMPARE(page.count("\r\n"), lines);
    // A bare CR would pass both counts; only the comparison with the golden file catches that.
    QCOMPARE(page.count('\n'), lines);
    QVERIFY(page.endsWith("</HTML>\r\n"));
}

void HtmlWriterTest::htmlText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("plain ASCII") << "Sp N 0.85" << QByteArray("Sp N 0.85");
    QTest::newRow("a-umlaut is one byte 0xE4") << "ä" << QByteArray("\xE4");
    QTest::newRow("German letters") << "ÄÖÜßöü" << QByteArray("\xC4\xD6\xDC\xDF\xF6\xFC");
    QTest::newRow("Latin-1 ends at y-diaeresis") << "\u00A0\u00FF" << QByteArray("\xA0\xFF");
    QTest::newRow("euro sign 0x80") << "5 €" << QByteArray("5 \x80");
    QTest::newRow("German quotes 0x84 0x93") << "„Test“" << QByteArray("\x84Test\x93");
    QTest::newRow("dashes and ellipsis") << "–—…" << QByteArray("\x96\x97\x85");
    QTest::newRow("Latin Extended in 0x80-0x9F")
        << "ŠšŽžŒœŸƒ" << QByteArray("\x8A\x9A\x8E\x9E\x8C\x9C\x9F\x83");
    QTest::newRow("markup escaped") << "A<B & C>D" << QByteArray("A&lt;B &amp; C&gt;D");
    // The ampersand is escaped like any other, so the reader sees the five characters that were
    // typed.
    QTest::newRow("typed entity is shown, not interpreted") << "&amp;" << QByteArray("&amp;amp;");
    QTest::newRow("quotes stay") << "\"x\" 'y'" << QByteArray("\"x\" 'y'");
    QTest::newRow("Greek as reference") << "Ω" << QByteArray("&#937;");
    QTest::newRow("Latin Extended-A beyond the table") << "Āā" << QByteArray("&#256;&#257;");
    // The two UTF-16 halves D83D and DE00 are joined before the number is written: 0x10000 + 0x3D
    // * 0x400 + 0x200 = 128512. Two separate references would name surrogates, which are no
    // characters.
    QTest::newRow("pair as one reference") << "a\U0001F600b" << QByteArray("a&#128512;b");
    // These are code points, not bytes: U+009F is dropped here, while the byte 0x9F is the right
    // output for the letter Ÿ above.
    QTest::newRow("C1 controls dropped, no reference")
        << "a\u0081\u009b\u009fb" << QByteArray("ab");
    // U+0085 lies among the C1 controls of the row above but counts as a line break, so it leaves
    // a blank instead of vanishing.
    QTest::newRow("NEL, line and paragraph separator become blanks")
        << "a\u0085b\u2028c\u2029d" << QByteArray("a b c d");
    QTest::newRow("lone surrogate as replacement")
        << QString(QChar(0xDC00)) + "x" << QByteArray("&#65533;x");
    QTest::newRow("line feed becomes a blank") << "Meier\nAnna" << QByteArray("Meier Anna");
    QTest::newRow("CR LF pair becomes one blank") << "Meier\r\nAnna" << QByteArray("Meier Anna");
    QTest::newRow("lone CR, tab, VT, FF become blanks")
        << "a\rb\tc\vd\fe" << QByteArray("a b c d e");
    // Only CR followed by LF is taken as one break; in the opposite order each character gives its
    // own blank.
    QTest::newRow("LF CR stays two blanks") << "a\n\rb" << QByteArray("a  b");
    // The text is put together from parts because a plain C string would end at the NUL.
    QTest::newRow("NUL dropped") << QStringLiteral("a") + QChar(0) + QStringLiteral("b")
                                 << QByteArray("ab");
    // Only the ESC character itself goes. The rest of the terminal sequence, "[0m", is ordinary
    // text and stays.
    QTest::newRow("BEL ESC DEL dropped") << "\aA\x1B[0m\x7F" << QByteArray("A[0m");
    QTest::newRow("every C0 control but the breaks dropped")
        << "x\x01\x02\x08\x0E\x1A\x1C\x1F" << QByteArray("x");
}

// Control characters in any text the page is made of (file name, title, header, cell): the
// page keeps its line structure and holds no byte below 32 but its own CR LF.
void HtmlWriterTest::controlCharactersNeverReachThePage()
{
    // In the page this tail shrinks to two blanks: one for CR LF, one for the tab, while BEL, ESC
    // and NUL are dropped.
    const QString controls = QStringLiteral("\r\n\t\a\x1B") + QChar(0);
    HtmlPage page = PageFor(TableKind::Invariance, QStringLiteral("/daten/a") + controls + "b.htm");
    page.title += controls;
    page.headers[3] += controls;
    page.stamp.time += controls;
    RecordStore store;
    TabRecord cells;
    for (QString& cell : cells)
        cell = QStringLiteral("x") + controls + QStringLiteral("y");
    QVERIFY(store.AddRecord(cells));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(WriteHtmlTable(buffer, page, store));

    const QByteArray bytes = buffer.data();
    // The same 26 lines as any invariance page with one record: no break from the texts has added
    // a line.
    QCOMPARE(bytes.count("\r\n"), 26);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Where char is signed, a byte such as 0xE4 would be negative and fail the comparison with
        // 0x20 below.
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // Each half of a line end is checked for its partner. A CR as the very last byte fails
        // too, since mid then returns one byte only.
        if (byte == '\r')
            QVERIFY2(bytes.mid(i, 2) == "\r\n", qPrintable(QString::number(i)));
        else if (byte == '\n')
            QVERIFY2(i > 0 && bytes[i - 1] == '\r', qPrintable(QString::number(i)));
        else
            QVERIFY2(byte >= 0x20, qPrintable(QStringLiteral("byte %1 at %2").arg(byte).arg(i)));
    }
    QVERIFY(bytes.contains("<TITLE>/daten/a  b.htm</TITLE>"));
    QVERIFY(bytes.contains("&nbsp;x  y&nbsp;"));
}

void HtmlWriterTest::htmlText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(HtmlText(text), bytes);
}

// Every byte of Windows-1252 against the system's converter, where it has one: decoding the
// byte and encoding the character again must give the byte back.
void HtmlWriterTest::windows1252MatchesSystemCodec()
{
    QStringDecoder decoder("windows-1252");
    if (!decoder.isValid())
        QSKIP("this Qt has no Windows-1252 converter to compare with");
    // Windows-1252 assigns no character to these five bytes, so ToWindows1252 must return nothing
    // for whatever the converter makes of them.
    const QList<int> unused{0x81, 0x8D, 0x8F, 0x90, 0x9D};
    // Control characters are included: ToWindows1252 has to map 10 to 10. Replacing or dropping
    // them is left to HtmlText.
    for (int byte = 0; byte < 256; ++byte) {
        const QString decoded = decoder.decode(QByteArray(1, static_cast<char>(byte)));
        QCOMPARE(decoded.size(), 1);
        const std::optional<char> encoded = ToWindows1252(decoded[0].unicode());
        if (unused.contains(byte)) {
            QVERIFY2(!encoded, qPrintable(QString::number(byte, 16)));
            continue;
        }
        QVERIFY2(encoded, qPrintable(QString::number(byte, 16)));
        QCOMPARE(static_cast<unsigned char>(*encoded), byte);
    }
}

void HtmlWriterTest::shortWritesAreContinued()
{
    RecordStore store;
    QVERIFY(store.AddRecord(
        {"1", "Gedächtnis", "0.90", "100", "0.85", "0.93", "0.08", "Praktisch invariant (p<.05)"}));
    // At 7 bytes per call nearly every write is cut short, and the writer has to go on with the
    // remainder. The capacity of 1 << 20 bytes is meant never to run out.
    LimitedDevice device(1 << 20, 7);
    QVERIFY(
        WriteHtmlTable(device, PageFor(TableKind::Invariance, "/daten/Prüfung & Test.htm"), store));
    QCOMPARE(device.written, Golden("invariance_one.htm"));
}

void HtmlWriterTest::stopsAtRefusedWrite_data()
{
    QTest::addColumn<int>("capacity");

    // Taken from the golden file, so the last two rows follow the page when it changes. The fixed
    // 400 and 1500 do not: check then that they still fall into the rows they are named after.
    const int size = static_cast<int>(Golden("invariance_one.htm").size());
    QTest::newRow("nothing can be written") << 0;
    QTest::newRow("in the first line") << 10;
    QTest::newRow("in the header row") << 400;
    QTest::newRow("in the record row") << 1500;
    // The last line is 9 bytes long with its CR LF. Five fewer cut it after "</HT".
    QTest::newRow("in the last line") << size - 5;
    QTest::newRow("only the final LF missing") << size - 1;
}

void HtmlWriterTest::stopsAtRefusedWrite()
{
    QFETCH(int, capacity);

    RecordStore store;
    QVERIFY(store.AddRecord(
        {"1", "Gedächtnis", "0.90", "100", "0.85", "0.93", "0.08", "Praktisch invariant (p<.05)"}));
    LimitedDevice device(capacity, 1 << 20);
    QVERIFY(!WriteHtmlTable(device, PageFor(TableKind::Invariance, "/daten/Prüfung & Test.htm"),
                            store));
    // What was accepted must be an exact prefix of the page: nothing skipped, repeated or
    // reordered before the refusal.
    QCOMPARE(device.written, Golden("invariance_one.htm").left(capacity));
    QCOMPARE(device.callsAfterRefusal, 0);
}

void HtmlWriterTest::stampFormats_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("timeStart");

    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << "16.12.24"
                           << "23:59:59";
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << "12/16/24"
                           << "11:59:59 PM";
}

void HtmlWriterTest::stampFormats()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, date);
    QFETCH(QString, timeStart);

    // One millisecond before midnight: a stamp that rounded its seconds would read 00:00:00 on the
    // next day. The locale is passed in, so the machine's own settings play no part.
    const ExportStamp stamp =
        ExportStampAt(QDateTime(QDate(2024, 12, 16), QTime(23, 59, 59, 999)), locale);
    QCOMPARE(stamp.date, date);
    // The long format has the seconds; what follows them (a time zone) depends on the system.
    QVERIFY2(stamp.time.startsWith(timeStart), qPrintable(stamp.time));
}

// No application object is created, so code tested here must not need an event loop. The moc
// output is included below because the Q_OBJECT class is defined in this .cpp file.
QTEST_APPLESS_MAIN(HtmlWriterTest)
#include "htmlwriter_test.moc"
