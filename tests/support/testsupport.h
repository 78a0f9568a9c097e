// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by the window tests.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

// A journal folder of the test program's own, removed with everything in it when the program
// ends: the windows a test creates never write into the user's state folder, whether the test
// runs under CTest or by hand.
inline QString TestJournalFolder()
{
    static QTemporaryDir state;
    if (!state.isValid())
        qFatal("no temporary folder for the journal");
    return state.filePath(QStringLiteral("mirelo"));
}

// Closes the next modal message box as soon as it shows and remembers what it said.
class ModalCloser : public QObject
{
public:
    explicit ModalCloser(QObject* parent = nullptr) : QObject(parent)
    {
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, this, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                text = box->text();
                icon = box->icon();
                buttons = box->buttons().size();
                ++count;
                box->accept();
            }
        });
        timer.start();
    }
    QTimer timer;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    qsizetype buttons = 0;
    int count = 0;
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
inline QString FocusedControl()
{
    QWidget* focus = QApplication::focusWidget();
    while (focus != nullptr && (focus->objectName().isEmpty() ||
                                focus->objectName().startsWith(QLatin1String("qt_")))) {
        focus = focus->parentWidget();
    }
    return focus ? focus->objectName() : QString();
}
