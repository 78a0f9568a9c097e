// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's group boxes: titled frames in the program's font at the group size
// (kGroupFontPixels), which their controls inherit.
#pragma once

#include <QGroupBox>

namespace mirelo
{

class GroupBox : public QGroupBox
{
    Q_OBJECT

public:
    // The font is set here, before the form adds the group's controls, so that each text is
    // laid out once, in the font it is shown in.
    explicit GroupBox(QWidget* parent = nullptr);
};

} // namespace mirelo
