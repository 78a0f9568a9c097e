// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Rows of a result table on the clipboard, in the two forms other programs paste: an HTML
// table for word processors and tab-separated lines for spreadsheets.
#pragma once

#include "tabrecord.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QMimeData;

namespace mirelo
{

// The rows as an HTML page holding one table: the header row in <th> cells, then one <tr> per
// row; the page declares UTF-8, the encoding the clipboard carries it in. Markup characters in
// the cells are escaped ("<" "&lt;", "&" "&amp;", '"' "&quot;").
//   TableHtml({"Nr.", "Bezeichnung"}, {{"1", "A & B"}})
//     == "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>\n"
//        "<table border=\"1\">\n<tr><th>Nr.</th><th>Bezeichnung</th></tr>\n"
//        "<tr><td>1</td><td>A &amp; B</td></tr>\n</table>\n</body></html>\n"
//   (with all eight cells of a record; empty cells stay empty <td></td>)
QString TableHtml(const QStringList& headers, const std::vector<TabRecord>& rows);

// The rows as text: the header line first, then one line per row, the cells separated by a
// tab and every line ended by "\n". A tab, a line break or a paragraph separator inside a cell
// becomes a blank, so every cell stays in its column and every row on its line.
//   TablePlainText({"Nr.", "Bezeichnung"}, {{"1", "A\tB"}}) == "Nr.\tBezeichnung\n1\tA B\n"
QString TablePlainText(const QStringList& headers, const std::vector<TabRecord>& rows);

// Both forms in one clipboard item: "text/html" (UTF-8 bytes of TableHtml) and "text/plain"
// (TablePlainText).
std::unique_ptr<QMimeData> TableMimeData(const QStringList& headers,
                                         const std::vector<TabRecord>& rows);

} // namespace mirelo
