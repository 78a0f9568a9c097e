// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/files/casefile.h"

#include "records/files/fileerrors.h"
#include "records/files/fileread.h"
#include "records/report/wording.h"
#include "records/tablemode.h"

#include <QFileInfo>

#include <vector>

namespace mirelo
{

namespace
{

// Turns the result tables into the bytes of a case file and back, and compares tables to tell what
// a save holds. Reading runs from ReadCaseFile, which fetches the bytes, to ReadCase, which has
// ReadTablesFile parse them and turns a fault into a German reason without tables. Writing runs
// from WriteCaseFile through CaseBytes; both directions take format name and version from
// CaseKind. The comparisons touch no file and count records from 1.
CaseReading Refused(const QString& problem)
{
    return CaseReading{std::nullopt, problem};
}

// The number is cast unchecked, so it may name no known kind; the title is then empty and the
// empty optional is not read.
QString TableTitle(int kindNumber)
{
    const std::optional<TableMode> mode = TableModeFor(static_cast<TableKind>(kindNumber));
    return mode ? Quoted(mode->title) : QString();
}

// The damage text followed by what is damaged.
QString Damaged(const QString& what)
{
    return DamagedFileText() + QLatin1Char(' ') + what;
}

QString RecordProblem(const RecordFaultAt& at)
{
    // Ends with a space because each case below goes on with the same sentence. There arg() fills
    // only the literal, before the + joins it on, so a percent sign in the title is not taken for
    // a place marker.
    const QString where = QStringLiteral("In der Tabelle %1 ").arg(TableTitle(at.table));
    const QString row = RowName(QString(), at.row);
    switch (at.fault) {
    case RecordFault::Unreadable:
        return Damaged(where + QStringLiteral("ist %1 nicht lesbar.").arg(row));
    case RecordFault::KeyTwice:
        return Damaged(where + QStringLiteral("enthält %1 einen Eintrag doppelt.").arg(row));
    case RecordFault::SourceBroken:
        return Damaged(
            where +
            QStringLiteral("ist die gespeicherte Berechnung von %1 nicht lesbar.").arg(row));
    case RecordFault::SourceDiffers:
        return Damaged(where + QStringLiteral("passt die gespeicherte Berechnung von %1 nicht "
                                              "zu den Werten der Zeile.")
                                   .arg(row));
    }
    // Reached only when the fault is none of the cases above: the general text then stands without
    // table or row.
    return DamagedFileText();
}

} // namespace

TablesFileKind CaseKind()
{
    // Every version of the case file may keep a record's calculation.
    return TablesFileKind{QStringLiteral("mirelo-case"), kCaseVersion, 1};
}

QByteArray CaseBytes(const TableStores& tables)
{
    return TablesFileBytes(CaseKind(), tables);
}

CaseReading ReadCase(const QByteArray& bytes)
{
    TablesReading reading = ReadTablesFile(CaseKind(), bytes);
    switch (reading.fault) {
    case TablesFault::None:
        break;
    case TablesFault::NoJson:
        return Refused(Damaged(QStringLiteral("Sie enthält keinen lesbaren Fall.")));
    case TablesFault::OtherFormat:
        return Refused(QStringLiteral("Die Datei ist kein Fall von Mirelo."));
    case TablesFault::Newer:
        return Refused(QStringLiteral("Der Fall stammt von einer neueren Version von Mirelo und "
                                      "kann mit dieser nicht geöffnet werden."));
    case TablesFault::BrokenVersion:
        return Refused(Damaged(QStringLiteral("Ihre Versionsangabe ist ungültig.")));
    case TablesFault::KeyTwice:
        return Refused(Damaged(QStringLiteral("Sie enthält einen Eintrag doppelt.")));
    case TablesFault::NoTableList:
        return Refused(Damaged(QStringLiteral("Die Liste der Tabellen fehlt.")));
    case TablesFault::BrokenTable:
        // The field faultTable is printed here as the number it is, while TooManyRecords below
        // hands it to TableTitle as a kind.
        return Refused(
            Damaged(QStringLiteral("Die %1. Tabelle ist ungültig.").arg(reading.faultTable)));
    case TablesFault::TooManyRecords:
        return Refused(QStringLiteral("Die Tabelle %1 enthält %2 Zeilen; eine Tabelle fasst "
                                      "höchstens %3. Der Fall wird nicht gekürzt geöffnet.")
                           .arg(TableTitle(reading.faultTable))
                           .arg(reading.recordCount)
                           .arg(kMaxRecords));
    }
    // Broken records are listed apart from the file's own fault, so TablesFault::None alone does
    // not mean a whole case. Only the first one is named.
    if (!reading.recordFaults.empty())
        return Refused(RecordProblem(reading.recordFaults.front()));
    return CaseReading{std::move(reading.tables), QString()};
}

bool SameTable(const RecordStore& a, const RecordStore& b, TableCompare compare)
{
    const bool everything = compare == TableCompare::Everything;
    // Equal lengths are settled first, since the loop below asks both stores for records up to the
    // count of `a`.
    if (a.RecordCount() != b.RecordCount() ||
        (everything && a.DeletedSinceExport() != b.DeletedSinceExport()))
        return false;
    for (int k = 1; k <= a.RecordCount(); ++k) {
        if (a.Record(k) != b.Record(k) || a.Source(k) != b.Source(k) ||
            (everything && a.Exported(k) != b.Exported(k)))
            return false;
    }
    return true;
}

bool SameRows(const TableStores& a, const TableStores& b)
{
    // Tables are paired by index up to the size of `a`, so `b` must hold at least as many.
    for (std::size_t t = 0; t < a.size(); ++t) {
        if (!SameTable(a[t], b[t], TableCompare::Rows))
            return false;
    }
    return true;
}

int RowsOnlyIn(const RecordStore& now, const RecordStore& saved)
{
    std::vector<bool> matched(static_cast<std::size_t>(saved.RecordCount()), false);
    int only = 0;
    for (int k = 1; k <= now.RecordCount(); ++k) {
        // Skipped before matching, so an exported row uses up no saved one: with A (exported) and
        // A now and one A saved, the second A still finds its partner and the answer is 0.
        if (now.Exported(k))
            continue;
        bool found = false;
        for (int j = 1; j <= saved.RecordCount() && !found; ++j) {
            // A saved row is spent once matched. With A, A, B now, none exported, and A, B saved,
            // the second A finds its like taken and counts, so the answer is 1.
            found = !matched[j - 1] && now.Record(k) == saved.Record(j) &&
                    now.Source(k) == saved.Source(j);
            if (found)
                matched[j - 1] = true;
        }
        if (!found)
            ++only;
    }
    return only;
}

FileResult WriteCaseFile(const QString& path, const TableStores& tables)
{
    FileWriteOptions options;
    options.durability = Durability::PowerCut;
    // Counts only for a file that is new; the process's umask can narrow it further.
    options.newFileMode = 0600;
    // A save killed between naming its new file and renaming it left a full copy of the
    // client data; it goes now.
    RemoveLeftTemporaries(QFileInfo(path).absolutePath());
    return WriteFileReplacing(path, CaseBytes(tables), options);
}

CaseReading ReadCaseFile(const QString& path)
{
    RemoveLeftTemporaries(QFileInfo(path).absolutePath());
    const FileReading file = ReadRegularFile(path, kMaxCaseBytes, LinkRule::Follow);
    // Must come before the test for missing bytes: a file that is too large has no bytes either,
    // and its reason is empty.
    if (file.tooLarge)
        return Refused(QStringLiteral("Die Datei ist zu groß für einen Fall von Mirelo."));
    if (!file.bytes)
        return Refused(file.reason);
    return ReadCase(*file.bytes);
}

} // namespace mirelo
