// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology learns about the four windows: every control has a name (the text
// of the label beside or above it), its hint is also its description, and the windows carry
// their titles.
#include "tests/support/testwindows.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>

#include <map>

namespace
{

// The kinds of widget a user works with or reads a result from.
bool IsControl(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(w) != nullptr ||
           qobject_cast<const QComboBox*>(w) != nullptr ||
           qobject_cast<const QAbstractButton*>(w) != nullptr ||
           qobject_cast<const QTableView*>(w) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(w) != nullptr;
}

// A part of a control (the text line of a spin field, the corner button of a grid) is presented
// by the control it belongs to.
bool IsPartOfControl(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p != nullptr && p != window; p = p->parentWidget()) {
        if (IsControl(p)) {
            return true;
        }
    }
    return false;
}

// The controls of `window` a user meets, each once.
QList<QWidget*> ControlsOf(QWidget* window)
{
    QList<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (IsControl(w) && !IsPartOfControl(w, window) && w->isVisibleTo(window)) {
            controls.append(w);
        }
    }
    return controls;
}

QString AccessibleText(QWidget* w, QAccessible::Text kind)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface != nullptr ? iface->text(kind) : QString();
}

// The name a control is announced by: its own accessible name, or what the toolkit derives (a
// button's caption). A combo box without a name of its own reports its current entry, which
// names the entry, not the box.
QString NameOf(QWidget* w)
{
    if (!w->accessibleName().isEmpty()) {
        return w->accessibleName();
    }
    if (qobject_cast<QComboBox*>(w) != nullptr) {
        return {};
    }
    return AccessibleText(w, QAccessible::Name);
}

// A caption as a name: "Stichprobengröße:" names its field "Stichprobengröße".
QString AsName(QString caption)
{
    caption = caption.trimmed();
    if (caption.endsWith(QLatin1Char(':'))) {
        caption.chop(1);
    }
    return caption.trimmed();
}

} // namespace

class AccessibilityTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowsAreNamedByTheirTitles_data() { addWindowRows(); }
    void windowsAreNamedByTheirTitles();
    void everyControlHasAName_data() { addWindowRows(); }
    void everyControlHasAName();
    void descriptionsAreTheHints_data() { addWindowRows(); }
    void descriptionsAreTheHints();
    void fieldsAreNamedByTheirCaptions_data();
    void fieldsAreNamedByTheirCaptions();

private:
    static void addWindowRows();
    QWidget* windowNamed(const QString& key) const;

    std::unique_ptr<TestWindows> windows;
};

void AccessibilityTest::init()
{
    windows = std::make_unique<TestWindows>();
    windows->Create();
}

void AccessibilityTest::cleanup()
{
    windows.reset();
}

void AccessibilityTest::addWindowRows()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("main window") << "MainProg";
    QTest::newRow("information window") << "FInfo";
    QTest::newRow("invariance table") << "FTabelle";
    QTest::newRow("classification table") << "FTabelle2";
}

QWidget* AccessibilityTest::windowNamed(const QString& key) const
{
    const std::map<QString, QWidget*> byKey = {{"MainProg", &windows->MainProg()},
                                               {"FInfo", &windows->FInfo()},
                                               {"FTabelle", &windows->FTabelle()},
                                               {"FTabelle2", &windows->FTabelle2()}};
    return byKey.at(key);
}

void AccessibilityTest::windowsAreNamedByTheirTitles()
{
    QFETCH(QString, window);
    QWidget* w = windowNamed(window);
    QVERIFY(!w->windowTitle().isEmpty());
    QCOMPARE(AccessibleText(w, QAccessible::Name), w->windowTitle());
}

void AccessibilityTest::everyControlHasAName()
{
    QFETCH(QString, window);
    QWidget* w = windowNamed(window);
    const QList<QWidget*> controls = ControlsOf(w);
    QVERIFY(!controls.isEmpty());
    // Two controls side by side under one name could not be told apart; the same name in two
    // different groups ("alpha", "Berechnen") is told apart by the group.
    std::map<std::pair<QWidget*, QString>, QString> seen;
    for (QWidget* control : controls) {
        const QString name = NameOf(control);
        QVERIFY2(!name.trimmed().isEmpty(), qPrintable(control->objectName() + " has no name"));
        // A name ending in a colon is a label's raw text, taken when the control has no name.
        QVERIFY2(!name.endsWith(QLatin1Char(':')),
                 qPrintable(control->objectName() + " is named \"" + name + "\""));
        const auto [it, inserted] =
            seen.emplace(std::pair(control->parentWidget(), name), control->objectName());
        QVERIFY2(inserted, qPrintable(control->objectName() + " and " + it->second +
                                      " share the name " + name));
    }
}

void AccessibilityTest::descriptionsAreTheHints()
{
    QFETCH(QString, window);
    QWidget* w = windowNamed(window);
    QList<QWidget*> all = w->findChildren<QWidget*>();
    all.prepend(w);
    for (QWidget* widget : all) {
        QVERIFY2(widget->accessibleDescription() == widget->toolTip(),
                 qPrintable(widget->objectName() + ": description \"" +
                            widget->accessibleDescription() + "\", hint \"" + widget->toolTip() +
                            "\""));
    }
}

void AccessibilityTest::fieldsAreNamedByTheirCaptions_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("caption"); // the label beside or above, or the enclosing group

    const std::pair<const char*, const char*> mainWindow[] = {
        {"EInputName", "Label6"},
        {"reledit", "Label12"},
        {"Spnedit", "LInputSp"},
        {"aselect", "Label2"},
        {"EOutputLG", "Label14"},
        {"EOutputRG", "LRechteGrenze"},
        {"EOutputKint", "LOutputKInt"},
        {"EOutputInv", "LOutputInv"},
        {"TWedit", "Label1"},
        {"skala", "Label5"},
        {"Medit", "Label3"},
        {"SDedit", "Label4"},
        {"klasel", "Label7"},
        {"nkset", "GroupBox6"},
        {"klb", "Label8"},
        {"krb", "Label9"},
        {"klf", "Label11"},
    };
    for (const auto& [field, caption] : mainWindow) {
        QTest::newRow(field) << "MainProg" << field << caption;
    }
    QTest::newRow("invariance grid") << "FTabelle"
                                     << "STabelle"
                                     << "LTabInfo";
    QTest::newRow("classification grid") << "FTabelle2"
                                         << "STabelle"
                                         << "LTabInfo";
}

void AccessibilityTest::fieldsAreNamedByTheirCaptions()
{
    QFETCH(QString, window);
    QFETCH(QString, field);
    QFETCH(QString, caption);
    QWidget* w = windowNamed(window);
    auto* control = Control<QWidget>(w, qPrintable(field));
    auto* captionWidget = Control<QWidget>(w, qPrintable(caption));

    QString text;
    if (auto* group = qobject_cast<QGroupBox*>(captionWidget)) {
        QVERIFY(group->isAncestorOf(control));
        text = group->title();
    } else {
        auto* label = qobject_cast<QLabel*>(captionWidget);
        QVERIFY(label != nullptr);
        QCOMPARE(label->parentWidget(), control->parentWidget());
        // The label stands left of the field in its row, or above it.
        const QRect l = label->geometry();
        const QRect f = control->geometry();
        const bool leftInRow =
            l.right() < f.left() && l.top() <= f.bottom() && f.top() <= l.bottom();
        const bool above = l.bottom() < f.top() && l.left() <= f.right() && f.left() <= l.right();
        QVERIFY(leftInRow || above);
        text = label->text();
        // The label is also reported as labelling the field, which is how a screen reader on
        // Linux finds the caption of a combo box. (The toolkit's grid reports no relations at
        // all; its own name carries the caption.)
        QCOMPARE(label->buddy(), control);
        if (qobject_cast<QTableView*>(control) == nullptr) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
            QVERIFY(iface != nullptr);
            bool labelled = false;
            for (const auto& [other, relation] : iface->relations(QAccessible::Label)) {
                labelled = labelled || (other->object() == label && relation == QAccessible::Label);
            }
            QVERIFY(labelled);
        }
    }
    QCOMPARE(control->accessibleName(), AsName(text));
}

MIRELO_WINDOW_TEST_MAIN(AccessibilityTest)

#include "accessibility_test.moc"
