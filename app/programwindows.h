// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's four windows, created once in the order the program needs them and living
// until it ends; the secondary windows are only shown and hidden.
#pragma once

#include "infowindow.h"
#include "mainprog.h"
#include "sessionguard.h"
#include "tabelle.h"

namespace mirelo
{

struct ProgramWindows {
    ProgramWindows();

    mirelo::TMainProg MainProg;  // created first: its creation sets up the calculation state
    TFInfo FInfo;                // information window, hidden
    mirelo::TFTabelle FTabelle;  // invariance table (mode 0), hidden
    mirelo::TFTabelle FTabelle2; // classification table (mode 1), hidden
    // The journal of both tables and the question before the program ends; created last, so
    // that it goes first and still sees the tables.
    mirelo::SessionGuard Guard;
};

} // namespace mirelo
