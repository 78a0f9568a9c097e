// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Rows of a result table on the clipboard, in the two forms other programs paste: an HTML
// table for word processors and tab-separated lines for spreadsheets.
#pragma once

#include "records/recordstore.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QMimeData;

namespace mirelo
{

// Every header and cell goes through SingleLineText first (line breaks and tabs become a
// blank, other control characters are dropped), so a cell stays in its column and its row in
// both forms, and neither form holds a control character of a cell.

// The rows as an HTML page holding one table: the header row in <th> cells, then one <tr> per
// row; the page declares UTF-8, the encoding the clipboard carries it in. Markup characters in
// the cells are escaped ("<" "&lt;", ">" "&gt;", "&" "&amp;", '"' "&quot;").
//   TableHtml({"Nr.", "Bezeichnung"}, {{"1", "A & B"}})
//     == "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>\n"
//        "<table border=\"1\">\n<tr><th>Nr.</th><th>Bezeichnung</th></tr>\n"
//        "<tr><td>1</td><td>A &amp; B</td></tr>\n</table>\n</body></html>\n"
//   (with all eight cells of a record; empty cells stay empty <td></td>)
QString TableHtml(const QStringList& headers, const std::vector<TabRecord>& rows);

// The rows as text: the header line first, then one line per row, the cells separated by a
// tab and every line ended by "\n"; these tabs and line ends are the only control characters.
//   TablePlainText({"Nr.", "Bezeichnung"}, {{"1", "A\tB\r\nC"}})
//     == "Nr.\tBezeichnung\n1\tA B C\n"
QString TablePlainText(const QStringList& headers, const std::vector<TabRecord>& rows);

// Both forms in one clipboard item: "text/html" (UTF-8 bytes of TableHtml) and "text/plain"
// (TablePlainText).
std::unique_ptr<QMimeData> TableMimeData(const QStringList& headers,
                                         const std::vector<TabRecord>& rows);

} // namespace mirelo
