// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/profilefiles.h"

#include "windows/profilepicture.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPalette>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace mirelo
{

namespace
{

constexpr int kPixelsPerInch = 96; // a pixel of the picture on paper
constexpr int kBelowGap = 12;      // between the picture and the text below it in a PDF
constexpr int kRuleGap = 4;        // below a table's header in a PDF: the rule in its middle
constexpr qreal kPageMarginMm = 20;
// Portrait draws the picture at less than this part of its size: landscape, if larger there.
constexpr qreal kShrunkMuch = 0.8;
// A table's first column (the names) keeps at least this width when the table is narrowed.
constexpr int kNarrowestNames = 60;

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

QPageLayout A4Layout(QPageLayout::Orientation orientation)
{
    return QPageLayout(QPageSize(QPageSize::A4), orientation,
                       QMarginsF(kPageMarginMm, kPageMarginMm, kPageMarginMm, kPageMarginMm),
                       QPageLayout::Millimeter);
}

// The scale that fits a picture of `size` into `text`: to its width, unless that makes it
// taller than the page's text.
qreal FittingScale(const QSize& size, const QSize& text)
{
    if (size.isEmpty())
        return 1.0;
    return std::min(qreal(text.width()) / size.width(), qreal(text.height()) / size.height());
}

// `text` in lines no wider than `width` on `device`, broken at blanks (a word longer than a line
// anywhere); a line break of the text stays one, an empty line stays empty.
QStringList WrappedLines(const QString& text, const QFont& font, QPaintDevice* device, int width)
{
    QStringList lines;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, font, device);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            QString part = paragraph.mid(line.textStart(), line.textLength());
            while (part.endsWith(QLatin1Char(' ')))
                part.chop(1);
            lines << part;
        }
        layout.endLayout();
    }
    return lines;
}

// The strengths' table as a PDF sets it within the text's width: its columns as wide as their
// widest cell; where that is too wide, each header as wide as its column's widest number (or
// longest word) and broken into lines, widened again by what the width leaves, and, where
// that is still too wide, the names' column narrowed to what is left, its names broken too.
struct PdfTable {
    std::vector<int> left;                      // of each column, from the text's left edge
    std::vector<int> widths;                    // of each column
    std::vector<QStringList> header;            // per column, its lines
    std::vector<std::vector<QStringList>> rows; // per row and column, the cell's lines
    int width = 0;

    int Lines(const std::vector<QStringList>& cells) const
    {
        qsizetype most = 1;
        for (const QStringList& cell : cells)
            most = std::max(most, cell.size());
        return static_cast<int>(most);
    }
};

PdfTable SetTable(const IpsativeTable& table, const QFont& font, QPaintDevice* device,
                  int textWidth)
{
    const QFont bold = Bold(font);
    const QFontMetrics metrics(font, device);
    const QFontMetrics boldMetrics(bold, device);
    const auto columns = static_cast<size_t>(table.header.size());
    std::vector<int> cellWidths(columns, 0); // the widest cell below the header
    std::vector<int> headerWidths(columns, 0);
    std::vector<int> longestWords(columns, 0); // of the header
    for (size_t c = 0; c < columns; ++c) {
        const QString& head = table.header[static_cast<qsizetype>(c)];
        headerWidths[c] = boldMetrics.horizontalAdvance(head) + kProfileTextSlack;
        for (const QString& word : head.split(QLatin1Char(' ')))
            longestWords[c] =
                std::max(longestWords[c], boldMetrics.horizontalAdvance(word) + kProfileTextSlack);
    }
    for (const QStringList& cells : table.cells) {
        for (size_t c = 0; c < columns && c < static_cast<size_t>(cells.size()); ++c)
            cellWidths[c] = std::max(cellWidths[c],
                                     metrics.horizontalAdvance(cells[static_cast<qsizetype>(c)]) +
                                         kProfileTextSlack);
    }
    const int gaps = columns > 0 ? static_cast<int>(columns - 1) * kProfileColumnGap : 0;
    const auto sum = [gaps](const std::vector<int>& widths) {
        int total = gaps;
        for (const int w : widths)
            total += w;
        return total;
    };
    PdfTable set;
    set.widths.resize(columns);
    for (size_t c = 0; c < columns; ++c)
        set.widths[c] = std::max(cellWidths[c], headerWidths[c]);
    if (sum(set.widths) > textWidth) {
        for (size_t c = 0; c < columns; ++c)
            set.widths[c] = std::max(cellWidths[c], longestWords[c]);
    }
    if (columns > 0 && sum(set.widths) > textWidth) {
        const int rest = sum(set.widths) - set.widths[0];
        set.widths[0] = std::max(kNarrowestNames, textWidth - rest);
    }
    // What is left of the width goes to the broken headers, those that need least first, so
    // that they take fewer lines.
    std::vector<size_t> broken;
    for (size_t c = 0; c < columns; ++c) {
        if (headerWidths[c] > set.widths[c])
            broken.push_back(c);
    }
    std::sort(broken.begin(), broken.end(), [&](size_t a, size_t b) {
        return headerWidths[a] - set.widths[a] < headerWidths[b] - set.widths[b];
    });
    int spare = textWidth - sum(set.widths);
    for (size_t i = 0; i < broken.size() && spare > 0; ++i) {
        const size_t c = broken[i];
        const int give =
            std::min(headerWidths[c] - set.widths[c], spare / static_cast<int>(broken.size() - i));
        set.widths[c] += give;
        spare -= give;
    }
    int left = 0;
    for (size_t c = 0; c < columns; ++c) {
        set.left.push_back(left);
        left += set.widths[c] + kProfileColumnGap;
    }
    set.width = columns > 0 ? left - kProfileColumnGap : 0;
    for (size_t c = 0; c < columns; ++c)
        set.header.push_back(
            WrappedLines(table.header[static_cast<qsizetype>(c)], bold, device, set.widths[c]));
    for (const QStringList& cells : table.cells) {
        std::vector<QStringList> row;
        for (size_t c = 0; c < columns; ++c) {
            const QString cell = c < static_cast<size_t>(cells.size())
                                     ? cells[static_cast<qsizetype>(c)]
                                     : QString();
            row.push_back(WrappedLines(cell, font, device, set.widths[c]));
        }
        set.rows.push_back(std::move(row));
    }
    return set;
}

// Writes the text below the picture line by line from `top` down, on new pages where a page is
// full: the pairs, then (given) the table, its header repeated on each page it goes on to, and
// the sentences.
class BelowWriter
{
public:
    BelowWriter(QPdfWriter& writer, QPainter& painter, const QFont& font, int top)
        : writer_(writer), painter_(painter), font_(font),
          lineHeight_(QFontMetrics(font, &writer).height()), y_(top), width_(writer.width()),
          height_(writer.height())
    {
    }

    void Lines(const QStringList& lines)
    {
        painter_.setFont(font_);
        for (const QString& line : lines) {
            // An empty line at a page's top would only push the text down.
            if (line.isEmpty() && y_ + lineHeight_ > height_) {
                NewPage();
                continue;
            }
            if (line.isEmpty() && y_ == 0)
                continue;
            Room(lineHeight_);
            Text(0, line);
            y_ += lineHeight_;
        }
    }

    void Table(const PdfTable& table)
    {
        const int headerHeight = table.Lines(table.header) * lineHeight_ + kRuleGap;
        // The header never stands alone at a page's foot.
        const int firstRow = table.rows.empty() ? 0 : table.Lines(table.rows[0]) * lineHeight_;
        Room(headerHeight + firstRow);
        Header(table);
        for (const std::vector<QStringList>& row : table.rows) {
            const int rowHeight = table.Lines(row) * lineHeight_;
            if (Room(rowHeight))
                Header(table);
            painter_.setFont(font_);
            Cells(table, row);
            y_ += rowHeight;
        }
    }

private:
    // Starts a new page when `height` does not fit on this one; answers whether it did.
    bool Room(int height)
    {
        if (y_ == 0 || y_ + height <= height_)
            return false;
        NewPage();
        return true;
    }

    void NewPage()
    {
        writer_.newPage();
        y_ = 0;
    }

    void Text(int x, const QString& text)
    {
        painter_.drawText(QRect(x, y_, width_ - x, lineHeight_),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, text);
    }

    void Cells(const PdfTable& table, const std::vector<QStringList>& cells)
    {
        const int top = y_;
        for (size_t c = 0; c < cells.size() && c < table.left.size(); ++c) {
            for (const QString& line : cells[c]) {
                Text(table.left[c], line);
                y_ += lineHeight_;
            }
            y_ = top;
        }
    }

    void Header(const PdfTable& table)
    {
        painter_.setFont(Bold(font_));
        Cells(table, table.header);
        y_ += table.Lines(table.header) * lineHeight_;
        painter_.drawLine(0, y_ + kRuleGap / 2, table.width, y_ + kRuleGap / 2);
        y_ += kRuleGap;
        painter_.setFont(font_);
    }

    QPdfWriter& writer_;
    QPainter& painter_;
    QFont font_;
    int lineHeight_;
    int y_;
    int width_;
    int height_;
};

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
                      const ProfileMarks& marks, PngCompression compression)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Qt's PNG writer takes zlib's level from the quality: 85 gives level 1, -1 its default.
    const int quality = compression == PngCompression::Fast ? 85 : -1;
    ProfileImage(rows, width, scale, marks).save(&buffer, "PNG", quality);
    return bytes;
}

QPageLayout ProfilePageLayout(const QSize& picture)
{
    const QPageLayout portrait = A4Layout(QPageLayout::Portrait);
    const QPageLayout landscape = A4Layout(QPageLayout::Landscape);
    const qreal upright = FittingScale(picture, portrait.paintRectPixels(kPixelsPerInch).size());
    const qreal across = FittingScale(picture, landscape.paintRectPixels(kPixelsPerInch).size());
    return upright < kShrunkMuch && across > upright ? landscape : portrait;
}

QByteArray ProfilePdf(const std::vector<ProfileRow>& rows, int width, const ProfileMarks& marks,
                      const QString& pairs, const std::optional<ProfileStrengths>& strengths)
{
    const QFont font = ProfileFont();
    const ProfileAxis axis = CommonAxis(rows);
    const ProfileLayout layout =
        LayoutProfile(rows, axis, QFontMetrics(font), width, LongNames::WidenPicture, marks);
    const QSize picture(layout.width, layout.height);

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(QStringLiteral("Profil"));
        writer.setCreator(QStringLiteral("Mirelo"));
        writer.setPageLayout(ProfilePageLayout(picture));
        // A pixel of the picture and of the text is 1/96 inch, as on the screen.
        writer.setResolution(kPixelsPerInch);
        const QSize text(writer.width(), writer.height());
        const qreal scale = FittingScale(picture, text);

        QPainter painter(&writer);
        painter.save();
        painter.scale(scale, scale);
        PaintProfile(painter, rows, axis, layout, PrintPalette(), font, false);
        painter.restore();
        painter.setPen(Qt::black);
        BelowWriter below(writer, painter, font,
                          static_cast<int>(std::ceil(layout.height * scale)) + kBelowGap);
        below.Lines(WrappedLines(pairs, font, &writer, text.width()));
        if (strengths) {
            below.Lines({QString()});
            below.Table(SetTable(strengths->table, font, &writer, text.width()));
            below.Lines(QStringList{QString()} +
                        WrappedLines(strengths->sentences, font, &writer, text.width()));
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
        png_ = ProfilePng(rows_, width_, scale_, marks_, PngCompression::Fast);
    return *png_;
}

} // namespace mirelo
