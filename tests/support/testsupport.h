// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by the window tests: answering the modal message boxes and the file dialogs a
// window opens, and finding its controls by name.
#pragma once

#include "gui/asker.h"
#include "gui/filedialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

// Answers every modal message box that shows while it lives, as a user would, and remembers
// what each box showed. `answer` is the text of the button to click, "Enter" or "Escape" for
// that key, or empty to accept the box as its only button ("OK") does.
//
//     BoxAnswerer box(QStringLiteral("Abbrechen"));
//     window.close();
//     QCOMPARE(box.seen, QStringList{"QuitQuestion"});
class BoxAnswerer : public QObject
{
public:
    explicit BoxAnswerer(QString answer = {});

    int count = 0;    // boxes answered
    QStringList seen; // their object names, in order
    // Of every box, in order.
    QStringList titles;
    QStringList texts;
    QStringList informatives;
    QList<int> heights; // on the screen, frame included
    // Of the last box.
    QString title;
    QString text;
    QString informative;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons; // their texts, sorted: the order on screen is the platform's
    QMessageBox::StandardButtons standardButtons;
    QString defaultButton;
    QString escapeButton;

private:
    void answerShownBox();

    QString answer_;
    QTimer poll_;
};

// What an installed asker answers for a click on the button of `message` that reads `text`: its
// role; for a text no button has, what closing the box gives (its escape button, or for a
// message without buttons its OK).
QMessageBox::ButtonRole ButtonAnswer(const mirelo::Message& message, const QString& text);

// Answers every question for a file name while it lives, at once and without a dialog, with
// `fileName` (its full path), or cancels when it is nothing; or with what `answer` says for the
// question and the window that asks. Remembers the questions.
//
//     FileDialogAnswerer names(dir.filePath("bericht.htm"));
//     ... click "Speichern unter" ...
//     QCOMPARE(names.Asked(), 1);
class FileDialogAnswerer : public mirelo::FileDialogs
{
public:
    using Answer = std::function<std::optional<QString>(QWidget* parent,
                                                        const mirelo::FileQuestion& question)>;
    explicit FileDialogAnswerer(std::optional<QString> fileName);
    explicit FileDialogAnswerer(Answer answer);

    std::optional<QString> AskFileName(QWidget* parent,
                                       const mirelo::FileQuestion& question) override;

    int Asked() const { return static_cast<int>(questions.size()); }
    std::vector<mirelo::FileQuestion> questions; // in order

private:
    Answer answer_;
    mirelo::ScopedFileDialogs installed_{*this};
};

// Answers the program's own file dialog (a QFileDialog) that shows while it lives by typing
// `fileName` into it and pressing its accept button, or by cancelling it when it is nothing.
//
//     FileDialogDriver dialog(dir.filePath("bericht"));
//     QCOMPARE(mirelo::AskFileName(window, question), dir.filePath("bericht.htm"));
class FileDialogDriver : public QObject
{
public:
    explicit FileDialogDriver(std::optional<QString> fileName);

    // How often a dialog was answered.
    int Asked() const { return asked_; }
    // Of the last dialog answered: the file type it had chosen and its options.
    QString Filter() const { return filter_; }
    QFileDialog::Options Options() const { return options_; }

private:
    void answerShownDialog();

    std::optional<QString> fileName_;
    int asked_ = 0;
    QString filter_;
    QFileDialog::Options options_;
    QTimer poll_;
};

// The control named `name` inside `window`; fails the whole run when it is missing.
template <class T> T* Control(QWidget* window, const char* name)
{
    T* w = window->findChild<T*>(QLatin1String(name));
    if (w == nullptr) {
        qFatal("no control %s", name);
    }
    return w;
}

// The named control that holds the keyboard focus (a spin field's inner text line stands for
// the field).
QString FocusedControl();

// The access keys of `window`, which must be shown and active: every shown button, check box,
// radio button and checkable group with a caption, and every label with a buddy, has one
// ("&Kopieren"), no two share one, and Alt with the key reaches the control: a label gives the
// focus to its buddy, a button would be pressed (the press is caught on its way, so that nothing
// is done). Answers the problems found, one line each; none when all is well.
QStringList AccessKeyProblems(QWidget* window);
// The same for the entries of a menu: every entry with a text has an access key of its own.
QStringList AccessKeyProblems(const QList<QAction*>& entries);

// Shows `window` and waits until it is the active window; false when it never becomes active.
[[nodiscard]] bool ShowActive(QWidget& window);
