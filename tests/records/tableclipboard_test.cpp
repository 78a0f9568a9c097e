// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Rows of a result table as the clipboard carries them: an HTML table and tab-separated text.
#include "records/recordcompose.h"
#include "records/tableclipboard.h"
#include "records/tablemode.h"

#include <QMimeData>
#include <QTest>

using namespace mirelo;

namespace
{

using Rows = std::vector<TabRecord>;

// Takes the column titles from TableModeFor, so their wording is pinned only by the literals this
// test spells out. The named copy gives begin() and end() one array that lives until the list is
// built.
QStringList Headers(TableKind kind)
{
    const std::array<QString, kTabColumns> headers = TableModeFor(kind)->headers;
    return QStringList(headers.begin(), headers.end());
}

// A record with its first cells given and the rest empty.
TabRecord Record(std::initializer_list<QString> first)
{
    // Cells not given stay empty strings. std::copy checks no bounds, so at most kTabColumns cells
    // may be passed.
    TabRecord record;
    std::copy(first.begin(), first.end(), record.begin());
    return record;
}

// Written out literally instead of taken from the code under test, so a changed tag, charset or
// newline shows up as a failure.
const QString kHtmlHead = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                                         "</head><body>\n<table border=\"1\">\n");
const QString kHtmlTail = QStringLiteral("</table>\n</body></html>\n");
const QString kInvarianceHeaderRow =
    QStringLiteral("<tr><th>Nr.</th><th>Bezeichnung</th><th>Rel.-koeff.</th><th>Sp N</th>"
                   "<th>Linke Grenze</th><th>Rechte Grenze</th><th>Intervall</th>"
                   "<th>Invarianz</th></tr>\n");
const QString kInvarianceHeaderLine = QStringLiteral(
    "Nr.\tBezeichnung\tRel.-koeff.\tSp N\tLinke Grenze\tRechte Grenze\tIntervall\tInvarianz\n");

} // namespace

// Makes Rows a type the test data columns can hold. The macro specializes a Qt template and
// therefore stands at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Rows)

class TableClipboardTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs the slots by name: html_data() fills the table, then html() runs once for each
    // of its rows. Renaming one without the other breaks the link.
    void html_data();
    void html();
    void plainText_data();
    void plainText();
    void mimeDataCarriesBothAsUtf8();
};

void TableClipboardTest::html_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QString>("body"); // the rows after the header row

    QTest::newRow("no rows: the header row alone") << Rows{} << QString();
    // The arguments pass through the composer first: 90 becomes 0.90 while 100 stays a whole
    // number, and the last two texts join in one cell, whose less-than sign is escaped in the
    // HTML.
    QTest::newRow("a composed invariance row")
        << Rows{MakeInvarianceRecord(1, QStringLiteral("Skala A"), 90, 100, QStringLiteral("0.85"),
                                     QStringLiteral("0.93"), QStringLiteral("0.08"),
                                     QStringLiteral("Praktisch invariant"),
                                     QStringLiteral(" (p<.05)"))}
        << QStringLiteral(
               "<tr><td>1</td><td>Skala A</td><td>0.90</td><td>100</td><td>0.85</td>"
               "<td>0.93</td><td>0.08</td><td>Praktisch invariant (p&lt;.05)</td></tr>\n");
    // Two cells are given, so six empty ones follow to fill the eight columns. Empty cells keep
    // their tags, or later columns would shift.
    QTest::newRow("markup escaped, umlauts and emoji as they are")
        << Rows{Record({QStringLiteral("2"), QStringLiteral("<b>Prüfung</b> & \"Test\" 😀")})}
        << QStringLiteral("<tr><td>2</td><td>&lt;b&gt;Prüfung&lt;/b&gt; &amp; &quot;Test&quot; 😀"
                          "</td><td></td><td></td><td></td><td></td><td></td><td></td></tr>\n");
    // CR LF gives one blank, SOH and CSI vanish, NEL and the tab give a blank each. The angle
    // brackets are text of the cell and come out escaped.
    QTest::newRow("line breaks become blanks, other controls dropped, then escaped")
        << Rows{Record({QStringLiteral("3"), QStringLiteral("A\r\n<B>\x01\u009b\u0085C\tD")})}
        << QStringLiteral("<tr><td>3</td><td>A &lt;B&gt; C D</td><td></td><td></td><td></td>"
                          "<td></td><td></td><td></td></tr>\n");
    // Row 7 stands before row 3: the number in the first cell must not reorder what the caller
    // passed.
    QTest::newRow("rows in the given order")
        << Rows{Record({QStringLiteral("7")}), Record({QStringLiteral("3")})}
        << QStringLiteral("<tr><td>7</td><td></td><td></td><td></td><td></td><td></td><td></td>"
                          "<td></td></tr>\n<tr><td>3</td><td></td><td></td><td></td><td></td>"
                          "<td></td><td></td><td></td></tr>\n");
}

void TableClipboardTest::html()
{
    QFETCH(Rows, rows);
    QFETCH(QString, body);
    // Compares the whole document, so an extra blank or a missing newline between head, rows and
    // tail fails too.
    QCOMPARE(TableHtml(Headers(TableKind::Invariance), rows),
             kHtmlHead + kInvarianceHeaderRow + body + kHtmlTail);
}

void TableClipboardTest::plainText_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QString>("body"); // the lines after the header line

    QTest::newRow("no rows: the header line alone") << Rows{} << QString();
    QTest::newRow("a composed invariance row")
        << Rows{MakeInvarianceRecord(1, QStringLiteral("Skala A"), 90, 100, QStringLiteral("0.85"),
                                     QStringLiteral("0.93"), QStringLiteral("0.08"),
                                     QStringLiteral("Praktisch invariant"),
                                     QStringLiteral(" (p<.05)"))}
        << QStringLiteral("1\tSkala A\t0.90\t100\t0.85\t0.93\t0.08\tPraktisch invariant (p<.05)\n");
    // A tab or line end left inside a cell would split it on pasting. The line holds seven tabs
    // for eight cells, and the last six lead to empty ones.
    QTest::newRow("tabs and line breaks inside cells become blanks, CR LF one")
        << Rows{Record({QStringLiteral("1"), QStringLiteral("a\tb\nc\r\nd\u2028e\u2029f")})}
        << QStringLiteral("1\ta b c d e f\t\t\t\t\t\t\n");
    QTest::newRow("VT, FF and NEL are breaks; SOH, DEL and CSI dropped")
        << Rows{Record({QStringLiteral("1"), QStringLiteral("a\vb\fc\u0085d\x01\x7f\u009be")})}
        << QStringLiteral("1\ta b c de\t\t\t\t\t\t\n");
    // The text form has no escaping step. The second record has one filled cell and still seven
    // tabs, so empty cells at the end are not trimmed.
    QTest::newRow("markup and umlauts stay as they are")
        << Rows{Record({QStringLiteral("1"), QStringLiteral("<Prüfung> & \"Test\"")}),
                Record({QStringLiteral("2")})}
        << QStringLiteral("1\t<Prüfung> & \"Test\"\t\t\t\t\t\t\n2\t\t\t\t\t\t\t\n");
}

void TableClipboardTest::plainText()
{
    QFETCH(Rows, rows);
    QFETCH(QString, body);
    QCOMPARE(TablePlainText(Headers(TableKind::Invariance), rows), kInvarianceHeaderLine + body);
}

void TableClipboardTest::mimeDataCarriesBothAsUtf8()
{
    // Seven texts go in and eight cells come out: the composer adds the method P-M-K itself,
    // before the classification.
    const Rows rows{MakeClassificationRecord(
        QStringLiteral("Größe"), QStringLiteral("65"), QStringLiteral("50"), QStringLiteral("10"),
        QStringLiteral("60"), QStringLiteral("70"), QStringLiteral("durchschnittlich"))};
    const std::unique_ptr<QMimeData> data = TableMimeData(Headers(TableKind::Classification), rows);
    QVERIFY(data->formats().contains(QStringLiteral("text/html")));
    QVERIFY(data->formats().contains(QStringLiteral("text/plain")));
    // Checks the stored bytes, because html() and text() below return decoded strings and would
    // not show the encoding by themselves.
    QCOMPARE(data->data(QStringLiteral("text/html")),
             TableHtml(Headers(TableKind::Classification), rows).toUtf8());
    // "Größe" as UTF-8 bytes, not Windows-1252 and not as character references.
    QVERIFY(data->data(QStringLiteral("text/html"))
                .contains("<td>Gr\xC3\xB6\xC3\x9F"
                          "e</td>"));
    QCOMPARE(data->html(), TableHtml(Headers(TableKind::Classification), rows));
    QCOMPARE(data->text(), QStringLiteral("Bezeichnung\tTestwert\tSP-M\tSP-SD\tL-Grenze\tR-Grenze\t"
                                          "Methode\tKlassifikation\nGröße\t65\t50\t10\t60\t70\t"
                                          "P-M-K\tdurchschnittlich\n"));
}

// Runs on a QCoreApplication, so the test needs no display; QMimeData belongs to Qt Core.
QTEST_GUILESS_MAIN(TableClipboardTest)
#include "tableclipboard_test.moc"
