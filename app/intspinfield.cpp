#include "intspinfield.h"

#include "platform.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <limits>

IntSpinField::IntSpinField(QWidget* parent) : QAbstractSpinBox(parent)
{
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(true);
    lineEdit()->setText(QStringLiteral("0"));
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

QValidator::State IntSpinField::validate(QString& /*input*/, int& /*pos*/) const
{
    return QValidator::Acceptable; // the text is the user's; reading decides what it means
}

void IntSpinField::fixup(QString& /*input*/) const {}

QAbstractSpinBox::StepEnabled IntSpinField::stepEnabled() const
{
    return StepUpEnabled | StepDownEnabled;
}

void IntSpinField::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    if (text.size() == 1 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const QChar c = text.front();
        const bool passes = c.isDigit() && c.unicode() < 128      ? true
                            : c == u'+' || c == u'-' || c == u'.' ? true
                                                                  : c.unicode() < 32 && c != u'\r';
        if (!passes) {
            mirelo::Beep();
            event->accept();
            return;
        }
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void IntSpinField::focusOutEvent(QFocusEvent* event)
{
    // Switching to another window or opening a menu is not leaving the field.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
        if (exitRule_) {
            exitRule_();
        }
        const int v = value();
        if (v < minimum_ || v > maximum_) {
            setValue(v);
        }
    }
    QAbstractSpinBox::focusOutEvent(event);
}
