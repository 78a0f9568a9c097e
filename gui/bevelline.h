// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A sunken horizontal line drawn along the bottom edge of its rectangle.
#pragma once

#include <QFrame>

namespace mirelo
{

class BevelLine : public QFrame
{
    Q_OBJECT

public:
    explicit BevelLine(QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace mirelo
