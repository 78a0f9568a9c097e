// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/asker.h"

#include <QPushButton>

#include <utility>

namespace mirelo
{

namespace
{

// The asker of the running program: a modal message box.
class BoxAsker final : public Asker
{
public:
    QMessageBox::ButtonRole Ask(QWidget* parent, const Message& message) override
    {
        QMessageBox box(message.icon, message.title, message.text,
                        message.buttons.empty() ? QMessageBox::Ok : QMessageBox::NoButton, parent);
        box.setObjectName(message.name);
        if (!message.informative.isEmpty())
            box.setInformativeText(message.informative);
        std::vector<std::pair<QAbstractButton*, QMessageBox::ButtonRole>> added;
        for (const BoxButton& button : message.buttons) {
            QPushButton* one = box.addButton(button.text, button.role);
            added.emplace_back(one, button.role);
            if (button.role == message.defaultButton)
                box.setDefaultButton(one);
            if (button.role == message.escapeButton)
                box.setEscapeButton(one);
        }
        box.exec();
        // By the button, not its text, which a style may give a shortcut letter.
        for (const auto& [button, role] : added) {
            if (box.clickedButton() == button)
                return role;
        }
        return message.buttons.empty() ? QMessageBox::AcceptRole : message.escapeButton;
    }
};

BoxAsker boxAsker;
Asker* installed = &boxAsker;

} // namespace

Message Notice(const QString& name, QMessageBox::Icon icon, const QString& text,
               const QString& informative)
{
    Message message;
    message.name = name;
    message.icon = icon;
    message.text = text;
    message.informative = informative;
    return message;
}

Asker::~Asker() = default;

QMessageBox::ButtonRole Ask(QWidget* parent, const Message& message)
{
    // The answer names the button by its role: two buttons of one role could not be told apart.
    for (std::size_t i = 0; i < message.buttons.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j)
            Q_ASSERT(message.buttons[i].role != message.buttons[j].role);
    }
    return installed->Ask(parent, message);
}

ScopedAsker::ScopedAsker(Asker& asker) : previous_(installed)
{
    installed = &asker;
}

ScopedAsker::~ScopedAsker()
{
    installed = previous_;
}

} // namespace mirelo
