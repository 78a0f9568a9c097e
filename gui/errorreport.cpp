// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/errorreport.h"

#include <QApplication>
#include <QMessageBox>

namespace mirelo
{

void ShowErrorBox(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Fehler"), text, QMessageBox::Ok,
                    parent ? parent : QApplication::activeWindow());
    box.exec();
}

void ReportUncaught(const std::exception& error)
{
    ShowErrorBox(nullptr, QString::fromUtf8(error.what()));
}

void ReportUncaught()
{
    ShowErrorBox(nullptr, QStringLiteral("Unbekannter Fehler"));
}

} // namespace mirelo
