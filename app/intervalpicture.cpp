// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "intervalpicture.h"

#include "percentile.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>

namespace mirelo
{

namespace
{

constexpr int kFontPixels = 11;
constexpr int kArrowRoom = 7; // left and right of the scale, for an arrow head
constexpr int kLabelGap = 4;  // between two texts on one row
constexpr int kBarHeight = 10;
constexpr int kMarkOverhang = 4; // the score's mark reaches this far above and below the bar
constexpr int kTickLength = 4;
constexpr int kMajorTickLength = 6;  // the tick at M
constexpr int kScaleHalfWidthSd = 3; // SDs either side of M
constexpr double kScaleHalfWidth = kScaleHalfWidthSd;

// Announced as a picture, not as an empty pane. Asked by type, not by class name: the name Qt
// passes carries the namespace, and a class of another library may have the same one.
QAccessibleInterface* PictureAccessible(const QString& /*className*/, QObject* object)
{
    if (auto* picture = qobject_cast<IntervalPicture*>(object)) {
        return new QAccessibleWidget(picture, QAccessible::Graphic);
    }
    return nullptr;
}

// Where a value stands on the scale, in SDs from M, cut at the scale's edges; `beyond` tells
// whether it had to be cut.
struct ScalePosition {
    double z;
    int beyond; // -1 left of the scale, +1 right of it, 0 on it
};

ScalePosition PositionOf(double value, double mean, double sd)
{
    // Extended precision: the difference and quotient of finite doubles cannot overflow.
    const long double z = (static_cast<long double>(value) - mean) / sd;
    if (z < -kScaleHalfWidth) {
        return {-kScaleHalfWidth, -1};
    }
    if (z > kScaleHalfWidth) {
        return {kScaleHalfWidth, 1};
    }
    return {static_cast<double>(z), 0};
}

// A text's box of `size` centred on x, moved inside [0, width).
QRect CentredTextBox(int x, int top, QSize size, int width)
{
    const int left = std::clamp(x - size.width() / 2, 0, std::max(0, width - size.width()));
    return {QPoint(left, top), size};
}

// A filled arrow head at x on the row [top, top + height), pointing left (-1) or right (+1).
void DrawArrowHead(QPainter& painter, int x, int top, int height, int direction,
                   const QColor& colour)
{
    const double tip = x + direction * (kArrowRoom - 1);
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

IntervalPicture::IntervalPicture(QWidget* parent) : QWidget(parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&PictureAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);

    QFont small = font();
    small.setPixelSize(kFontPixels);
    setFont(small);
    setAccessibleName(QStringLiteral("Konfidenzintervall im Bild"));
    setFocusPolicy(Qt::NoFocus);
}

QSize IntervalPicture::sizeHint() const
{
    return {200, 80};
}

void IntervalPicture::setFacts(const mirelo::ClassificationFacts& facts)
{
    facts_ = facts;
    const QString words = QString::fromStdString(mirelo::ClassificationIntervalDescription(facts));
    setToolTip(words);
    setAccessibleDescription(words);
    update();
}

void IntervalPicture::clear()
{
    facts_.reset();
    setToolTip(QString());
    setAccessibleDescription(QString());
    update();
}

QString IntervalPicture::note() const
{
    if (!facts_ || (facts_->sd > 0.0 && std::isfinite(facts_->sd) && std::isfinite(facts_->mean))) {
        return {};
    }
    // Both bounds are the score: there is neither a scale nor an interval to draw.
    return QStringLiteral("Ohne Streuung (SD = 0) gibt es kein Intervall.");
}

void IntervalPicture::paintEvent(QPaintEvent* /*event*/)
{
    if (!facts_) {
        return;
    }
    QPainter painter(this);
    if (const QString text = note(); !text.isEmpty()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, text);
        return;
    }
    const mirelo::ClassificationFacts& f = *facts_;

    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(palette().color(QPalette::WindowText), 0); // cosmetic: one device pixel
    pen.setCosmetic(true);
    painter.setPen(pen);

    const QFontMetrics metrics = fontMetrics();
    const int textHeight = metrics.height();
    // Rows from the top: ranks, the plot (band, bar and mark), the axis with its ticks, values.
    const int plotHeight = kBarHeight + 4 * kMarkOverhang + 4;
    const int drawingHeight = textHeight + 2 + plotHeight + kMajorTickLength + 1 + textHeight;
    const int top = std::max(0, (height() - drawingHeight) / 2);
    const int plotTop = top + textHeight + 2;
    const int axisY = plotTop + plotHeight;
    const int barTop = plotTop + (plotHeight - kBarHeight) / 2;
    const int labelTop = axisY + kMajorTickLength + 1;

    // Whole pixels per SD, so that the ticks stand evenly; the scale is centred.
    const int sdPixels = std::max(1, (width() - 1 - 2 * kArrowRoom) / (2 * kScaleHalfWidthSd));
    const int left = (width() - 1 - 2 * kScaleHalfWidthSd * sdPixels) / 2;
    const int right = left + 2 * kScaleHalfWidthSd * sdPixels;
    const auto xAt = [&](double z) {
        return left + static_cast<int>(std::lround((z + kScaleHalfWidth) * sdPixels));
    };

    // The average band, shaded over the plot's height.
    QColor band = palette().color(QPalette::Mid);
    band.setAlpha(90);
    painter.fillRect(QRect(QPoint(xAt(-1), plotTop), QPoint(xAt(1), axisY - 1)), band);

    // The axis and its ticks; M's tick is longer.
    painter.drawLine(left, axisY, right, axisY);
    for (int k = -2; k <= 2; ++k) {
        const int x = xAt(k);
        painter.drawLine(x, axisY, x, axisY + (k == 0 ? kMajorTickLength : kTickLength));
    }

    // Values at the ticks, M first, then the pairs M -/+ SD and M -/+ 2 SD while both fit.
    std::vector<QRect> taken;
    const auto fits = [&](const QRect& box) {
        return std::none_of(taken.cbegin(), taken.cend(), [&](const QRect& other) {
            return box.adjusted(-kLabelGap, 0, kLabelGap, 0).intersects(other);
        });
    };
    const auto tickLabel = [&](int k) {
        return QString::fromStdString(mirelo::ScaleValueText(f.mean, f.sd, k));
    };
    const auto boxFor = [&](int k, const QString& text) {
        return CentredTextBox(xAt(k), labelTop, QSize(metrics.horizontalAdvance(text), textHeight),
                              width());
    };
    {
        const QString text = tickLabel(0);
        const QRect box = boxFor(0, text);
        painter.drawText(box, Qt::AlignCenter, text);
        taken.push_back(box);
    }
    for (int k = 1; k <= 2; ++k) {
        const QString lowText = tickLabel(-k);
        const QString highText = tickLabel(k);
        const QRect low = boxFor(-k, lowText);
        const QRect high = boxFor(k, highText);
        if (lowText.isEmpty() || highText.isEmpty() || !fits(low) || !fits(high)) {
            break;
        }
        painter.drawText(low, Qt::AlignCenter, lowText);
        painter.drawText(high, Qt::AlignCenter, highText);
        taken.push_back(low);
        taken.push_back(high);
    }

    // The interval as a bar, cut at the scale's edges with an arrow there.
    const ScalePosition lower = PositionOf(f.lower, f.mean, f.sd);
    const ScalePosition upper = PositionOf(f.upper, f.mean, f.sd);
    const ScalePosition score = PositionOf(f.score, f.mean, f.sd);
    const int barLeft = xAt(lower.z);
    const int barRight = xAt(upper.z);
    const QColor barColour = palette().color(QPalette::Highlight);
    painter.fillRect(QRect(QPoint(barLeft, barTop), QPoint(barRight, barTop + kBarHeight - 1)),
                     barColour);
    if (lower.beyond < 0 || upper.beyond < 0) {
        DrawArrowHead(painter, left, barTop, kBarHeight, -1, barColour);
    }
    if (upper.beyond > 0 || lower.beyond > 0) {
        DrawArrowHead(painter, right, barTop, kBarHeight, 1, barColour);
    }

    // The score: a mark across the bar, two pixels wide.
    const int markX = xAt(score.z);
    painter.fillRect(QRect(markX - (score.beyond > 0 ? 1 : 0), barTop - kMarkOverhang, 2,
                           kBarHeight + 2 * kMarkOverhang),
                     palette().color(QPalette::WindowText));

    // The percentile ranks of the bounds above the bar's ends; where the two would touch, they
    // move apart around the bar's middle.
    const std::optional<double> lowRank = mirelo::PercentileRank(f.lower, f.mean, f.sd);
    const std::optional<double> highRank = mirelo::PercentileRank(f.upper, f.mean, f.sd);
    if (lowRank && highRank) {
        const QString lowText =
            QStringLiteral("PR ") + QString::fromStdString(mirelo::FormatPercentileRank(*lowRank));
        const QString highText =
            QStringLiteral("PR ") + QString::fromStdString(mirelo::FormatPercentileRank(*highRank));
        const int lowWidth = metrics.horizontalAdvance(lowText);
        const int highWidth = metrics.horizontalAdvance(highText);
        const int pictureWidth = width();
        int lowLeft = std::clamp(barLeft - lowWidth / 2, 0, std::max(0, pictureWidth - lowWidth));
        int highLeft =
            std::clamp(barRight - highWidth / 2, 0, std::max(0, pictureWidth - highWidth));
        int shift = 0;
        if (lowLeft + lowWidth + kLabelGap > highLeft) {
            const int middle = (barLeft + barRight) / 2;
            lowLeft = middle - kLabelGap / 2 - lowWidth;
            highLeft = middle + kLabelGap / 2;
            // Keep the pair inside the picture.
            if (lowLeft < 0) {
                shift = -lowLeft;
            } else if (highLeft + highWidth > pictureWidth) {
                shift = pictureWidth - highLeft - highWidth;
            }
        }
        painter.drawText(QRect(lowLeft + shift, top, lowWidth, textHeight), Qt::AlignCenter,
                         lowText);
        painter.drawText(QRect(highLeft + shift, top, highWidth, textHeight), Qt::AlignCenter,
                         highText);
    }
}

} // namespace mirelo
