// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/groupbox.h"

#include "gui/fonts.h"

namespace mirelo
{

GroupBox::GroupBox(QWidget* parent) : QGroupBox(parent)
{
    QFont groupFont = font();
    groupFont.setPixelSize(kGroupFontPixels);
    setFont(groupFont);
}

} // namespace mirelo
