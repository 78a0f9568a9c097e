// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The results a run collects: the invariance table and the classification table, the case they
// belong to (records/opencase.h), and the journal that keeps a copy of both tables and the case's
// file on disk. It lives as long as the data, longer than any window that shows it; the windows
// are given its models.
#pragma once

#include "records/files/journalwriter.h"
#include "records/files/sessionjournal.h"
#include "records/opencase.h"
#include "records/recordmodel.h"

#include <QObject>
#include <QString>

#include <memory>

namespace mirelo
{

class ResultTables : public QObject
{
    Q_OBJECT

public:
    // `journalFolder` is where the journal is written (JournalFolder() for the program, a
    // folder of its own for a test). Nothing touches the disk before the first change.
    explicit ResultTables(QString journalFolder, QObject* parent = nullptr);
    // The end of the run: the last change is written first. An orderly end then removes the
    // journal: no row would be lost that no export holds, or the user chose to end anyway
    // (ConfirmEnd). Otherwise the journal stays for the next start.
    ~ResultTables() override;
    ResultTables(const ResultTables&) = delete;
    ResultTables& operator=(const ResultTables&) = delete;

    RecordModel& Table(TableKind kind)
    {
        return kind == TableKind::Invariance ? invariance_ : classification_;
    }
    const RecordModel& Table(TableKind kind) const
    {
        return kind == TableKind::Invariance ? invariance_ : classification_;
    }
    RecordModel& Invariance() { return invariance_; }
    RecordModel& Classification() { return classification_; }

    // Both tables as the journal keeps them.
    TableStores Contents() const;
    // Puts the tables of an earlier run in place of the records there are.
    void Restore(const TableStores& tables);
    // Restores the tables `earlier` holds and takes over the journal: it stays, locked by this
    // program, until a journal of this program holding its rows is written and synced, and
    // only then is removed; if the program ends before that, it stays for the next start (an
    // orderly end, which loses nothing the user wants, removes it too). So the rows are in one
    // journal at any moment, and no other program offers them meanwhile.
    // `caseFile`: the case file the rows belong to, empty for none. The case then knows what its
    // file holds now, which tells what is unsaved. A file that is gone is named still (saving
    // writes it anew); one that is there but cannot be opened (damaged, of a newer version) is
    // not saved over without a question, so the rows then belong to no case.
    void TakeOver(const TableStores& tables, const QString& caseFile,
                  std::unique_ptr<EarlierJournal> earlier);
    // The rows of both tables that no export holds: ending now would lose them. Rows deleted
    // after an export lose nothing.
    int UnexportedCount() const;

    // The case the rows belong to: its file, what the file holds, and what the tables hold that
    // it does not. The journal keeps the case's file, so that rows restored after a crash know
    // their case again.
    const OpenCase& Case() const { return case_; }
    // The rows belong to the case file at `path` (an absolute path; empty: to none), which holds
    // `saved`. A new file is written to the journal at once.
    void SetCase(const QString& path, TableStores saved);

    const QString& JournalFolder() const { return folder_; }
    // Every change is written to the journal on a thread of its own (JournalWriter); this waits
    // until the last one is on the disk and answers how its write went.
    FileResult FlushJournal() { return journal_.Flush(); }
    // The journal written to; empty before the first change has been written.
    QString JournalPath() const { return journal_.FilePath(); }

    // The user chose to end although rows would be lost: the end removes the journal. A later
    // change takes this back.
    void ConfirmEnd() { endConfirmed_ = true; }
    bool EndConfirmed() const { return endConfirmed_; }

signals:
    // A change could not be written to the journal; `error` says why, in German.
    void journalWriteFailed(const QString& error);

private:
    void writeJournal();
    void journalWritten(quint64 number);

    QString folder_;
    OpenCase case_{*this};
    RecordModel invariance_;
    RecordModel classification_;
    JournalWriter journal_;
    std::unique_ptr<EarlierJournal> earlier_; // taken over, until this run's journal holds it
    quint64 takenOverIn_ = 0;                 // the journal content that first holds its rows
    quint64 submitted_ = 0;                   // the newest journal content
    bool endConfirmed_ = false;
};

} // namespace mirelo
