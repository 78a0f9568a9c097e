/*
 * Writes a result table as an HTML page to an open device, line by line, each ended by CR LF.
 * WriteHtmlTable sends the head, the header row, the records and a closing line with the time
 * stamp through one helper, which reports a device that takes no more bytes. The first failure
 * ends the export with false, and what was written until then stays in the device. File name,
 * title, headers, cells and stamp pass through HtmlText before they join the markup.
 */
#include "htmlwriter.h"

#include "htmltext.h"

#include <QIODevice>

namespace mirelo
{

namespace
{

// Writes `line` and CR LF, going on after short writes until every byte is out.
bool WriteLine(QIODevice& out, QByteArray line)
{
    line += "\r\n";
    qsizetype done = 0;
    // If the device takes 4 of the 6 bytes of "<TR>" and its line end, the next round offers the
    // remaining 2 from offset 4.
    while (done < line.size()) {
        const qint64 written = out.write(line.constData() + done, line.size() - done);
        // Zero counts as a failure as well as -1, otherwise a device that takes nothing would keep
        // the loop running forever.
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

ExportStamp ExportStampAt(const QDateTime& when, const QLocale& locale)
{
    return {locale.toString(when.date(), QLocale::ShortFormat),
            locale.toString(when.time(), QLocale::LongFormat)};
}

bool WriteHtmlTable(QIODevice& out, const HtmlPage& page, const TRecordStore& store)
{
    if (!WriteLine(out, "<HTML><HEAD><TITLE>" + HtmlText(page.fileName) + "</TITLE></HEAD>") ||
        !WriteLine(out, "<BODY TEXT=\"000000\" BGCOLOR=\"FFFFFF\"> <font face=\"Arial\">") ||
        !WriteLine(out, "<p><b>Ausgabe der Ergebnisse von Mirelo V0.95 - " + HtmlText(page.title) +
                            ":</b></p>") ||
        !WriteLine(out, "<TABLE BORDER=2 CELLSPACING=0 CELLPADDING=0>") || !WriteLine(out, "<TR>"))
        return false;
    for (const QString& header : page.headers) {
        if (!WriteLine(out, "<TD BGCOLOR=#FFFFFF HEIGHT=17><font size =2><b>&nbsp;" +
                                HtmlText(header) + "&nbsp;</b></TD></font>"))
            return false;
    }
    if (!WriteLine(out, "</TR>"))
        return false;

    // Records are numbered from 1 to RecordCount(); an empty store gives a table with the header
    // row only.
    for (int k = 1; k <= store.RecordCount(); ++k) {
        if (!WriteLine(out, "<TR>"))
            return false;
        for (const QString& cell : store.Record(k)) {
            if (!WriteLine(out, "<TD BGCOLOR=#FFFFFF HEIGHT=17><font size =2><center>&nbsp;" +
                                    HtmlText(cell) + "&nbsp;</center></TD></font>"))
                return false;
        }
        if (!WriteLine(out, "</TR>"))
            return false;
    }

    return WriteLine(out, "</TABLE></font></BODY>") &&
           WriteLine(out, "<p><font face = \"Arial\"><font size=2> Zeitpunkt der Berechnung: " +
                              HtmlText(page.stamp.date) + ' ' + HtmlText(page.stamp.time) +
                              "</font></font></p></HTML>");
}

} // namespace mirelo
