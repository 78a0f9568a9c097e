// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/files/htmlwriter.h"

#include "records/files/htmltext.h"

#include <QIODevice>

namespace mirelo
{

namespace
{

// The version the page names in its heading line. It belongs to the page format, not to the
// program: pages that readers already have say "V0.95", and new ones look the same.
constexpr const char* kExportFormatVersion = "V0.95";

void AddLine(QByteArray& page, const QByteArray& line)
{
    page += line;
    page += "\r\n";
}

// Writes all of `bytes`, going on after short writes until every byte is out.
bool WriteAll(QIODevice& out, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 written = out.write(bytes.constData() + done, bytes.size() - done);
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

bool WriteHtmlTable(QIODevice& out, const HtmlPage& page, const RecordStore& store)
{
    // The page is put together first and written in one go: a file opened unbuffered then
    // gets one write instead of one per line.
    QByteArray html;
    AddLine(html, "<HTML><HEAD><TITLE>" + HtmlText(page.fileName) + "</TITLE></HEAD>");
    AddLine(html, "<BODY TEXT=\"000000\" BGCOLOR=\"FFFFFF\"> <font face=\"Arial\">");
    AddLine(html, QByteArray("<p><b>Ausgabe der Ergebnisse von Mirelo ") + kExportFormatVersion +
                      " - " + HtmlText(page.title) + ":</b></p>");
    AddLine(html, "<TABLE BORDER=2 CELLSPACING=0 CELLPADDING=0>");
    AddLine(html, "<TR>");
    for (const QString& header : page.headers) {
        AddLine(html, "<TD BGCOLOR=#FFFFFF HEIGHT=17><font size =2><b>&nbsp;" + HtmlText(header) +
                          "&nbsp;</b></TD></font>");
    }
    AddLine(html, "</TR>");
    for (int k = 1; k <= store.RecordCount(); ++k) {
        AddLine(html, "<TR>");
        for (const QString& cell : store.Record(k)) {
            AddLine(html, "<TD BGCOLOR=#FFFFFF HEIGHT=17><font size =2><center>&nbsp;" +
                              HtmlText(cell) + "&nbsp;</center></TD></font>");
        }
        AddLine(html, "</TR>");
    }
    AddLine(html, "</TABLE></font></BODY>");
    AddLine(html, "<p><font face = \"Arial\"><font size=2> Zeitpunkt der Berechnung: " +
                      HtmlText(page.stamp.date) + ' ' + HtmlText(page.stamp.time) +
                      "</font></font></p></HTML>");
    return WriteAll(out, html);
}

} // namespace mirelo
