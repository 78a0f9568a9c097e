// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/profilelayout.h"

#include "gui/fonts.h"
#include "records/report/wording.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace mirelo
{

namespace
{

// Works out where everything in the profile picture goes, without painting anything. LayoutProfile
// measures the names and remarks first, settles the picture's width from them, gives the scale
// what the other columns leave, and then places a line for each row, with the caption and the
// optional legend below. The height depends only on the row count, the font and whether marks are
// shown, so ProfileHeight can give it without a full layout.
constexpr int kLinePadding = 6;  // above and below the taller of name and bar
constexpr int kMinSdPixels = 30; // the scale keeps at least this beside the verdicts
constexpr int kCaptionGap = 2;

int RowHeight(const QFontMetrics& metrics)
{
    // The padding is added once: a row gets 6 pixels in all, about 3 above and 3 below its taller
    // content.
    return std::max(metrics.height(), kIntervalBarHeight + 2 * kIntervalMarkOverhang) +
           kLinePadding;
}

// Adds up the same stack that LayoutProfile places: rows, axis ticks, labels, caption and, with
// marks, the legend. A change to a gap there has to be made here too, or the last box no longer
// ends at the bottom margin.
int HeightOf(int rowCount, const QFontMetrics& metrics, bool marksShown)
{
    const int axisY = kProfileMargin + rowCount * RowHeight(metrics);
    const int labelTop = axisY + kIntervalMajorTickLength + 1;
    const int legend = marksShown ? kCaptionGap + metrics.height() : 0;
    return labelTop + metrics.height() + kCaptionGap + metrics.height() + legend + kProfileMargin;
}

QString RankRemark(const ProfileRow& row)
{
    return PercentileRankWords(row.lower, row.upper, row.mean, row.sd, QStringLiteral("–"));
}

} // namespace

QFont ProfileFont()
{
    // Sized in pixels, not points, so that the layout does not change with the screen's
    // resolution.
    QFont font(QString::fromLatin1(kFontFamily));
    font.setPixelSize(kProfileFontPixels);
    return font;
}

// Zero gets the second word as well, so ask only for a row that has a mark.
QString ProfileMarkWord(int direction)
{
    return direction > 0 ? QStringLiteral("Stärke") : QStringLiteral("Schwäche");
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
    // Both remark widths are measured because the choice between verdicts and ranks is made later,
    // from the room left. A row without a bar shows the same remark either way and so counts in
    // both.
    for (const ProfileRow& row : rows) {
        nameWidth = std::max(nameWidth, metrics.horizontalAdvance(row.name));
        const QString verdict = row.drawable ? row.verdict : NoBarRemark(row);
        verdictWidth = std::max(verdictWidth, metrics.horizontalAdvance(verdict));
        rankWidth = std::max(rankWidth, metrics.horizontalAdvance(row.drawable ? RankRemark(row)
                                                                               : NoBarRemark(row)));
    }
    // A little room to spare: the elided text is measured with fractional advances.
    nameWidth += kProfileTextSlack;
    verdictWidth += kProfileTextSlack;
    rankWidth += kProfileTextSlack;
    const int minimumScale =
        2 * kIntervalScaleHalfWidthSd * kMinSdPixels + 2 * kIntervalArrowRoom + 1;
    // The marks' column: a triangle and the longer word.
    const int markWidth = marks.shown
                              ? kProfileMarkSize + kProfileMarkGap +
                                    std::max(metrics.horizontalAdvance(ProfileMarkWord(1)),
                                             metrics.horizontalAdvance(ProfileMarkWord(-1))) +
                                    kProfileTextSlack
                              : 0;
    const int markColumn = marks.shown ? markWidth + kProfileColumnGap : 0;
    // The most the names may take: a third of the width, or what the smallest scale and the
    // ranks leave when that is more.
    const int besideNames =
        2 * kProfileMargin + 2 * kProfileColumnGap + markColumn + rankWidth + minimumScale;
    // With 350 pixels beside the names, a width of 600 leaves them max(200, 250) = 250; a width of
    // 450 leaves max(150, 100) = 150, and the scale then falls below its minimum.
    const auto nameRoom = [&](int total) { return std::max(total / 3, total - besideNames); };
    // Long names of 300 in that picture of 600 widen it to 650, where nameRoom gives 300 and the
    // name column below is not cut. Without widening, the column stays at 250 and the names are
    // elided.
    if (longNames == LongNames::WidenPicture && nameWidth > nameRoom(width))
        width = nameWidth + besideNames;
    layout.width = width;
    nameWidth = std::min(nameWidth, nameRoom(width));
    const int scaleLeft = kProfileMargin + nameWidth + kProfileColumnGap;
    // One choice for the whole picture: verdicts appear only if the scale keeps its minimum beside
    // the widest of them, otherwise every row with a bar shows its rank. Widening reserves room
    // for the ranks only, so it does not ensure verdicts.
    layout.verdicts =
        width - kProfileMargin - verdictWidth - kProfileColumnGap - markColumn - scaleLeft >=
        minimumScale;
    const int remarkWidth = layout.verdicts ? verdictWidth : rankWidth;
    // In a very narrow picture the lower bounds here and in the next line keep the scale at least
    // one pixel wide, though the remarks may then pass the right edge.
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
            // The directions may be fewer than the rows; a row beyond their end has no mark.
            line.mark = i < marks.directions.size() ? marks.directions[i] : 0;
        }
        layout.lines.push_back(line);
    }

    layout.caption = AxisCaption(axis);
    const int captionWidth = std::min(width, metrics.horizontalAdvance(layout.caption));
    const int captionCentre = (layout.scale.left + layout.scale.right()) / 2;
    // Centred under the scale but pushed back inside the picture: at width 600, a caption of 200
    // centred on 520 would start at 420 and is moved to 400.
    const int captionLeft =
        std::clamp(captionCentre - captionWidth / 2, 0, std::max(0, width - captionWidth));
    layout.captionBox =
        QRect(captionLeft, layout.labelTop + textHeight + kCaptionGap, captionWidth, textHeight);
    if (marks.shown) {
        layout.legend = marks.legend;
        const int legendWidth =
            std::min(width, kProfileLegendSample + kProfileMarkGap +
                                metrics.horizontalAdvance(layout.legend) + kProfileTextSlack);
        const int legendLeft =
            std::clamp(captionCentre - legendWidth / 2, 0, std::max(0, width - legendWidth));
        // QRect::bottom() is the last row of pixels inside the box, hence the 1 before the gap.
        layout.legendBox = QRect(legendLeft, layout.captionBox.bottom() + 1 + kCaptionGap,
                                 legendWidth, textHeight);
        // A mean beyond the scale's edge has no line; the legend gives its value.
        if (std::isfinite(marks.personMean) &&
            std::fabs(marks.personMean) <= kIntervalScaleHalfWidthSd)
            layout.meanX = layout.scale.xAt(marks.personMean);
    }
    return layout;
}

// Agrees with LayoutProfile's height only when `font` is the one its metrics were made from.
int ProfileHeight(int rowCount, const QFont& font, bool marksShown)
{
    return HeightOf(rowCount, QFontMetrics(font), marksShown);
}

} // namespace mirelo
