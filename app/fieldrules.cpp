// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fieldrules.h"

#include "buttonkeys.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>
#include <QWidget>

namespace mirelo
{

namespace
{

bool IsLineBreak(char16_t u)
{
    return u == u'\n' || u == u'\r' || u == u'\t' || u == u'\v' || u == u'\f' || u == u'\u0085' ||
           u == u'\u2028' || u == u'\u2029';
}

// Cleans every text that reaches the field: typing, pasting, dropping and the program's own
// setText all pass through a line edit's validator.
class PlainTextValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override
    {
        input = WithoutControlCharacters(input, &pos);
        return Acceptable;
    }
};

} // namespace

QString WithoutControlCharacters(const QString& text, int* pos)
{
    QString clean;
    clean.reserve(text.size());
    int newPos = pos != nullptr ? *pos : 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (pos != nullptr && i == *pos) {
            newPos = static_cast<int>(clean.size());
        }
        const char16_t u = text[i].unicode();
        if (u == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            continue; // CR LF is one line break: the LF makes the blank
        }
        if (IsLineBreak(u)) {
            clean += u' ';
        } else if (text[i].category() != QChar::Other_Control) {
            clean += text[i];
        }
    }
    if (pos != nullptr) {
        *pos = *pos >= text.size() ? static_cast<int>(clean.size()) : newPos;
    }
    return clean;
}

FieldRules::FieldRules(std::function<void(QWidget*)> focusNext, QObject* parent)
    : QObject(parent), focusNext_(std::move(focusNext))
{
}

void FieldRules::apply(QWidget* control, Rules rules)
{
    rules_.insert(control, rules);
    control->installEventFilter(this);
    if (rules.testFlag(PlainText)) {
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            edit->setValidator(new PlainTextValidator(edit));
        }
    }
}

bool FieldRules::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const Rules rules = rules_.value(watched);
    auto* key = static_cast<QKeyEvent*>(event);
    auto* control = static_cast<QWidget*>(watched);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;

    if (enter && rules.testFlag(EnterMovesOn)) {
        // Swallowing the key press means the field never sees an Enter character and gives
        // no warning beep.
        focusNext_(control);
        return true;
    }
    if (rules.testFlag(EnterPresses) && mirelo::IsPlainEnter(*key)) {
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            button->click();
        }
        return true;
    }
    const QString text = key->text();
    if (text.size() != 1) {
        return false;
    }
    const QChar c = text.front();
    if (rules.testFlag(DigitsOnly) && (c == u'-' || c == u'+' || c == u'.' || c == u',')) {
        return true;
    }
    if (rules.testFlag(CommaToPoint) && c == u',') {
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            edit->insert(QStringLiteral("."));
        }
        return true;
    }
    return false;
}

} // namespace mirelo
