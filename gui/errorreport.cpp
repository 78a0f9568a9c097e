// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/errorreport.h"

#include "gui/asker.h"

#include <QApplication>

namespace mirelo
{

// Shows failures as critical boxes through the installed asker. Both ReportUncaught overloads come
// here with a null parent, so their box goes over the active window, if there is one.
void ShowErrorBox(QWidget* parent, const QString& text)
{
    Message error = Notice(QStringLiteral("ErrorBox"), QMessageBox::Critical, text);
    error.title = QStringLiteral("Fehler");
    Ask(parent ? parent : QApplication::activeWindow(), error);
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
