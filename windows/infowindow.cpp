// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/infowindow.h"

#include "gui/enterpressesbutton.h"
#include "ui_infowindow.h"

#include <QShortcut>

namespace mirelo
{

namespace
{
// Builds a small window of fixed size around one text with the version filled in. It is hidden
// rather than destroyed when dismissed: the OK button and Escape end in the same slot, and each
// new showing resets the focus.
const QColor kDesktopColour(0x3A, 0x6E, 0xA5);
} // namespace

TFInfo::TFInfo(const QString& version, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TFInfo>())
{
    ui->setupUi(this);
    // Works on the memo's plain text, so setupUi must have filled it first; any formatting set in
    // the form is lost.
    ui->Memo1->setPlainText(ui->Memo1->toPlainText().replace(QStringLiteral("@VERSION@"), version));
    // A small tool window with only a close button, kept above the other windows.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    // Locks the size the form has after setupUi, so it has to come later.
    setFixedSize(size());
    QPalette background = palette();
    background.setColor(QPalette::Window, kDesktopColour);
    setPalette(background);
    setAutoFillBackground(true);
    move(100, 300);
    connect(ui->okbut, &QPushButton::clicked, this, &TFInfo::okbutClick);
    mirelo::EnterPressesButton::ApplyTo(this);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &TFInfo::okbutClick);
}

void TFInfo::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    ui->okbut->setFocus(Qt::OtherFocusReason);
}

TFInfo::~TFInfo() = default;

void TFInfo::okbutClick()
{
    hide();
}

} // namespace mirelo
