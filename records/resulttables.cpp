// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "resulttables.h"

namespace mirelo
{

ResultTables::ResultTables(QString journalFolder, QObject* parent)
    : QObject(parent), folder_(std::move(journalFolder)), journal_(folder_)
{
    invariance_.SetMode(0);
    classification_.SetMode(1);
    for (RecordModel* table : {&invariance_, &classification_})
        connect(table, &RecordModel::recordsChanged, this, &ResultTables::writeJournal);
}

ResultTables::~ResultTables()
{
    // The models are members: they outlive this body whatever else is destroyed when.
    if (endConfirmed_ || !HasUnexportedChanges())
        journal_.Remove();
}

JournalTables ResultTables::Contents() const
{
    return {invariance_.Records(), classification_.Records()};
}

void ResultTables::Restore(const JournalTables& tables)
{
    for (int mode = 0; mode < static_cast<int>(tables.size()); ++mode)
        Table(mode).ReplaceRecords(tables[mode]);
}

bool ResultTables::HasUnexportedChanges() const
{
    return invariance_.Records().HasUnexportedChanges() ||
           classification_.Records().HasUnexportedChanges();
}

void ResultTables::writeJournal()
{
    // A change after a confirmed end that did not end the program (a session end cancelled by
    // another program) needs a new question.
    endConfirmed_ = false;
    const FileResult written = journal_.Write(JournalBytes(Contents()));
    if (!written)
        emit journalWriteFailed(written.error);
}

} // namespace mirelo
