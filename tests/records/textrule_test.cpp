// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The one rule for control characters: line breaks and tabs become a blank, other control
// characters are dropped; the exported page and both clipboard forms follow it, also for cells
// that come back from a journal. The reader of a decimal with a comma.
#include "records/files/htmltext.h"
#include "records/files/htmlwriter.h"
#include "records/files/sessionjournal.h"
#include "records/tableclipboard.h"
#include "records/tablemode.h"
#include "records/textrule.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QTest>

using namespace mirelo;

namespace
{

// The first control character of `text` that is not one of `allowed`, as "U+XXXX at N", or
// nothing.
QString StrayControl(const QString& text, QStringView allowed)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if ((u < 0x20 || (u >= 0x7F && u <= 0x9F)) && !allowed.contains(text[i]))
            return QStringLiteral("U+%1 at %2").arg(uint(u), 4, 16, QLatin1Char('0')).arg(i);
    }
    return {};
}

} // namespace

class TextRuleTest : public QObject
{
    Q_OBJECT

private slots:
    void singleLineText_data();
    void singleLineText();
    void everyFormFollowsTheRule_data();
    void everyFormFollowsTheRule();
    void restoredJournalLeavesNoControlCharacter();
    void readCommaDecimal_data();
    void readCommaDecimal();
};

void TextRuleTest::singleLineText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pos");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("linePos");

    QTest::newRow("plain text stays") << "Meier" << 2 << "Meier" << 2;
    QTest::newRow("empty text") << "" << 0 << "" << 0;
    QTest::newRow("CR LF is one blank") << "Klient\r\nMeier" << 13 << "Klient Meier" << 12;
    QTest::newRow("LF and CR alone") << "a\nb\rc" << 1 << "a b c" << 1;
    QTest::newRow("LF CR is two breaks") << "a\n\rb" << 4 << "a  b" << 4;
    QTest::newRow("two CR LF are two blanks") << "a\r\n\r\nb" << 0 << "a  b" << 0;
    QTest::newRow("CR at the end") << "a\r" << 2 << "a " << 2;
    QTest::newRow("tab") << "a\tb" << 3 << "a b" << 3;
    QTest::newRow("vertical tab and form feed") << "a\vb\fc" << 0 << "a b c" << 0;
    QTest::newRow("next line is a line break") << QStringLiteral("a\u0085b") << 3 << "a b" << 3;
    QTest::newRow("line and paragraph separators")
        << QStringLiteral("a\u2028b\u2029c") << 5 << "a b c" << 5;
    QTest::newRow("NUL, BEL, ESC dropped")
        << QStringLiteral("A") + QChar(0) + QStringLiteral("B\aC\x1b[0m") << 6 << "ABC[0m" << 3;
    QTest::newRow("SOH and the last C0 control dropped") << "\x01x\x1f" << 3 << "x" << 1;
    QTest::newRow("DEL dropped") << "a\x7f"
                                    "b"
                                 << 3 << "ab" << 2;
    QTest::newRow("C1 controls dropped: first, CSI, last")
        << QStringLiteral("a\u0080b\u009bc\u009fd") << 4 << "abcd" << 2;
    QTest::newRow("no-break space, soft hyphen and umlauts stay")
        << QStringLiteral("a\u00a0b\u00adc Größe 5 €") << 0
        << QStringLiteral("a\u00a0b\u00adc Größe 5 €") << 0;
    QTest::newRow("format characters are no controls")
        << QStringLiteral("a\u200bb\ufeff") << 0 << QStringLiteral("a\u200bb\ufeff") << 0;
    QTest::newRow("surrogate pair and lone surrogate stay")
        << QStringLiteral("\U0001F600") + QChar(0xDC00) << 3
        << QStringLiteral("\U0001F600") + QChar(0xDC00) << 3;
    QTest::newRow("cursor inside CR LF") << "a\r\nb" << 2 << "a b" << 1;
    QTest::newRow("cursor on a dropped character") << "a\x01\x02"
                                                      "b"
                                                   << 2 << "ab" << 1;
    QTest::newRow("cursor beyond the end") << "a\x01" << 9 << "a" << 1;
}

void TextRuleTest::singleLineText()
{
    QFETCH(QString, text);
    QFETCH(int, pos);
    QTEST(SingleLineText(text, &pos), "line");
    QTEST(pos, "linePos");
    QTEST(SingleLineText(text), "line");
}

void TextRuleTest::everyFormFollowsTheRule_data()
{
    singleLineText_data();
}

// The export and both clipboard forms hold a cell as the rule gives it, escaped afterwards:
// none keeps a character the rule drops or breaks a line the rule joins.
void TextRuleTest::everyFormFollowsTheRule()
{
    QFETCH(QString, text);
    QFETCH(QString, line);

    QCOMPARE(HtmlText(text), HtmlText(line));
    const QStringList headers{QStringLiteral("Kopf ") + text, QStringLiteral("B")};
    const std::vector<TabRecord> rows{{QStringLiteral("1"), text}};
    const QString empties = QStringLiteral("\t\t\t\t\t\t");
    QCOMPARE(TablePlainText(headers, rows),
             QStringLiteral("Kopf ") + line + QStringLiteral("\tB\n1\t") + line + empties + u'\n');
    const QString html = TableHtml(headers, rows);
    QVERIFY(html.contains(QStringLiteral("<th>Kopf ") + line.toHtmlEscaped() + "</th>"));
    QVERIFY(html.contains(QStringLiteral("<td>1</td><td>") + line.toHtmlEscaped() + "</td>"));
}

// A journal restored after a crash holds whatever the cells held: VT, SOH, CR LF, NEL and CSI
// here, written as JSON escapes and as raw UTF-8. The journal is read from its bytes by the
// reader a restore uses; the page and the clipboard then hold none of them.
void TextRuleTest::restoredJournalLeavesNoControlCharacter()
{
    const QByteArray journal =
        R"({"format":"mirelo-journal","version":1,"tables":[{"mode":0,"deletedSinceExport":0,)"
        R"("records":[{"cells":["1","Meier\r\nAnna","a\u000bb","\u0001x","n\u0085l","c\u009b2J",)"
        "\"raw \xC2\x85 NEL \xC2\x9B CSI\",\"Praktisch invariant (p<.05)\"],"
        R"("exported":false}]}]})";
    const JournalReading reading = ReadJournal(journal);
    QVERIFY2(reading.tables, qPrintable(reading.reason));
    const RecordStore& store = (*reading.tables)[KindNumber(TableKind::Invariance)];
    QCOMPARE(store.RecordCount(), 1);
    QCOMPARE(store.Record(1)[1], QStringLiteral("Meier\r\nAnna")); // the journal keeps the cell

    const TableMode mode = *TableModeFor(TableKind::Invariance);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(WriteHtmlTable(buffer, {"/daten/t.htm", mode.title, mode.headers, {"1.1.26", "12:00"}},
                           store));
    const QByteArray page = buffer.data();
    QCOMPARE(page.count("\r\n"), 26);
    for (qsizetype i = 0; i < page.size(); ++i) {
        const auto byte = static_cast<unsigned char>(page[i]);
        const bool ownLineEnd = (byte == '\r' && page.mid(i, 2) == "\r\n") ||
                                (byte == '\n' && i > 0 && page[i - 1] == '\r');
        // No control byte, and no byte of 0x80-0x9F: the cells hold no character that
        // Windows-1252 keeps there, so such a byte could only be a control let through.
        QVERIFY2(ownLineEnd || (byte >= 0x20 && byte != 0x7F && (byte < 0x80 || byte > 0x9F)),
                 qPrintable(QStringLiteral("byte %1 at %2").arg(byte).arg(i)));
    }
    const QRegularExpression reference(QStringLiteral("&#(\\d+);"));
    for (const QRegularExpressionMatch& match : reference.globalMatch(QString::fromLatin1(page))) {
        const int code = match.captured(1).toInt();
        QVERIFY2(code < 0x80 || code > 0x9F, qPrintable(match.captured()));
    }
    for (const char* cell : {"&nbsp;Meier Anna&nbsp;", "&nbsp;a b&nbsp;", "&nbsp;x&nbsp;",
                             "&nbsp;n l&nbsp;", "&nbsp;c2J&nbsp;", "&nbsp;raw   NEL  CSI&nbsp;"}) {
        QVERIFY2(page.contains(cell), cell);
    }

    const std::vector<TabRecord> rows{store.Record(1)};
    const QStringList headers(mode.headers.begin(), mode.headers.end());
    const QString text = TablePlainText(headers, rows);
    QCOMPARE(text.count(u'\n'), 2);
    QCOMPARE(text.count(u'\t'), 2 * (kTabColumns - 1));
    QVERIFY2(StrayControl(text, u"\t\n").isEmpty(), qPrintable(StrayControl(text, u"\t\n")));
    QVERIFY(text.endsWith(QStringLiteral("1\tMeier Anna\ta b\tx\tn l\tc2J\traw   NEL  CSI\t"
                                         "Praktisch invariant (p<.05)\n")));

    const QString html = TableHtml(headers, rows);
    QVERIFY2(StrayControl(html, u"\n").isEmpty(), qPrintable(StrayControl(html, u"\n")));
    QVERIFY(html.contains(QStringLiteral("<td>Meier Anna</td><td>a b</td><td>x</td><td>n l</td>"
                                         "<td>c2J</td><td>raw   NEL  CSI</td>")));
    QVERIFY(!html.contains(QStringLiteral("&#")));
}

void TextRuleTest::readCommaDecimal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("point"); // the text with its comma as a point
    QTest::addColumn<bool>("onePoint");

    QTest::newRow("decimal comma") << "10,5"
                                   << "10.5" << true;
    QTest::newRow("decimal point stays") << "10.5"
                                         << "10.5" << true;
    QTest::newRow("comma first") << ",87"
                                 << ".87" << true;
    QTest::newRow("comma last") << "1,"
                                << "1." << true;
    QTest::newRow("no separator") << "100"
                                  << "100" << true;
    QTest::newRow("empty") << ""
                           << "" << true;
    QTest::newRow("no number is the number reader's question") << "zehn"
                                                               << "zehn" << true;
    QTest::newRow("sign and exponent stay") << "-1,5e3"
                                            << "-1.5e3" << true;
    QTest::newRow("blanks are not trimmed") << " 1,5 "
                                            << " 1.5 " << true;
    QTest::newRow("two commas") << "1,2,3"
                                << "1.2.3" << false;
    QTest::newRow("comma and point") << "1,2.3"
                                     << "1.2.3" << false;
    QTest::newRow("two points") << "1.2.3"
                                << "1.2.3" << false;
    QTest::newRow("a lone comma") << ","
                                  << "." << true;
}

void TextRuleTest::readCommaDecimal()
{
    QFETCH(QString, text);
    const PointDecimal decimal = ReadCommaDecimal(text);
    QTEST(decimal.text, "point");
    QTEST(decimal.onePoint, "onePoint");
}

QTEST_GUILESS_MAIN(TextRuleTest)
#include "textrule_test.moc"
