// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where everything of the profile's picture goes: one line per classification row, its name on
// the left, its bar on the common axis in the middle, the verdict (or, where the room is short,
// the percentile ranks of the bounds) on the right; the axis with its values and caption below.
// With strengths and weaknesses shown (ProfileMarks) a column of marks stands between the scale
// and the remarks and a legend line below the caption. Widget-free, so that the geometry can be
// checked without drawing; the picture on the screen and the files written from it share it.
#pragma once

#include "gui/intervaldrawing.h"
#include "records/report/profile.h"

#include <QFont>
#include <QRect>
#include <QString>

#include <optional>
#include <vector>

class QFontMetrics;

namespace mirelo
{

inline constexpr int kProfileFontPixels = 11;
inline constexpr int kProfileMargin = 6;
inline constexpr int kProfileColumnGap = 10;
// Room to spare beside a measured text: a text is drawn with fractional advances.
inline constexpr int kProfileTextSlack = 2;
inline constexpr int kProfileMarkSize = 8;      // the triangle of a strength or weakness
inline constexpr int kProfileMarkGap = 3;       // between the triangle and its word
inline constexpr int kProfileLegendSample = 24; // the dashed line's sample in the legend

// The font of the profile, on screen and in files.
QFont ProfileFont();

// What the picture adds for the strengths and weaknesses of a profile. Black marks and words
// that read without colour, also in a grey-scale print: a triangle pointing up and "Stärke", a
// triangle pointing down and "Schwäche", the mean as a dashed line.
struct ProfileMarks {
    bool shown = false;
    double personMean = 0.0;     // the person's own mean in SDs from the axis's M
    QString legend;              // below the caption: "eigener Mittelwert (92.5)"
    std::vector<int> directions; // per row: +1 strength, -1 weakness, 0 neither

    bool operator==(const ProfileMarks&) const = default;
};

// The word beside a mark: "Stärke" for +1, "Schwäche" for -1.
QString ProfileMarkWord(int direction);

// Where everything of a profile goes, in pixels of a picture `width` wide.
struct ProfileLayout {
    struct Line {
        int top = 0;     // the line's rows: top .. top + rowHeight - 1
        int barTop = 0;  // the bar's first row
        QRect nameBox;   // the name, elided to fit
        QString name;    // as drawn
        QRect remarkBox; // the verdict, the ranks, or why there is no bar
        QString remark;
        bool bar = false; // drawn with a bar (a row without a scale has none)
        QRect markBox;    // with marks shown: the triangle and the word
        int mark = 0;     // +1 strength, -1 weakness, 0 neither
    };

    int width = 0;
    int height = 0;
    int rowHeight = 0;
    bool verdicts = true; // the remarks are the verdicts, else the percentile ranks
    IntervalScale scale;
    int plotTop = 0; // the band reaches over all lines: plotTop .. axisY - 1
    int axisY = 0;
    int labelTop = 0;
    QRect captionBox;
    QString caption;
    QRect legendBox; // with marks shown: the dashed line's sample and its text
    QString legend;
    std::optional<int> meanX; // the person's mean, when shown and on the scale
    std::vector<Line> lines;
};

// How a layout treats a name longer than its column may be.
enum class LongNames {
    Elide,       // on screen: the name is cut, its tooltip gives it whole
    WidenPicture // for the report: the picture grows until every name stands whole
};

// The layout of `rows` on `axis` for text measured by `metrics`. Its height depends only on
// the number of rows; the name column takes what the longest name needs, up to a third of the
// width or, when more is left, whatever the scale (at least 30 pixels per SD) and the ranks
// leave; the verdicts stand on the right when the scale still gets at least 30 pixels per SD
// beside them, otherwise the shorter ranks ("PR 84–98"). A longer name is cut, or with
// LongNames::WidenPicture the picture grows wider than `width` so that it stands whole.
// `marks` shown take a column of their own left of the remarks and a legend line below.
ProfileLayout LayoutProfile(const std::vector<ProfileRow>& rows, const ProfileAxis& axis,
                            const QFontMetrics& metrics, int width,
                            LongNames longNames = LongNames::Elide, const ProfileMarks& marks = {});

// The height of a profile of `rowCount` lines in `font`, with the legend line of marks shown.
int ProfileHeight(int rowCount, const QFont& font, bool marksShown = false);

} // namespace mirelo
