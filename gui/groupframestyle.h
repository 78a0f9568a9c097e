// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's style: Fusion, with group boxes drawn the way the windows' layouts are planned:
// the title on the frame's top line, the line through the middle of the title, so that the
// first row of controls (16 pixels below the group's top) stands inside the frame.
#pragma once

#include <QProxyStyle>

class QHBoxLayout;
class QStatusBar;

namespace mirelo
{

class GroupFrameStyle : public QProxyStyle
{
    Q_OBJECT

public:
    GroupFrameStyle();

    // For a group box with a title and no check box:
    //   SC_GroupBoxLabel     the title, 6 pixels in from the left edge, one text line high
    //   SC_GroupBoxFrame     the box from the middle of the title line down
    //   SC_GroupBoxContents  the inside of the frame below the title
    // Other controls and checkable group boxes as in Fusion.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                         SubControl subControl, const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;

    // An input field that has the focus (a line edit, a spin box, a combo box) gets a frame
    // two pixels wide in the highlight colour over Fusion's own, so that the user sees at a
    // glance where typing goes; Fusion's one-pixel tint is easily missed.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

    // As Fusion's, but the icons of the tool bar and menu bar extension buttons are made only
    // when they are first drawn: every menu bar asks for one when it is built, and reading its
    // image file loads all of the toolkit's image-format plugins, although a menu bar whose
    // menus fit never shows the button.
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    // Alt alone puts the menu bar in its keyboard mode. The access keys of the menu bar are
    // underlined only while it is used by keyboard (it has the focus) or Alt is held, so its
    // captions look as they always did; in an open menu they are always underlined.
    // A menu bar item chosen by keyboard (the bar has the focus, no menu open) is drawn
    // highlighted as when its menu is open, so the user sees where the arrows are.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

// A row at the left of `bar` for status panels that stand side by side, each panel's right
// edge the next one's left edge. The status bar itself keeps 6 pixels between its items.
QHBoxLayout* AddStatusPanelRow(QStatusBar* bar);

} // namespace mirelo
