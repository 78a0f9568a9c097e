// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The profile as a picture: one line per classification row, its name on the left, its
// confidence interval as a bar with the score as a mark on the common axis in the middle, the
// verdict (or, where the room is short, the percentile ranks of the bounds) on the right; the
// average band shaded across all lines; the axis with its values and what it counts below.
// With strengths and weaknesses shown (ProfileMarks), the person's own mean stands as a dashed
// vertical line, every strength or weakness has a triangle and its word in a column between the
// scale and the remarks, and a legend line below the caption names the dashed line.
// The drawing of a layout (ProfileLayout, windows/profilelayout.h) is the same on the screen,
// in the image on the clipboard and in the PNG and PDF files (windows/profilefiles.h); the bars
// are drawn with the pieces of the main window's interval picture. In the window the picture
// stands in a scroll area of its own (ProfileScroll) that asks for room for the whole picture,
// up to twelve lines.
#pragma once

#include "records/report/profile.h"
#include "windows/profilelayout.h"

#include <QFont>
#include <QPalette>
#include <QScrollArea>
#include <QSize>
#include <QWidget>

#include <vector>

class QPainter;

namespace mirelo
{

// Draws the profile laid out as `layout` in the colours of `palette` and with `font`; lines
// one pixel wide (cosmetic on a screen, a real pixel's width on paper).
void PaintProfile(QPainter& painter, const std::vector<ProfileRow>& rows, const ProfileAxis& axis,
                  const ProfileLayout& layout, const QPalette& palette, const QFont& font,
                  bool cosmeticLines);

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

// The scroll area the window's picture (a ProfilePicture) stands in. It asks for room for the
// whole picture with its axis, caption and legend, but for no more than kLinesAsked of its
// lines: a longer profile scrolls within it instead of making the window taller. Its hint
// follows the picture's rows and marks once updateGeometry() is called after they changed.
class ProfileScroll : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int kLinesAsked = 12;

    explicit ProfileScroll(QWidget* parent = nullptr);

    QSize sizeHint() const override;
};

} // namespace mirelo
