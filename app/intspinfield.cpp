// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/intspinfield.h"

#include "app/platform/platform.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <limits>

namespace mirelo
{

IntSpinField::IntSpinField(QWidget* parent) : QAbstractSpinBox(parent)
{
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(true);
    lineEdit()->setText(QStringLiteral("0"));
    // The line edit refuses an edit that validate() calls invalid: a paste with anything but
    // digits. Only what the user does gets the beep, not a text set by the program.
    connect(lineEdit(), &QLineEdit::inputRejected, this, [this] {
        if (hasFocus()) {
            Beep();
        }
    });
}

void IntSpinField::setMinimum(int minimum)
{
    minimum_ = minimum;
    maximum_ = std::max(maximum_, minimum_);
}

void IntSpinField::setMaximum(int maximum)
{
    maximum_ = maximum;
    minimum_ = std::min(minimum_, maximum_);
}

int IntSpinField::readInteger(const QString& text, int fallback)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ') {
        ++i;
    }
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == n) {
        return fallback;
    }
    long long magnitude = 0;
    constexpr long long kLimit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c < u'0' || c > u'9') {
            return fallback;
        }
        magnitude = std::min(kLimit, magnitude * 10 + (c.unicode() - u'0'));
    }
    const long long v = negative ? -magnitude : magnitude;
    return static_cast<int>(
        std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int IntSpinField::value() const
{
    return readInteger(lineEdit()->text(), minimum_);
}

void IntSpinField::setValue(int value)
{
    lineEdit()->setText(QString::number(std::clamp(value, minimum_, maximum_)));
}

void IntSpinField::setText(const QString& text)
{
    lineEdit()->setText(text);
}

void IntSpinField::stepBy(int steps)
{
    const long long next = static_cast<long long>(value()) + steps;
    setValue(static_cast<int>(std::clamp<long long>(next, minimum_, maximum_)));
    selectAll();
}

QValidator::State IntSpinField::validate(QString& input, int& pos) const
{
    // Every edit of the text passes here (typing, pasting, dropping, undo): what arrives is
    // digits, with surrounding blanks trimmed, or it is refused and the text stays as it was.
    qsizetype first = 0;
    while (first < input.size() && input[first].isSpace()) {
        ++first;
    }
    qsizetype last = input.size();
    while (last > first && input[last - 1].isSpace()) {
        --last;
    }
    for (qsizetype i = first; i < last; ++i) {
        if (input[i] < u'0' || input[i] > u'9') {
            return QValidator::Invalid;
        }
    }
    if (first > 0 || last < input.size()) {
        input = input.mid(first, last - first);
        pos = static_cast<int>(std::clamp<qsizetype>(pos - first, 0, input.size()));
    }
    return QValidator::Acceptable;
}

void IntSpinField::fixup(QString& /*input*/) const {}

QAbstractSpinBox::StepEnabled IntSpinField::stepEnabled() const
{
    return StepUpEnabled | StepDownEnabled;
}

namespace
{

// The field's own key filter: digits, signs, the point and control characters other than
// Enter pass; every other character is dropped.
bool PassesFilter(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool passes = (u >= u'0' && u <= u'9') || u == u'+' || u == u'-' || u == u'.' ||
                            (u < 32 && u != u'\r');
        if (!passes) {
            return false;
        }
    }
    return true;
}

} // namespace

void IntSpinField::keyPressEvent(QKeyEvent* event)
{
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (!shortcut && !PassesFilter(event->text())) {
        Beep();
        event->accept();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

bool IntSpinField::event(QEvent* event)
{
    // A character composed by an input method (a dead key and a letter, say) is typed too; it
    // arrives past the key handler.
    if (event->type() == QEvent::InputMethod &&
        !PassesFilter(static_cast<QInputMethodEvent*>(event)->commitString())) {
        Beep();
        event->accept();
        return true;
    }
    return QAbstractSpinBox::event(event);
}

void IntSpinField::focusOutEvent(QFocusEvent* event)
{
    // Switching to another window or opening a menu is not leaving the field.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
        if (exitRule_) {
            exitRule_();
        }
        // The text becomes the number the program reads from it, clamped into the range.
        setValue(value());
    }
    QAbstractSpinBox::focusOutEvent(event);
}

} // namespace mirelo
