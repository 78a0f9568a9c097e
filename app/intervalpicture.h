// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The confidence interval of a classification as a small picture: a normal scale from
// M - 3 SD to M + 3 SD with ticks at M, M +/- SD and M +/- 2 SD, the average band M +/- SD
// shaded, the interval as a bar with the test score as a mark on it, and the percentile ranks
// of the two bounds at the bar's ends. An interval reaching beyond the scale is cut at its
// edge and ends in an arrow there.
//
// The picture is drawn in the colours of the palette, with the widget's font, on whole pixels.
// Its tooltip and accessible description say the same in words (see
// ClassificationIntervalDescription). Cleared, it shows nothing and says nothing.
#pragma once

#include "records/report/reportsentences.h"

#include <QWidget>

#include <optional>

namespace mirelo
{

class IntervalPicture : public QWidget
{
    Q_OBJECT

public:
    explicit IntervalPicture(QWidget* parent = nullptr);

    // Shows the classification `facts` (the bounds as shown, the verdict is not drawn). The
    // ticks are labelled with the program's number text at the scale's decimals
    // (mirelo::ScaleValueText). Without a spread (SD 0) there is no scale to draw: the picture
    // says so in a line (note()), and the words remain.
    void setFacts(const mirelo::ClassificationFacts& facts);
    // What the picture writes in place of a drawing; empty while it draws an interval or
    // shows nothing.
    QString note() const;
    void clear();
    bool isEmpty() const { return !facts_.has_value(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<mirelo::ClassificationFacts> facts_;
};

} // namespace mirelo
