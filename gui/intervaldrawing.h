// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces every picture of a confidence interval is drawn from, so that the main window's
// picture of one classification and the profile of many look alike: a normal scale from
// M - 3 SD to M + 3 SD in whole pixels per SD with ticks at M, M +/- SD and M +/- 2 SD, the
// average band M +/- SD shaded, and the interval as a bar with the score as a mark on it. An
// interval reaching beyond the scale is cut at its edge and ends in an arrow there.
//
// Everything stands on whole pixels and is drawn without antialiasing (the arrow heads aside),
// so that the drawing is crisp at any device pixel ratio. Lines take the painter's pen.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>

#include <array>
#include <optional>

class QFontMetrics;
class QPainter;
class QPalette;

namespace mirelo
{

inline constexpr int kIntervalArrowRoom = 7; // left and right of the scale, for an arrow head
inline constexpr int kIntervalLabelGap = 4;  // between two texts on one row
inline constexpr int kIntervalBarHeight = 10;
inline constexpr int kIntervalMarkOverhang = 4; // the score's mark reaches this far beyond the bar
inline constexpr int kIntervalTickLength = 4;
inline constexpr int kIntervalMajorTickLength = 6;  // the tick at M
inline constexpr int kIntervalScaleHalfWidthSd = 3; // SDs either side of M

// Where a value stands on the scale, in SDs from M, cut at the scale's edges.
struct ScalePosition {
    double z = 0.0;
    int beyond = 0; // -1 left of the scale, +1 right of it, 0 on it
};

// The place of `value` on the scale of `mean` and `sd` (sd > 0), computed in extended
// precision, which cannot overflow for finite doubles:
//   PositionOnScale(65, 50, 10) == {1.5, 0}
//   PositionOnScale(82, 50, 10) == {3, +1}     (3.2 SD: cut at the right edge)
ScalePosition PositionOnScale(double value, double mean, double sd);

// The scale's horizontal place: M - 3 SD at `left`, `sdPixels` whole pixels per SD.
struct IntervalScale {
    int left = 0;
    int sdPixels = 1;

    int right() const { return left + 2 * kIntervalScaleHalfWidthSd * sdPixels; }
    // The column of z SDs from M (z within the scale).
    int xAt(double z) const;

    // The widest scale that leaves room for the arrow heads in the `width` pixels from `x` on,
    // centred there; at least one pixel per SD.
    static IntervalScale Fit(int x, int width);
};

// The colours of the drawing, taken from `palette`: lines and the score's mark in the text
// colour, the band in a light shade of the mid colour, the bar in the highlight colour.
struct IntervalColours {
    QColor line;
    QColor band;
    QColor bar;

    static IntervalColours From(const QPalette& palette);
};

// The average band M - SD .. M + SD shaded over the rows top..bottom (both included).
void DrawAverageBand(QPainter& painter, const IntervalScale& scale, int top, int bottom,
                     const QColor& band);

// The axis on row `axisY` with a tick below it at M (longer) and at M +/- SD, M +/- 2 SD.
void DrawScaleAxis(QPainter& painter, const IntervalScale& scale, int axisY);

// The values at the ticks on the row from `top` on, each centred under its tick and kept
// inside [0, width): `texts` from M - 2 SD to M + 2 SD. M's is always drawn; then the pairs
// M -/+ SD and M -/+ 2 SD while both texts are there and neither touches a text already drawn.
void DrawTickLabels(QPainter& painter, const IntervalScale& scale, int top, int width,
                    const QFontMetrics& metrics,
                    const std::array<std::optional<QString>, 5>& texts);

// The interval from `lower` to `upper` as a bar of kIntervalBarHeight rows from `barTop` on,
// with an arrow head beyond the scale's edge where it is cut there, and the score as a mark two
// pixels wide reaching kIntervalMarkOverhang beyond the bar.
void DrawIntervalBar(QPainter& painter, const IntervalScale& scale, int barTop, ScalePosition lower,
                     ScalePosition upper, ScalePosition score, const IntervalColours& colours);

} // namespace mirelo
