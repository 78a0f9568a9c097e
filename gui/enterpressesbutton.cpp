// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/enterpressesbutton.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QWidget>

namespace mirelo
{

// Turns a plain Enter on an enabled button into a click: ApplyTo puts one shared filter on the
// buttons a window has, and eventFilter hands their key presses to PressButtonOnEnter, whose true
// answer keeps the event from the button.
bool IsPlainEnter(const QKeyEvent& key)
{
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    // The keypad flag is masked out first, so the keypad's Enter passes while Shift+Enter does
    // not.
    return enter && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

void EnterPressesButton::ApplyTo(QWidget* window)
{
    auto* filter = new EnterPressesButton(window);
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        button->installEventFilter(filter);
}

bool PressButtonOnEnter(QObject* control, const QKeyEvent& key)
{
    if (!IsPlainEnter(key))
        return false;
    auto* button = qobject_cast<QAbstractButton*>(control);
    if (button == nullptr || !button->isEnabled())
        return false;
    button->click();
    return true;
}

bool EnterPressesButton::eventFilter(QObject* watched, QEvent* event)
{
    return event->type() == QEvent::KeyPress &&
           PressButtonOnEnter(watched, *static_cast<QKeyEvent*>(event));
}

} // namespace mirelo
