// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The case items of the main window's "Datei" menu: a new case, opening and saving a case file
// (records/files/casefile.h), the questions and dialogs they need, and the window's title, which
// names the case. What the case holds and what is unsaved, the tables' case decides
// (records/opencase.h).
#pragma once

#include "app/mainprog.h"
#include "records/files/journalformat.h"

#include <QObject>
#include <QString>

namespace mirelo
{

class ResultTables;

class CaseActions : public QObject
{
    Q_OBJECT

public:
    // `tables`: the rows a case holds; `main`: the window whose title names the case and over
    // which the questions and dialogs appear. Both outlive the actions.
    CaseActions(ResultTables& tables, TMainProg& main);

    void Run(CaseCommand command);
    // "Neuer Fall": both tables emptied, after the question about unsaved rows.
    void New();
    // "Fall öffnen …": the question about unsaved rows, the file's name, then OpenFile.
    void Open();
    // "Fall speichern": into the case's file, or as "Fall speichern unter …" without one. When
    // another program changed the file since this one opened or saved it, the user chooses:
    // save under another name (the default), overwrite, or cancel. Answers whether the case
    // was saved.
    bool Save();
    bool SaveAs();
    // The case file named on the command line: the question about unsaved rows (rows restored
    // from an earlier run), then OpenFile.
    void OpenNamed(const QString& path);
    // Puts the case file at `path` in place of both tables; a file that cannot be opened
    // leaves the tables as they are and is shown in an error box. No question is asked: the
    // caller asks first. Answers whether it was opened.
    bool OpenFile(const QString& path);

    // Rows were restored from an earlier run's journal with the case they belonged to
    // (ResultTables::TakeOver): the title names the case again and marks what is unsaved.
    void Restored();

private:
    // Before the rows are replaced: true when none would be lost, or the user saved them or
    // chose to discard them.
    bool mayReplaceRows();
    bool saveTo(const QString& path);
    // The case is the file at `path` (empty: none), holding `saved`.
    void setCase(const QString& path, TableStores saved);
    // The title: the window's caption, the case's file name and the mark of unsaved changes.
    void showState();
    // Where the save dialog starts: the case's file, or "Fall <date>.mirelo" (ISO date, a
    // number added when that file exists) in the user's documents folder.
    QString saveStart() const;

    ResultTables& tables_; // with the case they belong to
    TMainProg& main_;
};

} // namespace mirelo
