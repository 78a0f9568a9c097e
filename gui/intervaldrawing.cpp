// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/intervaldrawing.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <vector>

namespace mirelo
{

namespace
{

// Turns values into places in SDs, those into pixel columns, and paints the parts of the picture
// there. PositionOnScale cuts a value at the scale's edge and notes on which side it left;
// IntervalScale::Fit chooses the scale and xAt gives the columns, so parts drawn with the same
// scale line up. Nothing is remembered between calls. Each function paints over what is there, so
// the band has to come before the axis and the bar if these are to keep their colours.
constexpr double kScaleHalfWidth = kIntervalScaleHalfWidthSd;

// A text's box of `size` centred on x, moved inside [0, width).
QRect CentredTextBox(int x, int top, QSize size, int width)
{
    // With a width of 200, a text 40 wide at x = 190 would start at 170 and is moved to 160. The
    // inner max keeps the upper bound from falling below the lower one, which std::clamp does not
    // allow; a text wider than the row starts at 0.
    const int left = std::clamp(x - size.width() / 2, 0, std::max(0, width - size.width()));
    return {QPoint(left, top), size};
}

// A filled arrow head at x on the row [top, top + height), pointing left (-1) or right (+1).
void DrawArrowHead(QPainter& painter, int x, int top, int height, int direction,
                   const QColor& colour)
{
    // The tip lies 6 pixels from the scale's edge, within the 7 kept free by Fit.
    const double tip = x + direction * (kIntervalArrowRoom - 1);
    QPainterPath path;
    path.moveTo(x, top - 2);
    path.lineTo(tip, top + height / 2.0);
    path.lineTo(x, top + height + 2);
    path.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(path, colour);
    painter.restore();
}

} // namespace

ScalePosition PositionOnScale(double value, double mean, double sd)
{
    const long double z = (static_cast<long double>(value) - mean) / sd;
    // A value exactly on the edge still counts as on the scale: 80 with mean 50 and SD 10 gives
    // {3, 0}, so it causes no arrow.
    if (z < -kScaleHalfWidth) {
        return {-kScaleHalfWidth, -1};
    }
    if (z > kScaleHalfWidth) {
        return {kScaleHalfWidth, 1};
    }
    return {static_cast<double>(z), 0};
}

int IntervalScale::xAt(double z) const
{
    // With left = 10 and 20 pixels per SD, z = 1.5 gives 10 + 4.5 * 20 = column 100.
    return left + static_cast<int>(std::lround((z + kScaleHalfWidth) * sdPixels));
}

IntervalScale IntervalScale::Fit(int x, int width)
{
    IntervalScale scale;
    // The scale covers one column more than its length, hence the - 1. For x = 0 and width 300
    // this gives 285 / 6 = 47 pixels per SD, left = 17 / 2 = 8 and right() = 290. Below 21 columns
    // the minimum of one pixel per SD applies and the room for the arrows shrinks.
    scale.sdPixels =
        std::max(1, (width - 1 - 2 * kIntervalArrowRoom) / (2 * kIntervalScaleHalfWidthSd));
    scale.left = x + (width - 1 - 2 * kIntervalScaleHalfWidthSd * scale.sdPixels) / 2;
    return scale;
}

IntervalColours IntervalColours::From(const QPalette& palette)
{
    IntervalColours colours;
    colours.line = palette.color(QPalette::WindowText);
    colours.band = palette.color(QPalette::Mid);
    colours.band.setAlpha(90);
    colours.bar = palette.color(QPalette::Highlight);
    return colours;
}

void DrawAverageBand(QPainter& painter, const IntervalScale& scale, int top, int bottom,
                     const QColor& band)
{
    // A QRect made from two points includes both, so the column at +1 SD and the row `bottom` are
    // filled too.
    painter.fillRect(QRect(QPoint(scale.xAt(-1), top), QPoint(scale.xAt(1), bottom)), band);
}

void DrawScaleAxis(QPainter& painter, const IntervalScale& scale, int axisY)
{
    painter.drawLine(scale.left, axisY, scale.right(), axisY);
    for (int k = -2; k <= 2; ++k) {
        const int x = scale.xAt(k);
        painter.drawLine(x, axisY, x,
                         axisY + (k == 0 ? kIntervalMajorTickLength : kIntervalTickLength));
    }
}

void DrawTickLabels(QPainter& painter, const IntervalScale& scale, int top, int width,
                    const QFontMetrics& metrics, const std::array<std::optional<QString>, 5>& texts)
{
    const int textHeight = metrics.height();
    std::vector<QRect> taken;
    const auto fits = [&](const QRect& box) {
        return std::none_of(taken.cbegin(), taken.cend(), [&](const QRect& other) {
            // Widening the box leaves at least kIntervalLabelGap free columns between neighbouring
            // texts.
            return box.adjusted(-kIntervalLabelGap, 0, kIntervalLabelGap, 0).intersects(other);
        });
    };
    const auto boxFor = [&](int k, const QString& text) {
        return CentredTextBox(scale.xAt(k), top, QSize(metrics.horizontalAdvance(text), textHeight),
                              width);
    };
    const auto textAt = [&](int k) -> const std::optional<QString>& { return texts[k + 2]; };
    if (textAt(0)) {
        const QRect box = boxFor(0, *textAt(0));
        painter.drawText(box, Qt::AlignCenter, *textAt(0));
        taken.push_back(box);
    }
    for (int k = 1; k <= 2; ++k) {
        // A missing or crowded pair ends the loop, so the outer pair never appears without the
        // inner one.
        if (!textAt(-k) || !textAt(k)) {
            break;
        }
        const QRect low = boxFor(-k, *textAt(-k));
        const QRect high = boxFor(k, *textAt(k));
        // Both sides are checked before either is drawn, which keeps the labels in pairs.
        if (!fits(low) || !fits(high)) {
            break;
        }
        painter.drawText(low, Qt::AlignCenter, *textAt(-k));
        painter.drawText(high, Qt::AlignCenter, *textAt(k));
        taken.push_back(low);
        taken.push_back(high);
    }
}

void DrawIntervalBar(QPainter& painter, const IntervalScale& scale, int barTop, ScalePosition lower,
                     ScalePosition upper, ScalePosition score, const IntervalColours& colours)
{
    const int barLeft = scale.xAt(lower.z);
    const int barRight = scale.xAt(upper.z);
    painter.fillRect(
        QRect(QPoint(barLeft, barTop), QPoint(barRight, barTop + kIntervalBarHeight - 1)),
        colours.bar);
    // Both ends are checked because the whole interval may lie beyond one edge. The bar is then a
    // single column at that edge, and the arrow shows where the interval went.
    if (lower.beyond < 0 || upper.beyond < 0) {
        DrawArrowHead(painter, scale.left, barTop, kIntervalBarHeight, -1, colours.bar);
    }
    if (upper.beyond > 0 || lower.beyond > 0) {
        DrawArrowHead(painter, scale.right(), barTop, kIntervalBarHeight, 1, colours.bar);
    }

    // The score: a mark across the bar, two pixels wide.
    const int markX = scale.xAt(score.z);
    // The mark fills markX and the column after it. For a score cut at the right edge it starts
    // one column earlier, so that it ends on the scale's last column.
    painter.fillRect(QRect(markX - (score.beyond > 0 ? 1 : 0), barTop - kIntervalMarkOverhang, 2,
                           kIntervalBarHeight + 2 * kIntervalMarkOverhang),
                     colours.line);
}

} // namespace mirelo
