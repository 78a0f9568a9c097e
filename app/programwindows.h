// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's result tables and its windows, created once in the order the program
// needs them and living until it ends; the secondary windows are only shown and hidden.
#pragma once

#include "app/caseactions.h"
#include "app/catalogueactions.h"
#include "app/mainprog.h"
#include "app/sessionguard.h"
#include "gui/onfirstuse.h"
#include "records/resulttables.h"
#include "windows/infowindow.h"
#include "windows/tabelle.h"

#include <QString>

namespace mirelo
{

struct ProgramWindows {
    // `journalFolder`: where the journal of the tables is written; main() passes
    // mirelo::JournalFolder(), a test a folder of its own. `catalogueFolder`: where the test
    // catalogue is kept, mirelo::CatalogueFolder() for the program.
    ProgramWindows(const QString& journalFolder, const QString& catalogueFolder);
    // The confirmations go nowhere once the main window is gone.
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    // The data, with its journal; each table window is given the model it shows.
    mirelo::ResultTables Tables;
    mirelo::TMainProg MainProg; // its creation sets up the calculation state
    // The secondary windows, built when they are first shown (or asked for).
    OnFirstUse<TFInfo> FInfo;                // information window
    OnFirstUse<mirelo::TFTabelle> FTabelle;  // invariance table (mode 0)
    OnFirstUse<mirelo::TFTabelle> FTabelle2; // classification table (mode 1)
    // The test catalogue and its windows, read and built with the first item of its menu.
    OnFirstUse<mirelo::CatalogueActions> Catalogue;
    // The case items of the "Datei" menu with their questions and dialogs, and the title that
    // names the case; the case itself is the tables' (ResultTables::Case).
    mirelo::CaseActions Case;
    // The question before the program ends and the restore at start; it holds no window or
    // table alive and needs none of them when it goes.
    mirelo::SessionGuard Guard;
};

} // namespace mirelo
