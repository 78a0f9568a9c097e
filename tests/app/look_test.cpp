// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How the main window looks: group frames where the layout expects them, status panels side
// by side.
#include "tests/support/testwindows.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>

namespace
{

// The first row of the group frame's top line, found in a column right of the title in a
// drawing of an empty group box like `group`: the first row that differs from the background
// above it. Nothing when no line is drawn there.
std::optional<int> FrameTopLine(const QGroupBox& group)
{
    QGroupBox empty(group.title());
    empty.setFont(group.font());
    empty.resize(group.size());
    const QImage image = empty.grab().toImage();
    const qreal scale = image.devicePixelRatio();
    const int x = static_cast<int>((group.width() - 10) * scale);
    const QRgb background = image.pixel(x, 0);
    for (int y = 0; y < image.height(); ++y) {
        if (image.pixel(x, y) != background)
            return static_cast<int>(y / scale);
    }
    return std::nullopt;
}

} // namespace

class LookTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void groupFramesAboveTheirControls_data();
    void groupFramesAboveTheirControls();
    void statusPanelsSideBySide();
    void focusedFieldIsFramed();

private:
    std::unique_ptr<TestWindows> windows;
};

void LookTest::init()
{
    windows = std::make_unique<TestWindows>();
    QVERIFY(windows->Open());
}

void LookTest::cleanup()
{
    windows.reset();
}

void LookTest::groupFramesAboveTheirControls_data()
{
    QTest::addColumn<QString>("group");
    for (const char* name :
         {"GroupBox1", "GroupBox2", "GroupBox3", "GroupBox4", "GroupBox5", "GroupBox6"})
        QTest::newRow(name) << name;
}

// The frame's top line runs above every control in the group (the "Stichprobengröße" field
// stands 16 pixels below its group's top), and the title stays within the group.
void LookTest::groupFramesAboveTheirControls()
{
    QFETCH(QString, group);
    auto* box = Control<QGroupBox>(&windows->MainProg(), qPrintable(group));

    const std::optional<int> line = FrameTopLine(*box);
    QVERIFY(line.has_value());
    for (QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isVisible())
            continue;
        // The line and the light line under it lie above the control.
        QVERIFY2(*line + 1 < child->y(), qPrintable(QStringLiteral("%1 at y %2, frame line at %3")
                                                        .arg(child->objectName())
                                                        .arg(child->y())
                                                        .arg(*line)));
    }
    // The title is one text line tall, and the line runs through it, not under it.
    QVERIFY(*line < box->fontMetrics().height());
}

void LookTest::statusPanelsSideBySide()
{
    QWidget* window = &windows->MainProg();
    auto* panel0 = Control<QLabel>(window, "StatusPanel0");
    auto* panel1 = Control<QLabel>(window, "StatusPanel1");
    const QRect first(panel0->mapTo(window, QPoint(0, 0)), panel0->size());
    const QRect second(panel1->mapTo(window, QPoint(0, 0)), panel1->size());
    QCOMPARE(second.x(), first.x() + first.width());
    QCOMPARE(second.y(), first.y());
    QCOMPARE(first.width(), 345);
    QCOMPARE(second.width(), 300);
    // Both lie inside the status bar.
    const QRect bar(window->findChild<QStatusBar*>()->mapTo(window, QPoint(0, 0)),
                    window->findChild<QStatusBar*>()->size());
    QVERIFY(bar.contains(first));
    QVERIFY(bar.contains(second));
}

// Every input field of the main window that takes the focus shows it: its left and right edge
// are drawn in the highlight colour, two pixels wide, while it has the focus, and not while
// another field has it.
void LookTest::focusedFieldIsFramed()
{
    QWidget* window = &windows->MainProg();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QList<QWidget*> fields;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const auto* edit = qobject_cast<QLineEdit*>(w);
        const bool field = (edit != nullptr && edit->hasFrame()) ||
                           qobject_cast<QAbstractSpinBox*>(w) != nullptr ||
                           qobject_cast<QComboBox*>(w) != nullptr;
        if (field && w->isVisibleTo(window) && w->isEnabled() && w->focusPolicy() != Qt::NoFocus)
            fields << w;
    }
    QVERIFY(fields.size() >= 8);
    const QRgb highlight = window->palette().color(QPalette::Active, QPalette::Highlight).rgb();
    const auto edgesHighlighted = [&](QWidget* field) {
        const QImage image = field->grab().toImage();
        const qreal scale = image.devicePixelRatio();
        const int y = image.height() / 2;
        const int right = image.width() - 1;
        for (int x : {0, static_cast<int>(scale), right, right - static_cast<int>(scale)}) {
            if (image.pixel(x, y) != highlight)
                return false;
        }
        return true;
    };
    for (QWidget* field : fields) {
        const QString name = field->objectName();
        field->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY2(field->hasFocus() || field->isAncestorOf(QApplication::focusWidget()),
                     qPrintable(name));
        QVERIFY2(edgesHighlighted(field), qPrintable(name + " shows no focus frame"));
        QWidget* other = fields.front() == field ? fields.back() : fields.front();
        other->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(!field->hasFocus());
        QVERIFY2(!edgesHighlighted(field), qPrintable(name + " keeps its frame without focus"));
    }
}

MIRELO_WINDOW_TEST_MAIN(LookTest)

#include "look_test.moc"
