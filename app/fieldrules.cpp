// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/fieldrules.h"

#include "gui/enterpressesbutton.h"
#include "records/textrule.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>
#include <QWidget>

namespace mirelo
{

namespace
{

// Cleans every text that reaches the field: typing, pasting, dropping and the program's own
// setText all pass through a line edit's validator.
class PlainTextValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override
    {
        input = SingleLineText(input, &pos);
        return Acceptable;
    }
};

} // namespace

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
        // Swallowed even where nothing is pressed: Enter does nothing else on these controls.
        mirelo::PressButtonOnEnter(control, *key);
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
