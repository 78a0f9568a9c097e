// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The profile as a picture: one line per classification row, its name on the left, its
// confidence interval as a bar with the score as a mark on the common axis in the middle, the
// verdict (or, where the room is short, the percentile ranks of the bounds) on the right; the
// average band shaded across all lines; the axis with its values and what it counts below.
// The same drawing shows on the screen, goes to the clipboard as an image and into a PNG or a
// PDF file; the bars are drawn with the pieces of the main window's interval picture.
#pragma once

#include "gui/intervaldrawing.h"
#include "records/profile.h"

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QMimeData>
#include <QPalette>
#include <QRect>
#include <QString>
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
ProfileLayout LayoutProfile(const std::vector<ProfileRow>& rows, const ProfileAxis& axis,
                            const QFontMetrics& metrics, int width,
                            LongNames longNames = LongNames::Elide);

// The height of a profile of `rowCount` lines in `font`.
int ProfileHeight(int rowCount, const QFont& font);

// Draws the profile laid out as `layout` in the colours of `palette` and with `font`; lines
// one pixel wide (cosmetic on a screen, a real pixel's width on paper).
void PaintProfile(QPainter& painter, const std::vector<ProfileRow>& rows, const ProfileAxis& axis,
                  const ProfileLayout& layout, const QPalette& palette, const QFont& font,
                  bool cosmeticLines);

// The profile as the report gets it: on white, `width` pixels wide (wider where a name needs
// it: every name stands whole), with `scale` device pixels per pixel.
QImage ProfileImage(const std::vector<ProfileRow>& rows, int width, qreal scale);
// The same as PNG bytes, and as a one-page PDF whose page is the picture, drawn as vectors
// with the names as text.
QByteArray ProfilePng(const std::vector<ProfileRow>& rows, int width, qreal scale);
QByteArray ProfilePdf(const std::vector<ProfileRow>& rows, int width);

// The profile on the clipboard: its text as set, and "image/png" (ProfilePng of the rows kept
// here) drawn and encoded only when a client first asks for it, so that a paste that takes
// text costs no picture.
class ProfileMimeData : public QMimeData
{
    Q_OBJECT

public:
    ProfileMimeData(std::vector<ProfileRow> rows, int width, qreal scale);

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
    ProfileAxis axis() const { return axis_; }
    ProfileLayout currentLayout() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<ProfileRow> rows_;
    ProfileAxis axis_;
};

} // namespace mirelo
