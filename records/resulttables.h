// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The results a run collects: the invariance table and the classification table, and the
// journal that keeps a copy of both on disk. It lives as long as the data, longer than any
// window that shows it; the windows are given its models.
#pragma once

#include "journal.h"
#include "recordmodel.h"

#include <QObject>
#include <QString>

namespace mirelo
{

class ResultTables : public QObject
{
    Q_OBJECT

public:
    // `journalFolder` is where the journal is written (JournalFolder() for the program, a
    // folder of its own for a test). Nothing touches the disk before the first change.
    explicit ResultTables(QString journalFolder, QObject* parent = nullptr);
    // The end of the run. An orderly end removes the journal: no row would be lost that no
    // export holds, or the user chose to end anyway (ConfirmEnd). Otherwise the journal stays
    // for the next start.
    ~ResultTables() override;
    ResultTables(const ResultTables&) = delete;
    ResultTables& operator=(const ResultTables&) = delete;

    // Mode 0 the invariance table, mode 1 the classification table.
    RecordModel& Table(int mode) { return mode == 0 ? invariance_ : classification_; }
    const RecordModel& Table(int mode) const { return mode == 0 ? invariance_ : classification_; }
    RecordModel& Invariance() { return invariance_; }
    RecordModel& Classification() { return classification_; }

    // Both tables as the journal keeps them.
    JournalTables Contents() const;
    // Puts the tables of an earlier run in place of the records there are.
    void Restore(const JournalTables& tables);
    // Whether either table differs from what its last export holds.
    bool HasUnexportedChanges() const;

    const QString& JournalFolder() const { return folder_; }
    // The journal written to; empty before the first change.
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

    QString folder_;
    RecordModel invariance_;
    RecordModel classification_;
    SessionJournal journal_;
    bool endConfirmed_ = false;
};

} // namespace mirelo
