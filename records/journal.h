// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The journal: a copy of both result tables on disk, rewritten after every change, so that a
// crash, a killed session or a power cut loses no collected row. An orderly end removes it;
// the next start offers to restore the journal of a run that ended otherwise.
//
// Where: $XDG_STATE_HOME/mirelo/ (an absolute XDG_STATE_HOME only; otherwise
// ~/.local/state/mirelo/). The journal holds names and scores of clients, which are health
// data: the folder is made with mode 700, every file in it (journal, ".new", lock) with 600. Each
// running program writes a file of its own, "journal-<process id>-<milliseconds since 1970>.json",
// and holds the lock file of the same name with ".lock" appended (QLockFile) for as long as it
// runs. A journal whose lock nobody holds (no lock file, or one left by a program that no longer
// runs) belongs to an earlier run.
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
//         "records": [ { "cells": ["Wortschatz", "62", "50", "10", "58", "66", "P-M-K",
//                                   "überdurchschnittlich"],
//                        "exported": false,
//                        "source": { "score": 62, "mean": 50, "sd": 10,
//                                    "reliabilityHundredths": 90,
//                                    "errorProbabilityPercent": 10, "decimals": 0 } } ] }
//     ]
//   }
// "mode" is the table's kind (0 invariance, 1 classification); each mode appears at most once,
// a missing one is an empty table. "records" holds at most 100 records in table order, each
// with its eight cells as the table shows them (the row number of an invariance record is its
// first cell), whether the last successful export held it and, for a classification, what it
// was computed from ("source", see SourceJson; a record without it keeps none).
// "deletedSinceExport" counts the exported records deleted after that export. A reader accepts
// its own version and older ones; a file of a newer version, or one that breaks these rules, is
// unreadable and is set aside. Members a reader does not know are ignored.
//
// Version 1 is version 2 without "source": its records are read without a source.
#pragma once

#include "records/filereplace.h"
#include "records/tabrecord.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <array>
#include <memory>
#include <optional>

class QLockFile;

namespace mirelo
{

inline constexpr int kJournalVersion = 2;
// How long a journal that could not be read is kept after it was set aside.
inline constexpr int kSetAsideDays = 30;
// The largest journal file read. Two tables of 100 rows take at most about half a megabyte
// (every character escaped); anything larger is no journal of this program.
inline constexpr qint64 kMaxJournalBytes = 8 << 20;

// The two tables as a journal keeps them: index 0 the invariance table, 1 the classification
// table.
using JournalTables = std::array<RecordStore, 2>;

QByteArray JournalBytes(const JournalTables& tables);

struct JournalReading {
    std::optional<JournalTables> tables; // nothing when the bytes are no readable journal
    QString problem;                     // why not, in plain German
    // The journal is well-formed but of a newer version: not broken, only not for this
    // program; it is left as it is for the newer program.
    bool newer = false;
};
JournalReading ReadJournal(const QByteArray& bytes);

// Reads the journal file at `path` the way EarlierJournal::Read does, without taking it.
JournalReading ReadJournalFile(const QString& path);

// Removes the journals in `folder` that were set aside (EarlierJournal::SetAside) more than
// kSetAsideDays days before `now`; answers how many.
int RemoveOldSetAside(const QString& folder, const QDateTime& now);

// The journal folder: $XDG_STATE_HOME/mirelo, or ~/.local/state/mirelo when XDG_STATE_HOME is
// unset, empty or relative.
QString JournalFolder();

// The journal of the running program. Nothing touches the disk before the first Write.
class SessionJournal
{
public:
    explicit SessionJournal(QString folder);
    ~SessionJournal(); // releases the lock and leaves the file: the next start finds it
    SessionJournal(const SessionJournal&) = delete;
    SessionJournal& operator=(const SessionJournal&) = delete;

    // Replaces the journal's content with `bytes`, atomically (WriteFileReplacing, through
    // "<journal>.new"): the file holds either the old or the new content, never a part. The
    // first call creates the folder, takes the lock and picks the file name. A failure says
    // why in German sentences.
    [[nodiscard]] FileResult Write(const QByteArray& bytes);
    // Removes the file and its lock: the orderly end of the program.
    void Remove();
    // The file written to; empty before the first successful Write.
    QString FilePath() const { return path_; }

private:
    FileResult Open();

    QString folder_;
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

// A journal of an earlier run that this program cannot take over, and why.
struct WaitingJournal {
    QString path;
    QString reason; // German sentences
};

// A journal left behind by an earlier run, held by this program's lock while it decides.
class EarlierJournal
{
public:
    // The journals in `folder` that no running program holds, newest first, each now locked by
    // this program. Looks at nothing but the folder's listing when there are none.
    //
    // A journal whose lock cannot be taken although no program of this machine runs with it
    // goes to `waiting` with the reason: the folder cannot be written, the lock belongs to a
    // program on another machine, or the lock is no lock file (a folder, say). A lock that is
    // provably stale (empty or garbled for longer than a program needs to write it) is taken
    // over. Journals of programs running here are neither found nor waiting.
    //
    // A program that ended between writing "<journal>.new" and renaming it left its newest
    // rows there: a complete ".new" newer than its journal takes the journal's place now, so
    // that it is what the journal offers; one cut off while it was written is named by
    // TornNew().
    static std::vector<std::unique_ptr<EarlierJournal>>
    Find(const QString& folder, std::vector<WaitingJournal>* waiting = nullptr);

    EarlierJournal(QString path, std::unique_ptr<QLockFile> lock);
    ~EarlierJournal(); // releases the lock, the file stays

    const QString& Path() const { return path_; }
    // Whether the journal's file is there (a program that died during its first write leaves
    // only a ".new").
    bool Exists() const;
    // Reads only a regular file (no link is followed, nothing blocks) of at most
    // kMaxJournalBytes; anything else is unreadable.
    JournalReading Read() const;
    // Deletes the file (and a ".new" beside it).
    void Remove();
    // Renames the file to "<name>.broken-<yyyyMMdd-HHmmss>" (a number added if that exists),
    // readable by the user alone, and answers the new path, or an empty text when the rename
    // fails. A start kSetAsideDays days later removes it (RemoveOldSetAside).
    QString SetAside();

    // The journal's ".new" when it was cut off while it was written; empty otherwise.
    const QString& TornNew() const { return tornNew_; }
    // Sets the torn ".new" aside as SetAside does the journal.
    QString SetAsideTornNew();

private:
    void completeInterruptedWrite();
    static QString SetAsideFile(const QString& path);

    QString path_;
    QString tornNew_;
    std::unique_ptr<QLockFile> lock_;
};

} // namespace mirelo
