// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/resulttables.h"

#include "records/files/casefile.h"

#include <QFileInfo>

namespace mirelo
{

ResultTables::ResultTables(QString journalFolder, QObject* parent)
    : QObject(parent), folder_(std::move(journalFolder)), journal_(folder_)
{
    invariance_.SetMode(TableKind::Invariance);
    classification_.SetMode(TableKind::Classification);
    for (RecordModel* table : {&invariance_, &classification_})
        connect(table, &RecordModel::recordsChanged, this, &ResultTables::writeJournal);
    connect(&journal_, &JournalWriter::writeFailed, this, &ResultTables::journalWriteFailed);
    connect(&journal_, &JournalWriter::written, this, &ResultTables::journalWritten);
}

ResultTables::~ResultTables()
{
    // The models and the writer are members: they outlive this body whatever else is destroyed
    // when. The writer's own end writes what still waits.
    if (endConfirmed_ || UnexportedCount() == 0) {
        journal_.Remove();
        if (earlier_)
            earlier_->Remove();
    } else if (earlier_ && journal_.Flush()) {
        earlier_->Remove(); // written at the very end
    }
}

TableStores ResultTables::Contents() const
{
    return {invariance_.Records(), classification_.Records()};
}

void ResultTables::Restore(const TableStores& tables)
{
    for (const TableKind kind : kTableKinds)
        Table(kind).ReplaceRecords(tables[KindNumber(kind)]);
}

void ResultTables::TakeOver(const TableStores& tables, const QString& caseFile,
                            std::unique_ptr<EarlierJournal> earlier)
{
    earlier_ = std::move(earlier);
    case_.SetFilePath(caseFile);
    Restore(tables);
    takenOverIn_ = submitted_;
    // At start, once: worth waiting for the disk, so that the old journal goes at once.
    if (journal_.Flush())
        journalWritten(takenOverIn_);
    if (caseFile.isEmpty())
        return;
    CaseReading reading = ReadCaseFile(caseFile);
    if (reading.tables)
        SetCase(caseFile, std::move(*reading.tables));
    else if (!QFileInfo::exists(caseFile))
        SetCase(caseFile, TableStores());
    else
        SetCase(QString(), TableStores());
}

void ResultTables::SetCase(const QString& path, TableStores saved)
{
    case_.SetSaved(std::move(saved));
    if (path == case_.FilePath())
        return;
    case_.SetFilePath(path);
    writeJournal();
}

void ResultTables::journalWritten(quint64 number)
{
    if (earlier_ && number >= takenOverIn_) {
        earlier_->Remove();
        earlier_.reset();
    }
}

int ResultTables::UnexportedCount() const
{
    return invariance_.Records().UnexportedCount() + classification_.Records().UnexportedCount();
}

void ResultTables::writeJournal()
{
    // A change after a confirmed end that did not end the program (a session end cancelled by
    // another program) needs a new question.
    endConfirmed_ = false;
    submitted_ = journal_.Submit(JournalBytes(Contents(), case_.FilePath()));
}

} // namespace mirelo
