// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The case items of the main window's "Datei" menu: a new case, opening and saving a case file
// (records/files/casefile.h), and what the window's title and the quit question know of it.
#pragma once

#include "app/mainprog.h"
#include "records/files/casefile.h"
#include "records/files/journalformat.h"
#include "records/tablemode.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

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
    // "Fall speichern": into the case's file, or as "Fall speichern unter …" without one.
    // Answers whether the case was saved.
    bool Save();
    bool SaveAs();
    // The case file named on the command line: the question about unsaved rows (rows restored
    // from an earlier run), then OpenFile.
    void OpenNamed(const QString& path);
    // Puts the case file at `path` in place of both tables; a file that cannot be opened
    // leaves the tables as they are and is shown in an error box. No question is asked: the
    // caller asks first. Answers whether it was opened.
    bool OpenFile(const QString& path);

    // Rows were restored from an earlier run's journal, with the case file they belonged to
    // (ResultTables::CaseFile): the title names it again, and what it holds tells what is
    // unsaved. A file that is gone is named still (saving writes it anew); one that is there
    // but cannot be opened (damaged, of a newer version) is not saved over without a question,
    // so the rows then belong to no case.
    void Restored();

    // Whether the tables hold rows that the case file does not (or rows, without a case file):
    // ending the program or replacing the rows would lose them unless an export holds them.
    bool HasUnsavedRows() const;
    // How many rows of the table of `kind` neither the last export nor the case's file holds
    // (RowsOnlyIn); without a file, the rows no export holds.
    int RowsOnlyHere(TableKind kind) const;
    // The case's file; empty while the rows belong to no file.
    const QString& FilePath() const;

    // Where the names of the files to open (save false) and to save to (save true) come from;
    // nothing when the user cancels. The program asks with the file dialogs, starting in
    // `start` (a folder or a proposed file); a test answers.
    using FileQuestion =
        std::function<std::optional<QString>(QWidget* parent, bool save, const QString& start)>;
    void SetFileQuestion(FileQuestion question) { fileQuestion_ = std::move(question); }

private:
    // Before the rows are replaced: true when none would be lost, or the user saved them or
    // chose to discard them.
    bool mayReplaceRows();
    bool saveTo(const QString& path);
    // The case is the file at `path` (empty: none), holding `saved`.
    void setCase(const QString& path, TableStores saved);
    // Whether the tables are what the case's file holds, by `compare`; without a file, whether
    // they are empty.
    bool matchesSaved(TableCompare compare) const;
    void showState();
    // Where a dialog starts: the case's file, or the user's documents folder.
    QString dialogStart() const;

    ResultTables& tables_; // its CaseFile is the case's file
    TMainProg& main_;
    TableStores saved_; // what the case's file holds, or empty tables without one
    FileQuestion fileQuestion_;
};

} // namespace mirelo
