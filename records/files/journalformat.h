// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The journal's content: both result tables as JSON and back. Where the file lives, who holds
// it and how it is replaced is records/files/sessionjournal.h. The case file
// (records/files/casefile.h) keeps the tables in the same form under a "format" and version of its
// own.
//
// Format, version 2: UTF-8 JSON, one object:
//   {
//     "format": "mirelo-journal",
//     "version": 2,
//     "tables": [
//       { "mode": 0, "deletedSinceExport": 0,
//         "records": [ { "cells": ["1", "Gedächtnis", "0.90", "100", "0.85", "0.93", "0.08",
//                                   "Praktisch invariant (p<.05)"],
//                        "exported": false } ] },
//       { "mode": 1, "deletedSinceExport": 2,
//         "records": [ { "cells": ["Wortschatz", "62", "50", "10", "57", "67", "P-M-K",
//                                   "durchschnittlich - überdurchschnittlich"],
//                        "exported": false,
//                        "source": { "score": 62, "mean": 50, "sd": 10,
//                                    "reliabilityHundredths": 90,
//                                    "errorProbabilityPercent": 10, "decimals": 0 } } ] }
//     ],
//     "caseFile": "/home/anna/Fälle/Müller.mirelo"
//   }
// "caseFile", when there, is the case file (records/files/casefile.h) the rows were last opened
// from or saved to: an absolute path of at most kMaxCaseFilePathBytes bytes. One that breaks this
// is ignored; the rows come back without their case. It needs no version step: a reader that does
// not know it ignores it and loses only the case's name.
// "mode" is the table's kind (0 invariance, 1 classification); each mode appears at most once,
// a missing one is an empty table. "records" holds at most 100 records in table order, each
// with its eight cells as the table shows them (the row number of an invariance record is its
// first cell), whether the last successful export held it and, for a classification, what it
// was computed from ("source", see SourceJson; a record without it keeps none).
// "deletedSinceExport" counts the exported records deleted after that export. Members a reader
// does not know are ignored.
//
// A reader accepts its own version and older ones. It reads record by record:
// - A file that is no JSON object, carries another "format", a version that is no whole number
//   from 1 on, no "tables" array, a table that breaks its rules (mode, "deletedSinceExport",
//   "records" no array or more than 100 of them) or a key twice outside a record is
//   unreadable as a whole; one of a newer version is not for this program.
// - A record that is no object, has no eight text cells or no "exported" truth value, or holds
//   a key twice, is left out; the others come back.
// - A record whose "source" is there but breaks SourceJson's rules (null, a text, a number out
//   of range, more decimals than kMaxSourceDecimals, a key twice) or does not reproduce the
//   record's cells (SourceReproducesCells) comes back without a source: it cannot be compared.
//
// Version 1 is version 2 without "source": its records are read without a source.
#pragma once

#include "records/recordstore.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace mirelo
{

inline constexpr int kJournalVersion = 2;

// The largest journal this program writes, with room to spare. Each cell holds at most 45
// characters, and JSON writes each in at most 6 bytes (a control character as "\u0001"; other
// characters as UTF-8, at most 4 bytes); a source holds six members, three of them doubles of
// at most 24 characters. That is about 2.5 KiB a record and half a megabyte for two tables of
// 100 records, and a case file's path adds at most 24 KiB; twice that leaves room for a file
// laid out with blanks.
inline constexpr qint64 kMaxCellJsonBytes = 2 + 6 * kMaxTabCellLength;
inline constexpr qint64 kMaxSourceJsonBytes = 256;
inline constexpr qint64 kMaxRecordJsonBytes =
    kTabColumns * (kMaxCellJsonBytes + 1) + 64 + kMaxSourceJsonBytes;
// The longest case file's path a journal keeps, in UTF-8 bytes: the longest path the system
// opens.
inline constexpr qint64 kMaxCaseFilePathBytes = 4096;
inline constexpr qint64 kMaxCaseFileJsonBytes = 16 + 6 * kMaxCaseFilePathBytes;
inline constexpr qint64 kMaxJournalContentBytes =
    2 * (kMaxRecords * (kMaxRecordJsonBytes + 1) + 128) + 128 + kMaxCaseFileJsonBytes;
inline constexpr qint64 kMaxJournalBytes = 2 * kMaxJournalContentBytes;

// The two tables as a journal keeps them: index 0 the invariance table, 1 the classification
// table.
using TableStores = std::array<RecordStore, 2>;

// The files that keep both tables share the format above: the journal and the case file
// (records/files/casefile.h) differ in their "format" name and their versions alone, and read and
// write each record the same way.
struct TablesFileKind {
    QString format;             // the "format" member, e.g. "mirelo-journal"
    int version = 1;            // the version this program writes and the newest it reads
    int firstSourceVersion = 1; // the first version whose records may keep their source
};

QByteArray TablesFileBytes(const TablesFileKind& kind, const TableStores& tables);

// What makes a file unreadable as a whole.
enum class TablesFault {
    None,
    NoJson,         // no JSON object
    OtherFormat,    // another "format", or none
    Newer,          // a version newer than the kind's
    BrokenVersion,  // a version that is no whole number from 1 on
    KeyTwice,       // a key twice outside a record
    NoTableList,    // no "tables" array
    BrokenTable,    // a table that is no object, with a mode that is none or seen before, or no
                    // valid "records" array or "deletedSinceExport"
    TooManyRecords, // a table of more than kMaxRecords records
};

// What is wrong with one record of a readable file.
enum class RecordFault {
    Unreadable,    // no object, not eight text cells, no "exported" truth value
    KeyTwice,      // a key twice in the record outside its source
    SourceBroken,  // a source that breaks SourceJson's rules, or holds a key twice
    SourceDiffers, // a source that does not reproduce the record's cells
};
struct RecordFaultAt {
    int table = 0; // 0 invariance, 1 classification
    int row = 0;   // its number in the file's table, from 1
    RecordFault fault = RecordFault::Unreadable;

    bool operator==(const RecordFaultAt&) const = default;
};

struct TablesReading {
    // Nothing when `fault` makes the file unreadable as a whole. Otherwise both tables, without
    // the records that cannot be read and without the sources that break their rules.
    std::optional<TableStores> tables;
    TablesFault fault = TablesFault::None;
    // BrokenTable: the table's position in "tables", from 1. TooManyRecords: the table's kind
    // number.
    int faultTable = 0;
    int recordCount = 0; // TooManyRecords: how many records that table holds
    // With tables: the records that did not come back whole, by table, each in file order.
    std::vector<RecordFaultAt> recordFaults;
    // With tables: the file's object, for the members of its own kind.
    QJsonObject root;
};
// Reads a file of `kind` by the rules above; a file of an older version of the kind reads as
// well.
TablesReading ReadTablesFile(const TablesFileKind& kind, const QByteArray& bytes);

// The journal's own kind: "mirelo-journal", version kJournalVersion, sources from version 2.
TablesFileKind JournalKind();

// Whether a journal keeps `path` as its case file: an absolute path of at most
// kMaxCaseFilePathBytes bytes in UTF-8, without a NUL character.
bool KeepsAsCaseFile(const QString& path);

// The journal of `tables`; `caseFile` goes in as "caseFile" when KeepsAsCaseFile holds for it.
QByteArray JournalBytes(const TableStores& tables, const QString& caseFile = QString());

// A record of a readable journal that did not come back whole.
struct JournalRowLoss {
    enum class Kind {
        WithoutSource, // back without its calculation: it cannot be compared
        LeftOut,       // not back at all: the record itself cannot be read
    };
    int table = 0; // 0 invariance, 1 classification
    int row = 0;   // its number in the file's table, from 1
    Kind kind = Kind::LeftOut;

    bool operator==(const JournalRowLoss&) const = default;
};

struct JournalReading {
    std::optional<TableStores> tables; // nothing when the bytes are no readable journal
    QString reason;                    // why not, in plain German
    // The journal is well-formed but of a newer version: not broken, only not for this
    // program; it is left as it is for the newer program.
    bool newer = false;
    // With tables: the records that did not come back whole, by table, each in file order.
    std::vector<JournalRowLoss> losses;
    // With tables: the case file the rows belong to ("caseFile"); empty without one.
    QString caseFile;
};
JournalReading ReadJournal(const QByteArray& bytes);

// What a journal holds, in the terms the start decides by.
enum class JournalContent {
    Unreadable,    // no readable journal (ReadJournal gives no tables)
    Newer,         // of a newer version: for the newer program
    NoRows,        // readable, without a record
    NoRowReadable, // records were there, and none can be read
    Rows,          // at least one record comes back
};
JournalContent ContentOf(const JournalReading& reading);

struct JournalSummary {
    JournalContent content = JournalContent::Unreadable;
    QString reason; // with Unreadable: why, as JournalReading::reason; empty otherwise
};
// ContentOf(ReadJournal(bytes)) and its problem, at a fraction of the cost: a journal as this
// program writes it is told from one pass over its bytes that keeps nothing of its records.
// Bytes that pass leaves in doubt (a key twice, an escape other than the short ones, a number
// with an exponent or more than 15 digits, a rule of the format broken, no JSON at all) are
// read in full instead, so that the answer is always ReadJournal's.
JournalSummary SummariseJournal(const QByteArray& bytes);

} // namespace mirelo
