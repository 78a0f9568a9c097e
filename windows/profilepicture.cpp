// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/profilepicture.h"

#include "gui/fonts.h"
#include "records/report/wording.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QBuffer>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <utility>

namespace mirelo
{

namespace
{

constexpr int kLinePadding = 6;    // above and below the taller of name and bar
constexpr int kMinSdPixels = 30;   // the scale keeps at least this beside the verdicts
constexpr int kPointsPerInch = 72; // a PDF page is measured in points
constexpr int kPixelsPerInch = 96; // a pixel of the picture on paper
constexpr int kCaptionGap = 2;
constexpr int kTextSlack = 2;
constexpr int kMarkSize = 8;      // the triangle of a strength or weakness, wide and high
constexpr int kMarkGap = 3;       // between the triangle and its word
constexpr int kLegendSample = 24; // the dashed line's sample in the legend
constexpr int kBelowGap = 12;     // between the picture and the text below it in a PDF
constexpr int kRuleGap = 4;       // below a table's header in a PDF: the rule in its middle

// Announced as a picture, not as an empty pane.
QAccessibleInterface* PictureAccessible(const QString& key, QObject* object)
{
    if (key == QLatin1String("mirelo::ProfilePicture") && object != nullptr &&
        object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    }
    return nullptr;
}

int RowHeight(const QFontMetrics& metrics)
{
    return std::max(metrics.height(), kIntervalBarHeight + 2 * kIntervalMarkOverhang) +
           kLinePadding;
}

int HeightOf(int rowCount, const QFontMetrics& metrics, bool marksShown)
{
    const int axisY = kProfileMargin + rowCount * RowHeight(metrics);
    const int labelTop = axisY + kIntervalMajorTickLength + 1;
    const int legend = marksShown ? kCaptionGap + metrics.height() : 0;
    return labelTop + metrics.height() + kCaptionGap + metrics.height() + legend + kProfileMargin;
}

QString MarkWord(int direction)
{
    return direction > 0 ? QStringLiteral("Stärke") : QStringLiteral("Schwäche");
}

// A triangle pointing up (a strength) or down (a weakness), filled, at the left of `box` and
// centred on its height, then the word.
void DrawMark(QPainter& painter, const QRect& box, int direction, const QColor& colour)
{
    const int top = box.top() + (box.height() - kMarkSize) / 2;
    const int left = box.left();
    const int bottom = top + kMarkSize - 1;
    const int right = left + kMarkSize - 1;
    const QPoint up[] = {{left, bottom}, {right, bottom}, {(left + right) / 2, top}};
    const QPoint down[] = {{left, top}, {right, top}, {(left + right) / 2, bottom}};
    painter.save();
    painter.setBrush(colour);
    painter.drawPolygon(direction > 0 ? up : down, 3);
    painter.restore();
    const QRect word(left + kMarkSize + kMarkGap, box.top(), box.width() - kMarkSize - kMarkGap,
                     box.height());
    painter.drawText(word, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                     MarkWord(direction));
}

// A copy of the painter's pen, dashed.
QPen Dashed(const QPen& pen)
{
    QPen dashed(pen);
    dashed.setStyle(Qt::DashLine);
    return dashed;
}

QString RankRemark(const ProfileRow& row)
{
    return PercentileRankWords(row.lower, row.upper, row.mean, row.sd, QStringLiteral("–"));
}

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

// Lines of text below the picture in a PDF: a line with tabs is a row of a table, its cells in
// columns as wide as their widest cell; the table's first row is its header, in bold with a rule
// below it. The other lines stand as they are.
struct BelowText {
    std::vector<int> columns; // the left edge of each column, from 0
    int tableWidth = 0;       // from the first column's left edge to the last one's right
    int header = -1;          // the header's line, or -1 without a table
    int width = 0;
    int height = 0;
};

QFont Bold(QFont font)
{
    font.setBold(true);
    return font;
}

BelowText LayOutBelow(const QStringList& lines, const QFont& font)
{
    const QFontMetrics metrics(font);
    const QFontMetrics boldMetrics(Bold(font));
    BelowText text;
    std::vector<int> widths;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (!line.contains(QLatin1Char('\t'))) {
            text.width = std::max(text.width, metrics.horizontalAdvance(line) + kTextSlack);
            continue;
        }
        if (text.header < 0)
            text.header = static_cast<int>(i);
        const QFontMetrics& measure = text.header == i ? boldMetrics : metrics;
        const QStringList cells = line.split(QLatin1Char('\t'));
        widths.resize(std::max(widths.size(), static_cast<size_t>(cells.size())), 0);
        for (qsizetype c = 0; c < cells.size(); ++c) {
            widths[static_cast<size_t>(c)] = std::max(
                widths[static_cast<size_t>(c)], measure.horizontalAdvance(cells[c]) + kTextSlack);
        }
    }
    int left = 0;
    for (const int w : widths) {
        text.columns.push_back(left);
        left += w + kProfileColumnGap;
    }
    text.tableWidth = widths.empty() ? 0 : left - kProfileColumnGap;
    text.width = std::max(text.width, left);
    text.height =
        static_cast<int>(lines.size()) * metrics.height() + (text.header >= 0 ? kRuleGap : 0);
    return text;
}

void PaintBelow(QPainter& painter, const BelowText& text, const QStringList& lines, int left,
                int top, const QFont& font)
{
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip;
    const int lineHeight = QFontMetrics(font).height();
    int y = top;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool header = text.header == i;
        painter.setFont(header ? Bold(font) : font);
        const QStringList cells = lines[i].split(QLatin1Char('\t'));
        for (qsizetype c = 0; c < cells.size(); ++c) {
            const int x = left + (cells.size() > 1 ? text.columns[static_cast<size_t>(c)] : 0);
            painter.drawText(QRect(x, y, text.width, lineHeight), flags, cells[c]);
        }
        y += lineHeight;
        if (header) {
            painter.drawLine(left, y + kRuleGap / 2, left + text.tableWidth, y + kRuleGap / 2);
            y += kRuleGap;
        }
    }
    painter.setFont(font);
}

} // namespace

QFont ProfileFont()
{
    QFont font(QString::fromLatin1(kFontFamily));
    font.setPixelSize(kProfileFontPixels);
    return font;
}

ProfileLayout LayoutProfile(const std::vector<ProfileRow>& rows, const ProfileAxis& axis,
                            const QFontMetrics& metrics, int width, LongNames longNames,
                            const ProfileMarks& marks)
{
    ProfileLayout layout;
    layout.rowHeight = RowHeight(metrics);
    layout.height = HeightOf(static_cast<int>(rows.size()), metrics, marks.shown);
    layout.plotTop = kProfileMargin;
    layout.axisY = layout.plotTop + static_cast<int>(rows.size()) * layout.rowHeight;
    layout.labelTop = layout.axisY + kIntervalMajorTickLength + 1;

    int nameWidth = 0;
    int verdictWidth = 0;
    int rankWidth = 0;
    for (const ProfileRow& row : rows) {
        nameWidth = std::max(nameWidth, metrics.horizontalAdvance(row.name));
        const QString verdict = row.drawable ? row.verdict : NoBarRemark(row);
        verdictWidth = std::max(verdictWidth, metrics.horizontalAdvance(verdict));
        rankWidth = std::max(rankWidth, metrics.horizontalAdvance(row.drawable ? RankRemark(row)
                                                                               : NoBarRemark(row)));
    }
    // A little room to spare: the elided text is measured with fractional advances.
    nameWidth += kTextSlack;
    verdictWidth += kTextSlack;
    rankWidth += kTextSlack;
    const int minimumScale =
        2 * kIntervalScaleHalfWidthSd * kMinSdPixels + 2 * kIntervalArrowRoom + 1;
    // The marks' column: a triangle and the longer word.
    const int markWidth = marks.shown ? kMarkSize + kMarkGap +
                                            std::max(metrics.horizontalAdvance(MarkWord(1)),
                                                     metrics.horizontalAdvance(MarkWord(-1))) +
                                            kTextSlack
                                      : 0;
    const int markColumn = marks.shown ? markWidth + kProfileColumnGap : 0;
    // The most the names may take: a third of the width, or what the smallest scale and the
    // ranks leave when that is more.
    const int besideNames =
        2 * kProfileMargin + 2 * kProfileColumnGap + markColumn + rankWidth + minimumScale;
    const auto nameRoom = [&](int total) { return std::max(total / 3, total - besideNames); };
    if (longNames == LongNames::WidenPicture && nameWidth > nameRoom(width))
        width = nameWidth + besideNames;
    layout.width = width;
    nameWidth = std::min(nameWidth, nameRoom(width));
    const int scaleLeft = kProfileMargin + nameWidth + kProfileColumnGap;
    layout.verdicts =
        width - kProfileMargin - verdictWidth - kProfileColumnGap - markColumn - scaleLeft >=
        minimumScale;
    const int remarkWidth = layout.verdicts ? verdictWidth : rankWidth;
    const int remarkLeft = std::max(scaleLeft + 1, width - kProfileMargin - remarkWidth);
    const int scaleWidth = std::max(1, remarkLeft - kProfileColumnGap - markColumn - scaleLeft);
    layout.scale = IntervalScale::Fit(scaleLeft, scaleWidth);
    const int markLeft = remarkLeft - kProfileColumnGap - markWidth;

    const int textHeight = metrics.height();
    for (size_t i = 0; i < rows.size(); ++i) {
        const ProfileRow& row = rows[i];
        ProfileLayout::Line line;
        line.top = layout.plotTop + static_cast<int>(i) * layout.rowHeight;
        line.barTop = line.top + (layout.rowHeight - kIntervalBarHeight) / 2;
        const int textTop = line.top + (layout.rowHeight - textHeight) / 2;
        line.name = metrics.elidedText(row.name, Qt::ElideRight, nameWidth);
        line.nameBox = QRect(kProfileMargin, textTop, nameWidth, textHeight);
        line.bar = row.drawable;
        line.remark =
            !row.drawable ? NoBarRemark(row) : (layout.verdicts ? row.verdict : RankRemark(row));
        line.remarkBox = QRect(remarkLeft, textTop, remarkWidth, textHeight);
        if (marks.shown) {
            line.markBox = QRect(markLeft, textTop, markWidth, textHeight);
            line.mark = i < marks.directions.size() ? marks.directions[i] : 0;
        }
        layout.lines.push_back(line);
    }

    layout.caption = AxisCaption(axis);
    const int captionWidth = std::min(width, metrics.horizontalAdvance(layout.caption));
    const int captionCentre = (layout.scale.left + layout.scale.right()) / 2;
    const int captionLeft =
        std::clamp(captionCentre - captionWidth / 2, 0, std::max(0, width - captionWidth));
    layout.captionBox =
        QRect(captionLeft, layout.labelTop + textHeight + kCaptionGap, captionWidth, textHeight);
    if (marks.shown) {
        layout.legend = marks.legend;
        const int legendWidth =
            std::min(width, kLegendSample + kMarkGap + metrics.horizontalAdvance(layout.legend) +
                                kTextSlack);
        const int legendLeft =
            std::clamp(captionCentre - legendWidth / 2, 0, std::max(0, width - legendWidth));
        layout.legendBox = QRect(legendLeft, layout.captionBox.bottom() + 1 + kCaptionGap,
                                 legendWidth, textHeight);
        // A mean beyond the scale's edge has no line; the legend gives its value.
        if (std::isfinite(marks.personMean) &&
            std::fabs(marks.personMean) <= kIntervalScaleHalfWidthSd)
            layout.meanX = layout.scale.xAt(marks.personMean);
    }
    return layout;
}

int ProfileHeight(int rowCount, const QFont& font, bool marksShown)
{
    return HeightOf(rowCount, QFontMetrics(font), marksShown);
}

void PaintProfile(QPainter& painter, const std::vector<ProfileRow>& rows, const ProfileAxis& axis,
                  const ProfileLayout& layout, const QPalette& palette, const QFont& font,
                  bool cosmeticLines)
{
    const IntervalColours colours = IntervalColours::From(palette);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(font);
    QPen pen(colours.line, cosmeticLines ? 0 : 1);
    pen.setCosmetic(cosmeticLines);
    painter.setPen(pen);
    const QFontMetrics metrics(font, painter.device());

    DrawAverageBand(painter, layout.scale, layout.plotTop, layout.axisY - 1, colours.band);
    DrawScaleAxis(painter, layout.scale, layout.axisY);
    DrawTickLabels(painter, layout.scale, layout.labelTop, layout.width, metrics,
                   AxisTickTexts(axis));
    painter.drawText(layout.captionBox, Qt::AlignCenter | Qt::TextDontClip, layout.caption);

    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip;
    for (size_t i = 0; i < rows.size() && i < layout.lines.size(); ++i) {
        const ProfileRow& row = rows[i];
        const ProfileLayout::Line& line = layout.lines[i];
        painter.drawText(line.nameBox, flags, line.name);
        if (line.bar) {
            DrawIntervalBar(painter, layout.scale, line.barTop,
                            PositionOnScale(row.lower, row.mean, row.sd),
                            PositionOnScale(row.upper, row.mean, row.sd),
                            PositionOnScale(row.score, row.mean, row.sd), colours);
        }
        painter.drawText(line.remarkBox, flags, line.remark);
        if (line.mark != 0)
            DrawMark(painter, line.markBox, line.mark, colours.line);
    }
    if (layout.meanX) {
        painter.save();
        painter.setPen(Dashed(pen));
        painter.drawLine(*layout.meanX, layout.plotTop, *layout.meanX, layout.axisY - 1);
        painter.restore();
    }
    if (!layout.legend.isEmpty()) {
        const QRect& box = layout.legendBox;
        const int y = box.top() + box.height() / 2;
        painter.save();
        painter.setPen(Dashed(pen));
        painter.drawLine(box.left(), y, box.left() + kLegendSample - 1, y);
        painter.restore();
        painter.drawText(QRect(box.left() + kLegendSample + kMarkGap, box.top(),
                               box.width() - kLegendSample - kMarkGap, box.height()),
                         flags, layout.legend);
    }
    painter.restore();
}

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

QByteArray ProfilePdf(const std::vector<ProfileRow>& rows, int width, const ProfileMarks& marks,
                      const QStringList& below)
{
    const QFont font = ProfileFont();
    const ProfileAxis axis = CommonAxis(rows);
    const ProfileLayout layout =
        LayoutProfile(rows, axis, QFontMetrics(font), width, LongNames::WidenPicture, marks);
    const BelowText text = LayOutBelow(below, font);
    const int pageWidth = std::max(layout.width, text.width + 2 * kProfileMargin);
    const int pageHeight =
        layout.height + (below.isEmpty() ? 0 : kBelowGap + text.height + kProfileMargin);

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
        if (!below.isEmpty()) {
            painter.setFont(font);
            painter.setPen(Qt::black);
            PaintBelow(painter, text, below, kProfileMargin, layout.height + kBelowGap, font);
        }
    }
    return bytes;
}

ProfilePicture::ProfilePicture(QWidget* parent) : QWidget(parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&PictureAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setFont(ProfileFont());
    setAccessibleName(QStringLiteral("Profil der Testwerte"));
    setFocusPolicy(Qt::NoFocus);
    setRows({});
}

void ProfilePicture::setRows(std::vector<ProfileRow> rows)
{
    rows_ = std::move(rows);
    axis_ = CommonAxis(rows_);
    Describe();
}

void ProfilePicture::setMarks(ProfileMarks marks)
{
    if (marks == marks_)
        return;
    marks_ = std::move(marks);
    Describe();
}

void ProfilePicture::Describe()
{
    QStringList words;
    for (size_t i = 0; i < rows_.size(); ++i) {
        QString row = ProfileRowWords(rows_[i]);
        if (marks_.shown && i < marks_.directions.size() && marks_.directions[i] != 0)
            row += QStringLiteral(", ") + MarkWord(marks_.directions[i]);
        words << row;
    }
    if (!rows_.empty())
        words.prepend(AxisCaption(axis_) + QLatin1Char('.'));
    if (marks_.shown && !marks_.legend.isEmpty())
        words << marks_.legend + QLatin1Char('.');
    setAccessibleDescription(words.join(QLatin1Char('\n')));
    setMinimumHeight(ProfileHeight(static_cast<int>(rows_.size()), font(), marks_.shown));
    updateGeometry();
    update();
}

ProfileLayout ProfilePicture::currentLayout() const
{
    return LayoutProfile(rows_, axis_, fontMetrics(), width(), LongNames::Elide, marks_);
}

QSize ProfilePicture::sizeHint() const
{
    return {640, ProfileHeight(static_cast<int>(rows_.size()), font(), marks_.shown)};
}

QSize ProfilePicture::minimumSizeHint() const
{
    return {300, ProfileHeight(static_cast<int>(rows_.size()), font(), marks_.shown)};
}

bool ProfilePicture::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const QPoint pos = static_cast<QHelpEvent*>(event)->pos();
    const ProfileLayout layout = currentLayout();
    for (size_t i = 0; i < layout.lines.size() && i < rows_.size(); ++i) {
        const ProfileLayout::Line& line = layout.lines[i];
        if (line.nameBox.contains(pos) && line.name != rows_[i].name) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), rows_[i].name, this,
                               line.nameBox);
            return true;
        }
    }
    QToolTip::hideText();
    event->ignore();
    return true;
}

void ProfilePicture::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    PaintProfile(painter, rows_, axis_, currentLayout(), palette(), font(), true);
}

} // namespace mirelo
