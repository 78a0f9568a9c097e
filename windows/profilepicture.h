// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The profile as a picture: one line per classification row, its name on the left, its
// confidence interval as a bar with the score as a mark on the common axis in the middle, the
// verdict (or, where the room is short, the percentile ranks of the bounds) on the right; the
// average band shaded across all lines; the axis with its values and what it counts below.
// With strengths and weaknesses shown (ProfileMarks), the person's own mean stands as a dashed
// vertical line, every strength or weakness has a triangle and its word in a column between the
// scale and the remarks, and a legend line below the caption names the dashed line.
// The same drawing shows on the screen, goes to the clipboard as an image and into a PNG or a
// PDF file; the bars are drawn with the pieces of the main window's interval picture.
#pragma once

#include "gui/intervaldrawing.h"
#include "records/report/profile.h"

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QMimeData>
#include <QPalette>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

class QFontMetrics;
class QPainter;

namespace mirelo
{

inline constexpr int kProfileFontPixels = 11;
inline constexpr int kProfileMargin = 6;
inline constexpr int kProfileColumnGap = 10;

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

// Where everything of a profile goes, in pixels of a picture `width` wide. Widget-free, so
// that the geometry can be checked without drawing.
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

// Draws the profile laid out as `layout` in the colours of `palette` and with `font`; lines
// one pixel wide (cosmetic on a screen, a real pixel's width on paper).
void PaintProfile(QPainter& painter, const std::vector<ProfileRow>& rows, const ProfileAxis& axis,
                  const ProfileLayout& layout, const QPalette& palette, const QFont& font,
                  bool cosmeticLines);

// The profile as the report gets it: on white, `width` pixels wide (wider where a name needs
// it: every name stands whole), with `scale` device pixels per pixel, with `marks`.
QImage ProfileImage(const std::vector<ProfileRow>& rows, int width, qreal scale,
                    const ProfileMarks& marks = {});
// The same as PNG bytes, and as a one-page PDF whose page is the picture, drawn as vectors
// with the names as text. `below`, when given, follows the picture on the same page as lines
// of text (the strengths and weaknesses: the table's lines, then the sentences).
QByteArray ProfilePng(const std::vector<ProfileRow>& rows, int width, qreal scale,
                      const ProfileMarks& marks = {});
QByteArray ProfilePdf(const std::vector<ProfileRow>& rows, int width,
                      const ProfileMarks& marks = {}, const QStringList& below = {});

// The profile on the clipboard: its text (and any other format) as set, and "image/png"
// (ProfilePng of the rows and marks kept here) drawn and encoded only when a client first asks
// for it, so that a paste that takes text costs no picture.
class ProfileMimeData : public QMimeData
{
    Q_OBJECT

public:
    ProfileMimeData(std::vector<ProfileRow> rows, int width, qreal scale, ProfileMarks marks = {});

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;
    // Whether the PNG has been encoded yet.
    bool pngEncoded() const { return png_.has_value(); }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    std::vector<ProfileRow> rows_;
    int width_ = 0;
    qreal scale_ = 1.0;
    ProfileMarks marks_;
    mutable std::optional<QByteArray> png_;
};

// The font of the profile, on screen and in files.
QFont ProfileFont();

// The picture in the profile window. Its height follows the number of rows; its accessible
// description lists each row in words, and a name cut to fit shows whole as the tooltip of
// its line.
class ProfilePicture : public QWidget
{
    Q_OBJECT

public:
    explicit ProfilePicture(QWidget* parent = nullptr);

    void setRows(std::vector<ProfileRow> rows);
    const std::vector<ProfileRow>& rows() const { return rows_; }
    // The strengths and weaknesses drawn over the rows; none shown by default.
    void setMarks(ProfileMarks marks);
    const ProfileMarks& marks() const { return marks_; }
    ProfileAxis axis() const { return axis_; }
    ProfileLayout currentLayout() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The height and the description for the rows and marks there are.
    void Describe();

    std::vector<ProfileRow> rows_;
    ProfileAxis axis_;
    ProfileMarks marks_;
};

} // namespace mirelo
