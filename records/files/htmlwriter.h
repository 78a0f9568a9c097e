// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The HTML page a result table is exported as: Windows-1252 text, every line ending in CR LF.
#pragma once

#include "records/recordstore.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <array>

class QIODevice;

namespace mirelo
{

// The moment of the export as the page's last line shows it.
struct ExportStamp {
    QString date;
    QString time;
};

// Date and time of one moment: the date in the locale's short format, the time in its long
// format (for de_DE "16.12.24" and "14:05:09" followed by the time zone, e.g. "14:05:09 CET").
// Taking both from one QDateTime keeps them consistent around midnight.
ExportStamp ExportStampAt(const QDateTime& when, const QLocale& locale);

struct HtmlPage {
    QString fileName; // as chosen in the save dialog, with its path
    QString title;    // the table's kind, e.g. "Invarianzberechnung nach Huber"
    std::array<QString, kTabColumns> headers;
    ExportStamp stamp;
};

// Writes the page: the head with file name and title, a table with the header row and one row
// per record of `store` in store order, and the time line. 16 lines for an empty store, ten
// more per record.
//
// The texts from the user, the file name, title and headers go through HtmlText: markup
// characters are escaped and characters outside Windows-1252 become character references, so
// a name such as "A<B" cannot break the page. Everything else is written as it has always
// looked (the version "V0.95", "</TD></font>" in this order, "<font size =2>").
//
// Stops at the first write that `out` refuses and answers false; true when every byte went out.
[[nodiscard]] bool WriteHtmlTable(QIODevice& out, const HtmlPage& page, const RecordStore& store);

} // namespace mirelo
