// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/bevelline.h"

namespace mirelo
{

BevelLine::BevelLine(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::HLine);
    setFrameShadow(QFrame::Sunken);
}

void BevelLine::resizeEvent(QResizeEvent* event)
{
    // A line frame is drawn through the middle of its contents rectangle: keep that rectangle
    // two pixels high at the bottom.
    setContentsMargins(0, std::max(0, height() - 2), 0, 0);
    QFrame::resizeEvent(event);
}

} // namespace mirelo
