// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The case the result tables belong to: the case file (records/files/casefile.h) they were last
// opened from or saved to, and what that file holds. It decides what the program asks by:
// whether rows would be lost that the file does not hold, how many of them each table has, and
// whether the tables are what the file holds. The tables (ResultTables) own it and alone change
// it, since a new file is written to their journal at once; the windows ask it.
#pragma once

#include "records/files/casefile.h"
#include "records/files/journalformat.h"
#include "records/tablemode.h"

#include <QString>

#include <utility>

namespace mirelo
{

class ResultTables;

class OpenCase
{
public:
    // The case of `tables`, which outlive it. It starts without a file, holding empty tables.
    explicit OpenCase(const ResultTables& tables) : tables_(tables) {}

    // The case file as an absolute path; empty while the rows belong to none.
    const QString& FilePath() const { return path_; }
    // What the case file holds, or empty tables without one.
    const TableStores& Saved() const { return saved_; }

    // Whether the tables are what the case file holds, by `compare` (SameTable); without a file,
    // whether they are empty.
    bool MatchesSaved(TableCompare compare) const;
    // Whether the tables hold rows that the case file does not (or rows, without a case file):
    // ending the program or replacing the rows would lose them unless an export holds them.
    bool HasUnsavedRows() const { return !MatchesSaved(TableCompare::Rows); }
    // How many rows of the table of `kind` neither the last export nor the case file holds
    // (RowsOnlyIn); without a file, the rows no export holds.
    int RowsOnlyHere(TableKind kind) const;
    // Whether the case file no longer holds what this program last opened from it or saved to
    // it: another program (a second window of this one, on another machine too) saved over it,
    // or damaged it. Saving over it then would lose that program's rows without a word. The
    // file is read and its tables compared with Saved() in the case file's own bytes
    // (CaseBytes), so a save of the same rows counts as no change; a file that is gone is no
    // change either (saving writes it anew and loses nothing).
    bool FileChangedElsewhere() const;

    // For the tables, which write a new file to their journal (ResultTables::SetCase).
    void SetFilePath(QString path) { path_ = std::move(path); }
    void SetSaved(TableStores saved) { saved_ = std::move(saved); }

private:
    const ResultTables& tables_;
    QString path_;
    TableStores saved_;
};

} // namespace mirelo
