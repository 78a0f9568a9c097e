// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The mouse wheel acts only on the control that has the keyboard focus. A drop-down list or a
// spin field under the pointer that does not have the focus leaves the wheel alone and passes
// it on to its window, so rolling the wheel over a form never changes a value in passing.
#pragma once

#include <QObject>

class QWidget;

namespace mirelo
{

class WheelGuard : public QObject
{
    Q_OBJECT

public:
    // Installs one guard for every window of the application; later calls do nothing. Controls
    // that exist already are covered as well as those created later.
    static void installOnApplication();

    // Whether the guard keeps the wheel from `control` while it has no focus: drop-down lists
    // and spin fields.
    static bool isGuarded(const QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    // A guarded control takes the focus by Tab and by a click, but not by the wheel.
    static void dropWheelFocus(QWidget* control);
};

} // namespace mirelo
