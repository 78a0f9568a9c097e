// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The case file: both result tables saved by the user, to be opened again another day. It holds
// the names and scores of a client, so the program writes one only where the user chose, and a
// new one for the user alone (mode 600).
//
// Format, version 1: the journal's (records/files/journalformat.h) under its own name,
//   { "format": "mirelo-case", "version": 1, "tables": [ ... ] }
// with the same tables and records: every record's eight cells, whether the last export held it
// and the calculation it keeps, and each table's "deletedSinceExport". Members a reader does
// not know are ignored. The suggested ending is ".mirelo".
//
// Unlike a journal, which gives back what it can after a crash, a case file is read whole or
// not at all: the user opens it to go on with exactly what was saved. A file of a newer version,
// a damaged one or one with a table of more than kMaxRecords records is refused with a German
// reason naming what is wrong, and the file is left as it is.
#pragma once

#include "records/files/filereplace.h"
#include "records/files/journalformat.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace mirelo
{

inline constexpr int kCaseVersion = 1;
// The largest case file read: that of the largest journal.
inline constexpr qint64 kMaxCaseBytes = kMaxJournalBytes;

// The case file's kind: "mirelo-case", version kCaseVersion.
TablesFileKind CaseKind();

QByteArray CaseBytes(const TableStores& tables);

struct CaseReading {
    std::optional<TableStores> tables; // nothing when the file cannot be opened as a case
    QString reason;                    // why not, German whole sentences
};

// Reads what CaseBytes wrote. Every record comes back with every field, or the file is refused:
//   another "format"                -> "Die Datei ist kein Fall von Mirelo."
//   "version": 2                    -> "Der Fall stammt von einer neueren Version von Mirelo
//                                       und kann mit dieser nicht geöffnet werden."
//   a table of 101 records          -> "Die Tabelle „Invarianzberechnung nach Huber“ enthält
//                                       101 Zeilen; eine Tabelle fasst höchstens 100. ..."
//   record 3 of the classifications
//   with seven cells                -> "Die Datei ist unvollständig oder beschädigt. In der
//                                       Tabelle „Klassifikation …“ ist Zeile 3 nicht lesbar."
CaseReading ReadCase(const QByteArray& bytes);

// Whether `a` and `b` hold the same rows: each table the same records in the same order, with
// the same cells and the same kept calculation. What the last export held is not compared: an
// export loses no row.
bool SameRows(const TableStores& a, const TableStores& b);
// What two tables are compared by: their rows alone (SameRows), or everything a case file holds
// of them, what the last export held included (a file of `a` would be the same as one of `b`).
enum class TableCompare { Rows, Everything };
// Whether the tables `a` and `b` are the same by `compare`. Tables of different lengths are told
// apart at once.
bool SameTable(const RecordStore& a, const RecordStore& b, TableCompare compare);

// How many records of `now` neither the last export nor `saved` holds: ending without saving
// loses them. Each record of `saved` stands for one record of `now` with the same cells and
// kept calculation, wherever it is in the table.
int RowsOnlyIn(const RecordStore& now, const RecordStore& saved);

// Saves both tables at `path` with WriteFileReplacing: a failed save leaves the earlier file as
// it was, and a file that is new is the user's alone (600); an existing one keeps its mode.
// Saving and reading a case both first clear its folder of the temporary files a save killed
// midway left there (RemoveLeftTemporaries): each would be a full copy of client data.
[[nodiscard]] FileResult WriteCaseFile(const QString& path, const TableStores& tables);

// Reads the case file at `path` (a symbolic link to it is followed), at most kMaxCaseBytes. The
// file itself is only read.
CaseReading ReadCaseFile(const QString& path);

} // namespace mirelo
