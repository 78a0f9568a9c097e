// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/profilefiles.h"

#include "windows/profilepicture.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QPageSize>
#include <QPainter>
#include <QPalette>
#include <QPdfWriter>

#include <algorithm>
#include <utility>

namespace mirelo
{

namespace
{

constexpr int kPointsPerInch = 72; // a PDF page is measured in points
constexpr int kPixelsPerInch = 96; // a pixel of the picture on paper
constexpr int kBelowGap = 12;      // between the picture and the text below it in a PDF
constexpr int kRuleGap = 4;        // below a table's header in a PDF: the rule in its middle

// The colours of a picture for a report: dark lines on white, whatever the desktop's theme.
QPalette PrintPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Mid, QColor(0xa0, 0xa0, 0xa0));
    palette.setColor(QPalette::Highlight, QColor(0x30, 0x8c, 0xc6));
    return palette;
}

QFont Bold(QFont font)
{
    font.setBold(true);
    return font;
}

// Where the strengths and weaknesses go below the picture in a PDF.
struct BelowText {
    std::vector<int> columns; // the left edge of each of the table's columns, from 0
    int tableWidth = 0;       // from the first column's left edge to the last one's right
    QStringList lines;        // after the table: a blank line, then the sentences
    int width = 0;
    int height = 0;
};

BelowText LayOutBelow(const ProfileStrengths& strengths, const QFont& font)
{
    const QFontMetrics metrics(font);
    const QFontMetrics boldMetrics(Bold(font));
    BelowText text;
    std::vector<int> widths;
    const auto measure = [&widths](const QStringList& cells, const QFontMetrics& fontMetrics) {
        widths.resize(std::max(widths.size(), static_cast<size_t>(cells.size())), 0);
        for (qsizetype c = 0; c < cells.size(); ++c) {
            widths[static_cast<size_t>(c)] =
                std::max(widths[static_cast<size_t>(c)],
                         fontMetrics.horizontalAdvance(cells[c]) + kProfileTextSlack);
        }
    };
    measure(strengths.table.header, boldMetrics);
    for (const QStringList& cells : strengths.table.cells)
        measure(cells, metrics);
    text.lines << QString() << strengths.sentences.split(QLatin1Char('\n'));
    for (const QString& line : text.lines)
        text.width = std::max(text.width, metrics.horizontalAdvance(line) + kProfileTextSlack);
    int left = 0;
    for (const int w : widths) {
        text.columns.push_back(left);
        left += w + kProfileColumnGap;
    }
    text.tableWidth = widths.empty() ? 0 : left - kProfileColumnGap;
    text.width = std::max(text.width, left);
    const auto tableLines = static_cast<int>(1 + strengths.table.cells.size());
    text.height = (tableLines + static_cast<int>(text.lines.size())) * metrics.height() + kRuleGap;
    return text;
}

void PaintBelow(QPainter& painter, const BelowText& text, const ProfileStrengths& strengths,
                int left, int top, const QFont& font)
{
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip;
    const int lineHeight = QFontMetrics(font).height();
    int y = top;
    const auto paintRow = [&](const QStringList& cells) {
        for (qsizetype c = 0; c < cells.size(); ++c) {
            const int x = left + text.columns[static_cast<size_t>(c)];
            painter.drawText(QRect(x, y, text.width, lineHeight), flags, cells[c]);
        }
        y += lineHeight;
    };
    painter.setFont(Bold(font));
    paintRow(strengths.table.header);
    painter.drawLine(left, y + kRuleGap / 2, left + text.tableWidth, y + kRuleGap / 2);
    y += kRuleGap;
    painter.setFont(font);
    for (const QStringList& cells : strengths.table.cells)
        paintRow(cells);
    for (const QString& line : text.lines) {
        painter.drawText(QRect(left, y, text.width, lineHeight), flags, line);
        y += lineHeight;
    }
}

} // namespace

QImage ProfileImage(const std::vector<ProfileRow>& rows, int width, qreal scale,
                    const ProfileMarks& marks)
{
    const QFont font = ProfileFont();
    const ProfileAxis axis = CommonAxis(rows);
    const ProfileLayout layout =
        LayoutProfile(rows, axis, QFontMetrics(font), width, LongNames::WidenPicture, marks);
    // Opaque: without an alpha channel the picture is a quarter smaller in memory and as PNG.
    QImage image(QSize(layout.width, layout.height) * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintProfile(painter, rows, axis, layout, PrintPalette(), font, true);
    return image;
}

QByteArray ProfilePng(const std::vector<ProfileRow>& rows, int width, qreal scale,
                      const ProfileMarks& marks)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ProfileImage(rows, width, scale, marks).save(&buffer, "PNG");
    return bytes;
}

QByteArray ProfilePdf(const std::vector<ProfileRow>& rows, int width, const ProfileMarks& marks,
                      const std::optional<ProfileStrengths>& strengths)
{
    const QFont font = ProfileFont();
    const ProfileAxis axis = CommonAxis(rows);
    const ProfileLayout layout =
        LayoutProfile(rows, axis, QFontMetrics(font), width, LongNames::WidenPicture, marks);
    const BelowText text = strengths ? LayOutBelow(*strengths, font) : BelowText{};
    const int pageWidth = std::max(layout.width, text.width + 2 * kProfileMargin);
    const int pageHeight =
        layout.height + (strengths ? kBelowGap + text.height + kProfileMargin : 0);

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(QStringLiteral("Profil"));
        writer.setCreator(QStringLiteral("Mirelo"));
        // One page the size of the picture, a pixel of it 1/96 inch, no margins.
        const QSizeF points(pageWidth * qreal(kPointsPerInch) / kPixelsPerInch,
                            pageHeight * qreal(kPointsPerInch) / kPixelsPerInch);
        writer.setPageSize(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(kPixelsPerInch);
        QPainter painter(&writer);
        PaintProfile(painter, rows, axis, layout, PrintPalette(), font, false);
        if (strengths) {
            painter.setFont(font);
            painter.setPen(Qt::black);
            PaintBelow(painter, text, *strengths, kProfileMargin, layout.height + kBelowGap, font);
        }
    }
    return bytes;
}

ProfileMimeData::ProfileMimeData(std::vector<ProfileRow> rows, int width, qreal scale,
                                 ProfileMarks marks)
    : rows_(std::move(rows)), width_(width), scale_(scale), marks_(std::move(marks))
{
}

QStringList ProfileMimeData::formats() const
{
    QStringList list = QMimeData::formats();
    const QString png = QStringLiteral("image/png");
    if (!list.contains(png))
        list.prepend(png);
    return list;
}

bool ProfileMimeData::hasFormat(const QString& mimeType) const
{
    return mimeType == QLatin1StringView("image/png") || QMimeData::hasFormat(mimeType);
}

QVariant ProfileMimeData::retrieveData(const QString& mimeType, QMetaType type) const
{
    if (mimeType != QLatin1StringView("image/png"))
        return QMimeData::retrieveData(mimeType, type);
    if (!png_)
        png_ = ProfilePng(rows_, width_, scale_, marks_);
    return *png_;
}

} // namespace mirelo
