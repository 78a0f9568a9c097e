// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/resultdialog.h"

#include "gui/enterpressesbutton.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

namespace mirelo
{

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
    // Escape closes the window as a dialog does; Enter presses the focused button.
    EnterPressesButton::ApplyTo(&dialog);
}

void ShowElidedName(QLabel& label, const QString& name)
{
    label.setText(label.fontMetrics().elidedText(name, Qt::ElideRight, label.width()));
    label.setToolTip(name);
}

} // namespace mirelo
