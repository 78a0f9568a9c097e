// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/profilepicture.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <utility>

namespace mirelo
{

namespace
{

// Announced as a picture, not as an empty pane.
QAccessibleInterface* PictureAccessible(const QString& key, QObject* object)
{
    // The key is a class name with its namespace, so it must match exactly. Returning nullptr for
    // every other key leaves those objects to other factories and Qt's own interfaces.
    if (key == QLatin1String("mirelo::ProfilePicture") && object != nullptr &&
        object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    }
    return nullptr;
}

// A triangle pointing up (a strength) or down (a weakness), filled, at the left of `box` and
// centred on its height, then the word.
void DrawMark(QPainter& painter, const QRect& box, int direction, const QColor& colour)
{
    // Centres the triangle on the row: in a box 16 pixels high it starts (16 - 8) / 2 = 4 pixels
    // below the top.
    const int top = box.top() + (box.height() - kProfileMarkSize) / 2;
    const int left = box.left();
    // The far edges are inclusive, hence the -1: with left at 10 the triangle covers 10 to 17 and
    // its tip stands at 13.
    const int bottom = top + kProfileMarkSize - 1;
    const int right = left + kProfileMarkSize - 1;
    const QPoint up[] = {{left, bottom}, {right, bottom}, {(left + right) / 2, top}};
    const QPoint down[] = {{left, top}, {right, top}, {(left + right) / 2, bottom}};
    painter.save();
    painter.setBrush(colour);
    // Any direction not above 0 gets the downward triangle, so a caller must leave out rows marked
    // 0.
    painter.drawPolygon(direction > 0 ? up : down, 3);
    painter.restore();
    // The word starts 8 + 3 = 11 pixels right of the box's left edge, and its box is narrower by
    // the same amount.
    const QRect word(left + kProfileMarkSize + kProfileMarkGap, box.top(),
                     box.width() - kProfileMarkSize - kProfileMarkGap, box.height());
    painter.drawText(word, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                     ProfileMarkWord(direction));
}

// A copy of the painter's pen, dashed.
QPen Dashed(const QPen& pen)
{
    QPen dashed(pen);
    dashed.setStyle(Qt::DashLine);
    return dashed;
}

} // namespace

void PaintProfile(QPainter& painter, const std::vector<ProfileRow>& rows, const ProfileAxis& axis,
                  const ProfileLayout& layout, const QPalette& palette, const QFont& font,
                  bool cosmeticLines)
{
    const IntervalColours colours = IntervalColours::From(palette);
    painter.save();
    // Without antialiasing the horizontal and vertical one-pixel lines stay crisp instead of
    // blurring over two pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(font);
    // A cosmetic pen keeps its width whatever the painter's scaling; the other one is one unit
    // wide and scales with the picture.
    QPen pen(colours.line, cosmeticLines ? 0 : 1);
    pen.setCosmetic(cosmeticLines);
    painter.setPen(pen);
    // Measured for the painter's own device, whose resolution may differ from the screen's.
    const QFontMetrics metrics(font, painter.device());

    // The band comes first, so that the axis, the bars and the texts are drawn over it.
    DrawAverageBand(painter, layout.scale, layout.plotTop, layout.axisY - 1, colours.band);
    DrawScaleAxis(painter, layout.scale, layout.axisY);
    DrawTickLabels(painter, layout.scale, layout.labelTop, layout.width, metrics,
                   AxisTickTexts(axis));
    painter.drawText(layout.captionBox, Qt::AlignCenter | Qt::TextDontClip, layout.caption);

    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip;
    // Row i belongs to line i, so `layout` must have been made from these same rows in this order;
    // the second bound keeps a shorter layout from being read past its end.
    for (size_t i = 0; i < rows.size() && i < layout.lines.size(); ++i) {
        const ProfileRow& row = rows[i];
        const ProfileLayout::Line& line = layout.lines[i];
        painter.drawText(line.nameBox, flags, line.name);
        // A row without a scale has no bar, so its mean and sd are not used here; its remark is
        // still drawn.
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
    // Empty when the mean is not shown or lies off the scale. Drawn after the rows, the dashed
    // line crosses over their bars, over the same height as the band.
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
        // The sample covers 24 pixels, from the box's left edge to left + 23; the text follows
        // after the gap, at left + 27.
        painter.drawLine(box.left(), y, box.left() + kProfileLegendSample - 1, y);
        painter.restore();
        painter.drawText(QRect(box.left() + kProfileLegendSample + kProfileMarkGap, box.top(),
                               box.width() - kProfileLegendSample - kProfileMarkGap, box.height()),
                         flags, layout.legend);
    }
    painter.restore();
}

ProfilePicture::ProfilePicture(QWidget* parent) : QWidget(parent)
{
    // A static local is initialised once, so the factory is installed with the first picture and
    // not again for later ones.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&PictureAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // Must come before setRows(), because Describe() works out the minimum height from the font.
    setFont(ProfileFont());
    setAccessibleName(QStringLiteral("Profil der Testwerte"));
    setFocusPolicy(Qt::NoFocus);
    setRows({});
}

void ProfilePicture::setRows(std::vector<ProfileRow> rows)
{
    rows_ = std::move(rows);
    // Reads the member, since the parameter has just been moved from. The marks stay as they are
    // until setMarks() is called.
    axis_ = CommonAxis(rows_);
    Describe();
}

void ProfilePicture::setMarks(ProfileMarks marks)
{
    // Equal marks change neither the height nor the description, so layout and repaint are spared.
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
        // The directions can be fewer than the rows: they are empty by default, and setRows() can
        // bring new rows before their marks arrive.
        if (marks_.shown && i < marks_.directions.size() && marks_.directions[i] != 0)
            row += QStringLiteral(", ") + ProfileMarkWord(marks_.directions[i]);
        words << row;
    }
    if (!rows_.empty())
        words.prepend(AxisCaption(axis_) + QLatin1Char('.'));
    if (marks_.shown && !marks_.legend.isEmpty())
        words << marks_.legend + QLatin1Char('.');
    setAccessibleDescription(words.join(QLatin1Char('\n')));
    // The minimum grows with the rows and with the legend line, so that a layout cannot squeeze
    // lines out of the picture.
    setMinimumHeight(ProfileHeight(static_cast<int>(rows_.size()), font(), marks_.shown));
    updateGeometry();
    update();
}

ProfileLayout ProfilePicture::currentLayout() const
{
    // Worked out anew from the present width at each call, so painting and the tooltip's hit test
    // use the same boxes.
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
    // Only a tooltip event is known to be a QHelpEvent, which the casts below rely on.
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const QPoint pos = static_cast<QHelpEvent*>(event)->pos();
    const ProfileLayout layout = currentLayout();
    for (size_t i = 0; i < layout.lines.size() && i < rows_.size(); ++i) {
        const ProfileLayout::Line& line = layout.lines[i];
        // The drawn name differs from the row's own when it was cut, so a name that stands whole
        // gets no tooltip. Passing the name's box makes the tooltip vanish once the mouse leaves
        // it.
        if (line.nameBox.contains(pos) && line.name != rows_[i].name) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), rows_[i].name, this,
                               line.nameBox);
            return true;
        }
    }
    // Away from a cut name, a tooltip still showing is taken down.
    QToolTip::hideText();
    event->ignore();
    return true;
}

void ProfilePicture::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    PaintProfile(painter, rows_, axis_, currentLayout(), palette(), font(), true);
}

ProfileScroll::ProfileScroll(QWidget* parent) : QScrollArea(parent) {}

QSize ProfileScroll::sizeHint() const
{
    const auto* picture = qobject_cast<const ProfilePicture*>(widget());
    if (picture == nullptr)
        return QScrollArea::sizeHint();
    // Not QScrollArea's hint: it keeps the picture's first size for good.
    const int frame = 2 * frameWidth();
    // An empty profile asks for one line, 5 rows for 5 and 20 rows for 12; the rest is reached by
    // scrolling.
    const int lines = std::clamp(static_cast<int>(picture->rows().size()), 1, kLinesAsked);
    return {picture->sizeHint().width() + frame,
            ProfileHeight(lines, picture->font(), picture->marks().shown) + frame};
}

} // namespace mirelo
