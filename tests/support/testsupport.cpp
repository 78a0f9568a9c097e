// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/testsupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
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

// Claims `modal` for one answer: true the first time a window is handed in, false for null or a
// window already marked. The mark sits on the window itself, so answerers that live at the same
// time share it and only one of them answers.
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
    // The timer is a member, so the polling ends with the answerer.
    poll_.start();
}

// Reads everything from the box first and answers it last, since the answer may close the box.
void BoxAnswerer::answerShownBox()
{
    // The cast gives null when no modal window is up and when the modal window is of another kind.
    // Such a window stays unmarked, so a FileDialogDriver can still claim a file dialog.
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
    // Holds the texts of the last box only, unlike `titles`, `texts` and `informatives`, which
    // grow with each box.
    buttons.clear();
    for (QAbstractButton* b : box->buttons()) {
        buttons << b->text();
    }
    buttons.sort();
    standardButtons = box->standardButtons();
    defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
    escapeButton = box->escapeButton() ? box->escapeButton()->text() : QString();

    // accept() ends the box without a click on one of its buttons.
    if (answer_.isEmpty()) {
        box->accept();
    } else if (answer_ == QLatin1String("Enter")) {
        QTest::keyClick(box, Qt::Key_Return);
    } else if (answer_ == QLatin1String("Escape")) {
        QTest::keyClick(box, Qt::Key_Escape);
    } else {
        for (QAbstractButton* b : box->buttons()) {
            // The whole text must match, including the "&" of an access key if the button's text
            // holds one.
            if (b->text() == answer_) {
                b->click();
                // Leaves the loop at once: the click may have ended the box, and falling out of
                // the loop means that no button matched, which stops the run.
                return;
            }
        }
        qFatal("the box \"%s\" has no button \"%s\"", qPrintable(text), qPrintable(answer_));
    }
}

QMessageBox::ButtonRole ButtonAnswer(const mirelo::Message& message, const QString& text)
{
    // The first match decides, should two buttons read alike.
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
    // Stored before the answer is worked out, so an `answer` function that looks at `questions` or
    // Asked() finds the current question already counted.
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
    // Count, filter and options are taken before the branch below, so a cancelled dialog is
    // remembered as well.
    ++asked_;
    filter_ = dialog->selectedNameFilter();
    options_ = dialog->options();
    if (!fileName_) {
        dialog->reject();
        return;
    }
    // Qt's own widget-based file dialog gives its name field this object name. A dialog without
    // these widgets cannot be driven and ends the run below.
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    if (name == nullptr || buttons == nullptr) {
        qFatal("the save dialog has no name field or buttons");
    }
    name->setText(*fileName_);
    for (QAbstractButton* b : buttons->buttons()) {
        // Found by role, because the button's text depends on the language and the dialog's mode.
        if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole) {
            b->click();
        }
    }
}

QString FocusedControl()
{
    QWidget* focus = QApplication::focusWidget();
    // Climbs from the focused widget to the nearest one with a name of the program's own. Qt names
    // inner parts with "qt_", such as the text line in a spin box, so the field around it is
    // answered. Without a focus, or without a named ancestor, the result is empty.
    while (focus != nullptr && (focus->objectName().isEmpty() ||
                                focus->objectName().startsWith(QLatin1String("qt_")))) {
        focus = focus->parentWidget();
    }
    return focus ? focus->objectName() : QString();
}

namespace
{

// Catches the shortcut events that would press a button, and remembers who got one.
class ShortcutCatcher : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only buttons are stopped, and returning true keeps the event from pressing them. A
        // label's shortcut passes through, so the label can still hand the focus to its buddy.
        if (event->type() == QEvent::Shortcut && qobject_cast<QAbstractButton*>(watched)) {
            reached = watched;
            return true;
        }
        return false;
    }
    QObject* reached = nullptr;
};

QString ControlName(const QWidget* w, const QString& caption)
{
    return QStringLiteral("%1 „%2“").arg(w->objectName(), caption);
}

} // namespace

// Works in two passes over the same list: the first judges the captions alone, for missing and
// shared keys, the second presses each key and looks where it arrives.
QStringList AccessKeyProblems(QWidget* window)
{
    struct Keyed {
        QWidget* control;
        QString caption;
        QWidget* target; // what the key must reach
    };
    std::vector<Keyed> controls;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Leaves out what would stay hidden even with the window shown.
        if (!w->isVisibleTo(window))
            continue;
        // A button without text, such as one with only an icon, is not checked. A label's target
        // is its buddy, because that is where its key must lead.
        if (auto* button = qobject_cast<QAbstractButton*>(w); button && !button->text().isEmpty())
            controls.push_back({w, button->text(), w});
        else if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy())
            controls.push_back({w, label->text(), label->buddy()});
        else if (auto* group = qobject_cast<QGroupBox*>(w); group && group->isCheckable())
            controls.push_back({w, group->title(), w});
    }
    QStringList problems;
    QHash<int, QString> taken;
    for (const Keyed& keyed : controls) {
        const QKeySequence key = QKeySequence::mnemonic(keyed.caption);
        const QString name = ControlName(keyed.control, keyed.caption);
        if (key.isEmpty()) {
            problems << name + QStringLiteral(": no access key");
            continue;
        }
        // For "&Kopieren" the mnemonic is Alt+K, and key() gives K without the modifier.
        const int letter = key[0].key();
        // The first owner of a letter keeps it, so each later control with that letter is reported
        // against the first.
        if (taken.contains(letter)) {
            problems << name + QStringLiteral(": same key as ") + taken.value(letter);
            continue;
        }
        taken.insert(letter, name);
    }
    ShortcutCatcher catcher;
    for (const Keyed& keyed : controls) {
        const QKeySequence key = QKeySequence::mnemonic(keyed.caption);
        // A missing key was already reported in the first pass. Disabled controls do not react to
        // their key, so only their captions are checked.
        if (key.isEmpty() || !keyed.control->isEnabled() || !keyed.target->isEnabled())
            continue;
        keyed.control->installEventFilter(&catcher);
        // One catcher serves all controls, so the last result must be cleared before the next key.
        catcher.reached = nullptr;
        // Keys go to the focused widget, as a user's would, and the focus may have moved with the
        // previous key.
        QWidget* from = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        QTest::keyClick(from, key[0].key(), Qt::AltModifier);
        keyed.control->removeEventFilter(&catcher);
        QWidget* focus = QApplication::focusWidget();
        // A button counts as reached when its event was caught. Otherwise the focus must be on the
        // target, on a widget inside it or on its focus proxy.
        const bool reached =
            catcher.reached == keyed.control ||
            (focus != nullptr && (focus == keyed.target || keyed.target->isAncestorOf(focus) ||
                                  focus == keyed.target->focusProxy()));
        if (!reached) {
            problems << ControlName(keyed.control, keyed.caption) +
                            QStringLiteral(": Alt and its key do not reach it");
        }
    }
    return problems;
}

// Judges the texts only and presses nothing. Letter case does not matter: "&Kopieren" and "Alles
// &kopieren" both give K, so the second is reported.
QStringList AccessKeyProblems(const QList<QAction*>& entries)
{
    QStringList problems;
    QHash<int, QString> taken;
    for (const QAction* entry : entries) {
        if (entry->isSeparator() || entry->text().isEmpty())
            continue;
        const QKeySequence key = QKeySequence::mnemonic(entry->text());
        if (key.isEmpty()) {
            problems << entry->text() + QStringLiteral(": no access key");
        } else if (taken.contains(key[0].key())) {
            problems << entry->text() + QStringLiteral(": same key as ") +
                            taken.value(key[0].key());
        } else {
            taken.insert(key[0].key(), entry->text());
        }
    }
    return problems;
}

bool ShowActive(QWidget& window)
{
    window.show();
    // Being shown is not enough: keyboard focus and shortcuts need the active window, and
    // activation comes after show() returns.
    return QTest::qWaitForWindowActive(&window);
}
