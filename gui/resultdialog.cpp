// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/resultdialog.h"

#include "gui/enterpressesbutton.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

namespace mirelo
{

namespace
{

// Lets Ctrl+C in a text field reach the window's copy of the report while the field has no
// text selected: with a selection it copies that, as a field does.
class CopyThroughFields : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride) {
            auto* edit = qobject_cast<QLineEdit*>(watched);
            if (edit != nullptr && !edit->hasSelectedText() &&
                static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
                event->ignore();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void FinishResultDialog(QDialog& dialog, QPushButton& close, const std::function<void()>& copy)
{
    // Names are the user's text, never markup.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint);
    dialog.setFixedSize(dialog.size());
    QObject::connect(&close, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto* shortcut = new QShortcut(QKeySequence::Copy, &dialog);
    QObject::connect(shortcut, &QShortcut::activated, &dialog, copy);
    auto* fields = new CopyThroughFields(&dialog);
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
        edit->installEventFilter(fields);
    // Escape closes the window as a dialog does; Enter presses the focused button.
    EnterPressesButton::ApplyTo(&dialog);
}

void ShowElidedName(QLabel& label, const QString& name)
{
    label.setText(label.fontMetrics().elidedText(name, Qt::ElideRight, label.width()));
    label.setToolTip(name);
}

} // namespace mirelo
