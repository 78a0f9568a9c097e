// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The one way a window asks a question or shows a message. By default a modal QMessageBox over
// the window; a test installs an Asker of its own (ScopedAsker), which sees every box as data
// and answers it at once, without a timer polling for a box on the screen:
//
//   struct Answer : Asker {
//       QMessageBox::ButtonRole Ask(QWidget*, const Message& m) override
//       { seen << m.name; return QMessageBox::DestructiveRole; }
//       QStringList seen;
//   } answer;
//   ScopedAsker installed(answer);
//   window.close(); // the quit question is answered with its "Beenden"
//
// The answer is the role of the button chosen: the buttons of one box have roles of their own,
// which say what the choice means (QMessageBox::AcceptRole to go on, RejectRole to cancel,
// DestructiveRole to throw something away, YesRole/NoRole for the two answers of a question).
#pragma once

#include <QMessageBox>
#include <QString>

#include <vector>

class QWidget;

namespace mirelo
{

struct BoxButton {
    QString text;
    QMessageBox::ButtonRole role = QMessageBox::AcceptRole;
};

// A question or a message, as a box shows it.
struct Message {
    QString name; // the box's object name, e.g. "RestoreQuestion"
    QMessageBox::Icon icon = QMessageBox::Information;
    QString title = QStringLiteral("Mirelo");
    QString text;
    QString informative;
    std::vector<BoxButton> buttons; // none: a message with one OK button; each a role of its own
    // The role of the button Enter presses; InvalidRole: the box's own.
    QMessageBox::ButtonRole defaultButton = QMessageBox::InvalidRole;
    // The role of the button Escape or closing the box chooses.
    QMessageBox::ButtonRole escapeButton = QMessageBox::InvalidRole;
};

// A message with one OK button, titled "Mirelo".
Message Notice(const QString& name, QMessageBox::Icon icon, const QString& text,
               const QString& informative = {});

class Asker
{
public:
    virtual ~Asker();
    // Shows `message` over `parent` and answers the role of the button chosen; for a message
    // without buttons AcceptRole, for a box closed without a choice its escapeButton.
    virtual QMessageBox::ButtonRole Ask(QWidget* parent, const Message& message) = 0;
};

// Asks through the asker installed last, or through a modal QMessageBox when none is.
QMessageBox::ButtonRole Ask(QWidget* parent, const Message& message);

// Installs `asker` for its own lifetime; the one installed before comes back afterwards.
class ScopedAsker
{
public:
    explicit ScopedAsker(Asker& asker);
    ~ScopedAsker();
    ScopedAsker(const ScopedAsker&) = delete;
    ScopedAsker& operator=(const ScopedAsker&) = delete;

private:
    Asker* previous_;
};

} // namespace mirelo
