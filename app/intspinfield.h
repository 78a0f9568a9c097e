// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// An integer field with up and down arrows. Text arrives in it only as digits: typed keys pass
// the field's key filter, and pasted or dropped text has its surrounding blanks trimmed and is
// refused with a beep unless it is all digits. Reading a text that is not an integer (set by
// code) gives the minimum without touching the text; setting a value (arrows, code) clamps it
// into the range and rewrites the text, and leaving the field rewrites it as the number the
// program will use.
#pragma once

#include <QAbstractSpinBox>

#include <functional>

namespace mirelo
{

class IntSpinField : public QAbstractSpinBox
{
    Q_OBJECT
    Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(int value READ value WRITE setValue USER true)

public:
    explicit IntSpinField(QWidget* parent = nullptr);

    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    void setMinimum(int minimum);
    void setMaximum(int maximum);

    // The current text as a decimal integer (optional leading blanks, optional sign, digits).
    // Any other text, the empty text included, reads as the minimum. A number too large for an
    // int reads as the nearest int limit, so that leaving the field clamps it.
    int value() const;
    // Clamps into [minimum, maximum] and writes the value as text.
    void setValue(int value);
    // Replaces the text as it stands, like typing or pasting would.
    void setText(const QString& text);

    // Runs when the focus leaves the field for another control of the same window, before the
    // field clamps its value and writes it as text.
    void setExitRule(std::function<void()> rule) { exitRule_ = std::move(rule); }

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

    static int readInteger(const QString& text, int fallback);

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int minimum_ = 0;
    int maximum_ = 99;
    std::function<void()> exitRule_;
};

} // namespace mirelo
