// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard rules of the main window's fields, as one event filter: Enter moves on to the
// next field, integer fields swallow signs and separators, decimal fields turn a typed comma
// into a point, text fields take no control characters, and Enter on a focused button presses
// it.
#pragma once

#include <QFlags>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace mirelo
{

// `text` without control characters, as a single-line field takes it: a line break (CR, LF,
// CR LF, NEL, the line and paragraph separators), a tab, a vertical tab and a form feed each
// become one blank; every other control character (C0, DEL, C1) is dropped.
//   "Klient\r\nMeier" -> "Klient Meier",  "a\tb" -> "a b",  "A\aB\x1b" -> "AB"
// When `pos` is given it is a cursor position in `text` and is moved to the same place in the
// result.
QString WithoutControlCharacters(const QString& text, int* pos = nullptr);

class FieldRules : public QObject
{
    Q_OBJECT

public:
    enum Rule {
        EnterMovesOn = 0x1, // Enter (any modifiers) produces no character and moves the focus on
        DigitsOnly = 0x2,   // "-", "+", "." and "," are swallowed
        CommaToPoint = 0x4, // a typed "," arrives as "."
        EnterPresses = 0x8, // Enter without modifiers presses the focused button
        PlainText = 0x10,   // text that arrives (typed, pasted, dropped) loses control characters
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
