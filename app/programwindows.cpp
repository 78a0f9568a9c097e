// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/programwindows.h"

#include "app/mireloversion.h"
#include "gui/confirmation.h"

#include <QGuiApplication>
#include <QStatusBar>

namespace mirelo
{

namespace
{

std::unique_ptr<TFTabelle> TableWindow(RecordModel& model, TableKind kind)
{
    auto window = std::make_unique<TFTabelle>(model);
    window->SetMode(kind);
    return window;
}

} // namespace

ProgramWindows::ProgramWindows(const QString& journalFolder, const QString& catalogueFolder)
    : Tables(journalFolder),
      FInfo([] { return std::make_unique<TFInfo>(QLatin1String(kVersion)); }),
      FTabelle([this] { return TableWindow(Tables.Invariance(), TableKind::Invariance); }),
      FTabelle2([this] { return TableWindow(Tables.Classification(), TableKind::Classification); }),
      Catalogue([this, catalogueFolder] {
          return std::make_unique<CatalogueActions>(catalogueFolder, MainProg);
      }),
      Case(Tables, MainProg), Guard(Tables, &MainProg)
{
    MainProg.setInfoWindow([this] { return &FInfo.get(); });
    MainProg.setTables(
        Tables.Invariance(), Tables.Classification(), [this] { return &FTabelle.get(); },
        [this] { return &FTabelle2.get(); });
    MainProg.setCatalogueCommands([this](CatalogueCommand command) { Catalogue->Run(command); });
    MainProg.setCaseCommands([this](CaseCommand command) { Case.Run(command); });
    MainProg.setQuitGuard([this] { return Guard.MayQuit(); });
    Guard.SetCaseActions(&Case);
    // The desktop session ending: the same question, when the session lets the program ask.
    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, &Guard,
                     &mirelo::SessionGuard::commitData, Qt::DirectConnection);
    // A file written or read, figures taken into the catalogue: said for a while where the
    // record counts stand, which come back after it.
    SetConfirmationSink([this](const QString& text) {
        MainProg.statusBar()->showMessage(text, kConfirmationMilliseconds);
    });
}

ProgramWindows::~ProgramWindows()
{
    SetConfirmationSink({});
}

} // namespace mirelo
