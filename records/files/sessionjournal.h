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
// The content's format is records/files/journalformat.h: read row by row, so that one damaged row
// costs only itself; a kept calculation has at most kMaxSourceDecimals decimals (323, the most a
// classification can have) and a journal file at most kMaxJournalBytes (twice the largest the
// program writes).
#pragma once

#include "records/files/filereplace.h"
#include "records/files/journalformat.h"
#include "records/recordstore.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

class QLockFile;

namespace mirelo
{

// How long a journal that could not be read is kept after it was set aside.
inline constexpr int kSetAsideDays = 30;
// Reads the journal file at `path` the way EarlierJournal::Read does, without taking it.
JournalReading ReadJournalFile(const QString& path);
// What it holds, as EarlierJournal::Summarise tells it.
JournalSummary SummariseJournalFile(const QString& path);

// The journals in `folder` that were set aside (EarlierJournal::SetAside) more than
// kSetAsideDays days before `now`, read from their names alone (the time of setting aside is
// in the name; a name without one counts from the file's last change).
QStringList ExpiredSetAside(const QString& folder, const QDateTime& now);
// Removes those; answers how many.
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
    // What Read would make of it, without keeping its records (SummariseJournal): enough to
    // decide what becomes of a journal that is not offered.
    JournalSummary Summarise() const;
    // Deletes the file (and a ".new" beside it); one marked by MarkIncomplete is set aside
    // instead (SetAside).
    void Remove();
    // Some of the journal's rows cannot be restored (JournalReading::losses): whatever ends
    // it, restored or thrown away, keeps the file aside for kSetAsideDays days.
    void MarkIncomplete() { incomplete_ = true; }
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
    bool incomplete_ = false;
};

} // namespace mirelo
