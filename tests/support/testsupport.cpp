// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/testsupport.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace
{

// How often the answerers look for a modal window: a box or dialog runs its own event loop,
// in which the look happens.
constexpr int kPollMs = 10;

// A modal window is answered once, however often it is seen before it is gone.
constexpr char kAnswered[] = "mireloTestAnswered";

bool TakeUnanswered(QWidget* modal)
{
    if (modal == nullptr || modal->property(kAnswered).toBool()) {
        return false;
    }
    modal->setProperty(kAnswered, true);
    return true;
}

} // namespace

BoxAnswerer::BoxAnswerer(QString answer) : answer_(std::move(answer))
{
    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, &BoxAnswerer::answerShownBox);
    poll_.start();
}

void BoxAnswerer::answerShownBox()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!TakeUnanswered(box)) {
        return;
    }
    ++count;
    seen << box->objectName();
    title = box->windowTitle();
    text = box->text();
    informative = box->informativeText();
    titles << title;
    texts << text;
    informatives << informative;
    heights << box->frameGeometry().height();
    icon = box->icon();
    buttons.clear();
    for (QAbstractButton* b : box->buttons()) {
        buttons << b->text();
    }
    buttons.sort();
    standardButtons = box->standardButtons();
    defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
    escapeButton = box->escapeButton() ? box->escapeButton()->text() : QString();

    if (answer_.isEmpty()) {
        box->accept();
    } else if (answer_ == QLatin1String("Enter")) {
        QTest::keyClick(box, Qt::Key_Return);
    } else if (answer_ == QLatin1String("Escape")) {
        QTest::keyClick(box, Qt::Key_Escape);
    } else {
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == answer_) {
                b->click();
                return;
            }
        }
        qFatal("the box \"%s\" has no button \"%s\"", qPrintable(text), qPrintable(answer_));
    }
}

QMessageBox::ButtonRole ButtonAnswer(const mirelo::Message& message, const QString& text)
{
    for (const mirelo::BoxButton& button : message.buttons) {
        if (button.text == text)
            return button.role;
    }
    return message.buttons.empty() ? QMessageBox::AcceptRole : message.escapeButton;
}

FileDialogAnswerer::FileDialogAnswerer(std::optional<QString> fileName)
    : answer_([fileName](QWidget*, const mirelo::FileQuestion&) { return fileName; })
{
}

FileDialogAnswerer::FileDialogAnswerer(Answer answer) : answer_(std::move(answer)) {}

std::optional<QString> FileDialogAnswerer::AskFileName(QWidget* parent,
                                                       const mirelo::FileQuestion& question)
{
    questions.push_back(question);
    return answer_(parent, question);
}

FileDialogDriver::FileDialogDriver(std::optional<QString> fileName) : fileName_(std::move(fileName))
{
    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, &FileDialogDriver::answerShownDialog);
    poll_.start();
}

void FileDialogDriver::answerShownDialog()
{
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!TakeUnanswered(dialog)) {
        return;
    }
    ++asked_;
    filter_ = dialog->selectedNameFilter();
    options_ = dialog->options();
    if (!fileName_) {
        dialog->reject();
        return;
    }
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    if (name == nullptr || buttons == nullptr) {
        qFatal("the save dialog has no name field or buttons");
    }
    name->setText(*fileName_);
    for (QAbstractButton* b : buttons->buttons()) {
        if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole) {
            b->click();
        }
    }
}

QString FocusedControl()
{
    QWidget* focus = QApplication::focusWidget();
    while (focus != nullptr && (focus->objectName().isEmpty() ||
                                focus->objectName().startsWith(QLatin1String("qt_")))) {
        focus = focus->parentWidget();
    }
    return focus ? focus->objectName() : QString();
}

bool ShowActive(QWidget& window)
{
    window.show();
    return QTest::qWaitForWindowActive(&window);
}
