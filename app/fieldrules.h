// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard rules of the main window's fields, as one event filter: Enter moves on to the
// next field, integer fields swallow signs and separators, decimal fields turn a typed comma
// into a point, text fields hold one line without control characters, and Enter on a focused
// button presses it.
#pragma once

#include <QFlags>
#include <QHash>
#include <QObject>

#include <functional>

class QWidget;

namespace mirelo
{

class FieldRules : public QObject
{
    Q_OBJECT

public:
    enum Rule {
        EnterMovesOn = 0x1, // Enter (any modifiers) produces no character and moves the focus on
        DigitsOnly = 0x2,   // "-", "+", "." and "," are swallowed
        CommaToPoint = 0x4, // a typed "," arrives as "."
        EnterPresses = 0x8, // Enter without modifiers presses the focused button
        PlainText = 0x10, // text that arrives (typed, pasted, dropped) goes through SingleLineText
    };
    Q_DECLARE_FLAGS(Rules, Rule)

    // `focusNext` moves the focus on from the given control.
    explicit FieldRules(std::function<void(QWidget*)> focusNext, QObject* parent = nullptr);

    // PlainText applies to a QLineEdit only and gives it a validator of its own.
    void apply(QWidget* control, Rules rules);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(QWidget*)> focusNext_;
    QHash<QObject*, Rules> rules_;
};

} // namespace mirelo

Q_DECLARE_OPERATORS_FOR_FLAGS(mirelo::FieldRules::Rules)
