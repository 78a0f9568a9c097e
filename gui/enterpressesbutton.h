// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Enter on a focused button presses it, in every window of the program. Qt's buttons take
// only Space outside dialogs; the program's users press Enter, as on its main window.
#pragma once

#include <QObject>

class QKeyEvent;
class QWidget;

namespace mirelo
{

// Enter or the keypad's Enter without a modifier the user holds (the keypad flag is part of
// the key, not a held modifier).
bool IsPlainEnter(const QKeyEvent& key);

// Presses `control` when `key` is a plain Enter and the control is an enabled button; answers
// whether it did. The one rule of both the filter below and the main window's field rules.
bool PressButtonOnEnter(QObject* control, const QKeyEvent& key);

// An event filter that presses a watched button on a plain Enter.
class EnterPressesButton : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Watches every button inside `window` (created so far); the filter belongs to `window`.
    static void ApplyTo(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace mirelo
