// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/wheelguard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QWidget>

namespace mirelo
{

void WheelGuard::installOnApplication()
{
    auto* app = QCoreApplication::instance();
    if (app == nullptr || app->findChild<WheelGuard*>(QString(), Qt::FindDirectChildrenOnly)) {
        return;
    }
    app->installEventFilter(new WheelGuard(app));
    for (QWidget* control : QApplication::allWidgets()) {
        if (isGuarded(control)) {
            dropWheelFocus(control);
        }
    }
}

bool WheelGuard::isGuarded(const QWidget* control)
{
    return qobject_cast<const QComboBox*>(control) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(control) != nullptr;
}

void WheelGuard::dropWheelFocus(QWidget* control)
{
    // Wheel focus is strong focus plus focus by the wheel; the toolkit gives it before any
    // filter sees the wheel event, so it has to go from the policy itself.
    if (control->focusPolicy() == Qt::WheelFocus) {
        control->setFocusPolicy(Qt::StrongFocus);
    }
}

bool WheelGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType()) {
        return false;
    }
    auto* control = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Polish && isGuarded(control)) {
        dropWheelFocus(control);
    } else if (event->type() == QEvent::Wheel && isGuarded(control) && !control->hasFocus()) {
        // Left ignored, the event goes on to the parent widgets up to the window, as if the
        // control were not there.
        event->ignore();
        return true;
    }
    return false;
}

} // namespace mirelo
