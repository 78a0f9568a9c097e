// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/groupframestyle.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIconEngine>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QStatusBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QStyleOptionGroupBox>
#include <qdrawutil.h>

namespace mirelo
{

namespace
{

// Changes a few things in Fusion and leaves the rest to it: whatever an override does not pick out
// as its own case goes on to QProxyStyle. The rectangles of a plain titled group box are worked
// out in subControlRect, and drawComplexControl asks it for the same ones, so layout and painting
// cannot drift apart. The focus frame is painted after Fusion has drawn the field, because
// Fusion's own drawing would otherwise cover it. AddStatusPanelRow stands apart from the style and
// only builds a row of widgets.
constexpr int kTitleIndent = 6;  // from the group's left edge to the gap in the frame line
constexpr int kTitlePadding = 2; // between the frame line and the title text, on each side
constexpr int kFrameMargin = 2;  // inside the frame lines
constexpr int kFocusFrameWidth = 2;

// Whether `option` is of an enabled input field that has the keyboard focus.
bool FocusedField(const QStyleOption* option)
{
    return (option->state & QStyle::State_HasFocus) && (option->state & QStyle::State_Enabled);
}

// The focus frame along the inside of `rect`.
void DrawFocusFrame(QPainter* painter, const QRect& rect, const QPalette& palette)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    // The Active group is named outright, so the frame's colour does not depend on the palette's
    // current group.
    QPen pen(palette.color(QPalette::Active, QPalette::Highlight), kFocusFrameWidth);
    // The pen's default join would bevel the corners of the frame.
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // A pen is centred on its path, so the path is moved inwards by half the pen's width. For a
    // field 100 pixels wide at x = 0 it runs from 1 to 99, and the stroke covers 0 to 2 and 98 to
    // 100, all inside the field.
    const qreal half = kFocusFrameWidth / 2.0;
    painter->drawRect(QRectF(rect).adjusted(half, half, -half, -half));
    painter->restore();
}

// The group boxes drawn here: a title and no check box.
const QStyleOptionGroupBox* PlainTitledGroup(const QStyleOptionComplex* option)
{
    // The cast gives null for an option of another type, and callers take a null result as "leave
    // it to Fusion".
    const auto* group = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (group == nullptr || group->text.isEmpty() ||
        (group->subControls & QStyle::SC_GroupBoxCheckBox))
        return nullptr;
    return group;
}

// An icon of a style that is asked of the style when the icon is first drawn or measured.
class DeferredStyleIcon : public QIconEngine
{
public:
    DeferredStyleIcon(const QStyle* style, QStyle::StandardPixmap pixmap)
        : style_(style), pixmap_(pixmap)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    // The copy takes along an icon already made; otherwise it makes its own on first use.
    QIconEngine* clone() const override { return new DeferredStyleIcon(*this); }

private:
    const QIcon& icon()
    {
        // While the style is gone and no icon was made, the empty icon is returned. Once made, the
        // icon is kept and the style is not asked again.
        if (!made_ && style_ != nullptr) {
            icon_ = style_->standardIcon(pixmap_);
            made_ = true;
        }
        return icon_;
    }

    // Becomes null when the style is destroyed, since an icon may outlive it.
    QPointer<const QStyle> style_;
    QStyle::StandardPixmap pixmap_;
    QIcon icon_;
    bool made_ = false;
};

} // namespace

// The proxy takes ownership of the Fusion style created here.
GroupFrameStyle::GroupFrameStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

QRect GroupFrameStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                      SubControl subControl, const QWidget* widget) const
{
    const QStyleOptionGroupBox* group = control == CC_GroupBox ? PlainTitledGroup(option) : nullptr;
    if (group == nullptr)
        return QProxyStyle::subControlRect(control, option, subControl, widget);

    // Example: a box of 200 x 100 at (0, 0) with a line height of 14 and a text 40 wide gives the
    // label (6, 0, 44 x 14), a frame starting at y = 7 and contents of (2, 14, 196 x 84).
    const QRect box = group->rect;
    const int lineHeight = group->fontMetrics.height();
    switch (subControl) {
    case SC_GroupBoxLabel:
        return {box.left() + kTitleIndent, box.top(),
                group->fontMetrics.horizontalAdvance(group->text) + 2 * kTitlePadding, lineHeight};
    case SC_GroupBoxFrame:
        return box.adjusted(0, lineHeight / 2, 0, 0);
    case SC_GroupBoxContents:
        return box.adjusted(kFrameMargin, lineHeight, -kFrameMargin, -kFrameMargin);
    default:
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    }
}

void GroupFrameStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                         QPainter* painter, const QWidget* widget) const
{
    const QStyleOptionGroupBox* group = control == CC_GroupBox ? PlainTitledGroup(option) : nullptr;
    if (group == nullptr) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        // Spin boxes and combo boxes are complex controls, so their focus frame is added here and
        // that of line edits in drawPrimitive.
        if ((control == CC_SpinBox || control == CC_ComboBox) && FocusedField(option))
            DrawFocusFrame(painter, option->rect, option->palette);
        return;
    }
    // The same rectangle cuts the gap in the frame and holds the text, so the two match.
    const QRect title = subControlRect(control, option, SC_GroupBoxLabel, widget);
    painter->save();
    if (group->subControls & SC_GroupBoxFrame) {
        // An etched frame, broken where the title stands on its top line.
        painter->setClipRegion(QRegion(group->rect).subtracted(QRegion(title)));
        // Sunken with lines one pixel wide and no middle line: a dark and a light line side by
        // side give the etched look.
        qDrawShadeRect(painter, subControlRect(control, option, SC_GroupBoxFrame, widget),
                       group->palette, true, 1, 0);
        // The clip leaves out the title's rectangle, so the text drawn next would vanish if it
        // stayed on.
        painter->setClipping(false);
    }
    if (group->subControls & SC_GroupBoxLabel) {
        drawItemText(painter, title, Qt::AlignCenter | Qt::TextHideMnemonic, group->palette,
                     (group->state & State_Enabled) != 0, group->text, QPalette::WindowText);
    }
    painter->restore();
}

void GroupFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                    QPainter* painter, const QWidget* widget) const
{
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element == PE_FrameLineEdit && FocusedField(option))
        DrawFocusFrame(painter, option->rect, option->palette);
}

void GroupFrameStyle::drawControl(ControlElement element, const QStyleOption* option,
                                  QPainter* painter, const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    // The focus test keeps this to keyboard use: an item selected while the bar lacks the focus is
    // drawn by Fusion unchanged.
    if (element == CE_MenuBarItem && item != nullptr && widget != nullptr && widget->hasFocus() &&
        (item->state & State_Selected) != 0) {
        // The option is const and belongs to the caller, so the state is changed in a copy.
        QStyleOptionMenuItem chosen(*item);
        // Fusion highlights a menu bar item when it is both selected and sunken.
        chosen.state |= State_Sunken;
        QProxyStyle::drawControl(element, &chosen, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

int GroupFrameStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                               QStyleHintReturn* returnData) const
{
    switch (hint) {
    case SH_MenuBar_AltKeyNavigation:
        return 1;
    case SH_UnderlineShortcut:
        // The cast also fails for a null widget, so `widget` can be used inside the branch.
        if (qobject_cast<const QMenuBar*>(widget) != nullptr) {
            // Asks for the keys held at this moment, not those of the last event handled.
            return widget->hasFocus() ||
                   QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

QHBoxLayout* AddStatusPanelRow(QStatusBar* bar)
{
    // The bar sees the whole row as one item, so its spacing does not come between the panels. The
    // bar owns the row, and the caller adds the panels to the returned layout.
    auto* row = new QWidget(bar);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bar->addWidget(row);
    return layout;
}

QIcon GroupFrameStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                    const QWidget* widget) const
{
    if (standardIcon == SP_ToolBarHorizontalExtensionButton ||
        standardIcon == SP_ToolBarVerticalExtensionButton) {
        // The icon is later asked of the base style: asked of this style, it would come back here
        // and yield another deferred icon without end. `option` and `widget` are not kept, as they
        // need not outlive this call.
        return QIcon(new DeferredStyleIcon(baseStyle(), standardIcon));
    }
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}

} // namespace mirelo
