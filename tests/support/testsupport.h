// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by the window tests: answering the modal message boxes and the save dialog a
// window opens, and finding its controls by name.
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

namespace mirelo
{
class FileNameProvider;
}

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

// Answers the question for a file name to save to with `fileName` (its full path), or cancels
// when it is nothing: a window's question through Provider() at once, and the save dialog
// (QFileDialog) that shows while the answerer lives by typing the name into the dialog and
// pressing its accept button, or by cancelling it.
//
//     FileDialogAnswerer names(dir.filePath("bericht.htm"));
//     window.SetFileNameProvider(names.Provider());
//     ... click "Speichern unter" ...
//     QCOMPARE(names.Asked(), 1);
class FileDialogAnswerer : public QObject
{
public:
    explicit FileDialogAnswerer(std::optional<QString> fileName);

    // A file name provider for a window that answers for this answerer. It shares what it
    // counts with the answerer and may outlive it.
    std::unique_ptr<mirelo::FileNameProvider> Provider() const;

    // How often a name was asked for, through a provider or a dialog.
    int Asked() const { return state_->asked; }
    // Of the last dialog answered: the file type it had chosen and its options.
    QString Filter() const { return state_->filter; }
    QFileDialog::Options Options() const { return state_->options; }

    struct State {
        std::optional<QString> fileName;
        int asked = 0;
        QString filter;
        QFileDialog::Options options;
    };

private:
    void answerShownDialog();

    std::shared_ptr<State> state_;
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

// Shows `window` and waits until it is the active window; false when it never becomes active.
[[nodiscard]] bool ShowActive(QWidget& window);
