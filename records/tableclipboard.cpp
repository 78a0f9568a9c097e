// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/tableclipboard.h"

#include "records/textrule.h"

#include <QMimeData>

namespace mirelo
{

namespace
{

// The cells of one line: the headers, or all cells of a record.
template <class Cells> void AppendHtmlRow(QString& html, const Cells& cells, const char* tag)
{
    const QString open = QStringLiteral("<%1>").arg(QLatin1String(tag));
    const QString close = QStringLiteral("</%1>").arg(QLatin1String(tag));
    html += QStringLiteral("<tr>");
    // Works for the header list and for a record alike, since both yield QStrings.
    for (const QString& cell : cells) {
        // Escaping comes last, on the finished single line: "A & B" is written as "A &amp; B", so
        // a cell's text cannot act as markup.
        html += open + SingleLineText(cell).toHtmlEscaped() + close;
    }
    html += QStringLiteral("</tr>\n");
}

template <class Cells> void AppendPlainLine(QString& text, const Cells& cells)
{
    // The tab goes before each cell but the first, so n cells get n - 1 tabs and an empty cell
    // still holds its column.
    bool first = true;
    for (const QString& cell : cells) {
        if (!first) {
            text += QLatin1Char('\t');
        }
        first = false;
        // A tab or line break inside a cell would shift columns or split the row, hence the single
        // line.
        text += SingleLineText(cell);
    }
    text += QLatin1Char('\n');
}

} // namespace

QString TableHtml(const QStringList& headers, const std::vector<TabRecord>& rows)
{
    QString html = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head>"
                                  "<body>\n<table border=\"1\">\n");
    // Headers come first and are written even when there are no rows.
    AppendHtmlRow(html, headers, "th");
    for (const TabRecord& row : rows) {
        AppendHtmlRow(html, row, "td");
    }
    html += QStringLiteral("</table>\n</body></html>\n");
    return html;
}

QString TablePlainText(const QStringList& headers, const std::vector<TabRecord>& rows)
{
    QString text;
    AppendPlainLine(text, headers);
    for (const TabRecord& row : rows) {
        AppendPlainLine(text, row);
    }
    return text;
}

std::unique_ptr<QMimeData> TableMimeData(const QStringList& headers,
                                         const std::vector<TabRecord>& rows)
{
    auto data = std::make_unique<QMimeData>();
    // The bytes are UTF-8 to match the charset the document declares in its head.
    data->setData(QStringLiteral("text/html"), TableHtml(headers, rows).toUtf8());
    // The same table in a second format, for a program that takes no HTML on pasting.
    data->setText(TablePlainText(headers, rows));
    return data;
}

} // namespace mirelo
