// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/intervalpicture.h"

#include "calc/percentile.h"
#include "gui/intervaldrawing.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace mirelo
{

namespace
{

constexpr int kFontPixels = 11;

using mirelo::kIntervalBarHeight;
using mirelo::kIntervalLabelGap;
using mirelo::kIntervalMajorTickLength;
using mirelo::kIntervalMarkOverhang;

// Announced as a picture, not as an empty pane. Asked by type, not by class name: the name Qt
// passes carries the namespace, and a class of another library may have the same one.
QAccessibleInterface* PictureAccessible(const QString& /*className*/, QObject* object)
{
    if (auto* picture = qobject_cast<IntervalPicture*>(object)) {
        return new QAccessibleWidget(picture, QAccessible::Graphic);
    }
    return nullptr;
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
    const int plotHeight = kIntervalBarHeight + 4 * kIntervalMarkOverhang + 4;
    const int drawingHeight =
        textHeight + 2 + plotHeight + kIntervalMajorTickLength + 1 + textHeight;
    const int top = std::max(0, (height() - drawingHeight) / 2);
    const int plotTop = top + textHeight + 2;
    const int axisY = plotTop + plotHeight;
    const int barTop = plotTop + (plotHeight - kIntervalBarHeight) / 2;
    const int labelTop = axisY + kIntervalMajorTickLength + 1;

    // Whole pixels per SD, so that the ticks stand evenly; the scale is centred.
    const mirelo::IntervalScale scale = mirelo::IntervalScale::Fit(0, width());
    const mirelo::IntervalColours colours = mirelo::IntervalColours::From(palette());

    mirelo::DrawAverageBand(painter, scale, plotTop, axisY - 1, colours.band);
    mirelo::DrawScaleAxis(painter, scale, axisY);

    std::array<std::optional<QString>, 5> tickTexts;
    for (int k = -2; k <= 2; ++k) {
        // The program's number text at the scale's decimals; none for a value out of range.
        const QString text = QString::fromStdString(mirelo::ScaleValueText(f.mean, f.sd, k));
        if (!text.isEmpty()) {
            tickTexts[k + 2] = text;
        }
    }
    mirelo::DrawTickLabels(painter, scale, labelTop, width(), metrics, tickTexts);

    const mirelo::ScalePosition lower = mirelo::PositionOnScale(f.lower, f.mean, f.sd);
    const mirelo::ScalePosition upper = mirelo::PositionOnScale(f.upper, f.mean, f.sd);
    const mirelo::ScalePosition score = mirelo::PositionOnScale(f.score, f.mean, f.sd);
    mirelo::DrawIntervalBar(painter, scale, barTop, lower, upper, score, colours);
    const int barLeft = scale.xAt(lower.z);
    const int barRight = scale.xAt(upper.z);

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
        if (lowLeft + lowWidth + kIntervalLabelGap > highLeft) {
            const int middle = (barLeft + barRight) / 2;
            lowLeft = middle - kIntervalLabelGap / 2 - lowWidth;
            highLeft = middle + kIntervalLabelGap / 2;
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
