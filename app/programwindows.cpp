// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "programwindows.h"

#include <QGuiApplication>

namespace mirelo
{

ProgramWindows::ProgramWindows(const QString& journalFolder)
    : Tables(journalFolder), FTabelle(Tables.Invariance()), FTabelle2(Tables.Classification()),
      Guard(Tables, &MainProg)
{
    FTabelle.SetMode(0);
    FTabelle2.SetMode(1);
    MainProg.setInfoWindow(&FInfo);
    MainProg.setTableWindows(&FTabelle, &FTabelle2);
    MainProg.setQuitGuard([this] { return Guard.MayQuit(); });
    // The desktop session ending: the same question, when the session lets the program ask.
    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, &Guard,
                     &mirelo::SessionGuard::commitData, Qt::DirectConnection);
}

} // namespace mirelo
