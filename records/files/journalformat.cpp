// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/files/journalformat.h"
#include "records/files/journalformat_p.h"

#include "records/files/fileerrors.h"
#include "records/files/jsonnumber.h"
#include "records/files/jsonscan.h"
#include "records/sourcecheck.h"
#include "records/tablemode.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <utility>

namespace mirelo
{

namespace
{

// The format's keys, for the writer and the reader alike.
namespace key
{
// These strings are the file's own spelling: changing one makes the reader miss that key in files
// already written.
const QString format = QStringLiteral("format");
const QString version = QStringLiteral("version");
const QString tables = QStringLiteral("tables");
const QString mode = QStringLiteral("mode");
const QString deletedSinceExport = QStringLiteral("deletedSinceExport");
const QString records = QStringLiteral("records");
const QString cells = QStringLiteral("cells");
const QString exported = QStringLiteral("exported");
const QString source = QStringLiteral("source");
const QString caseFile = QStringLiteral("caseFile");
} // namespace key

// Records go out in store order and carry no number of their own; a record's place in the array is
// the row number the reader reports faults under. The source key is left out for a record without
// a source, which the reader takes as no source and not as a fault.
QJsonObject TableObject(TableKind kind, const RecordStore& store)
{
    QJsonArray records;
    for (int k = 1; k <= store.RecordCount(); ++k) {
        QJsonArray cells;
        for (const QString& cell : store.Record(k))
            cells.append(cell);
        QJsonObject record{{key::cells, cells}, {key::exported, store.Exported(k)}};
        if (const std::optional<ClassificationSource>& source = store.Source(k))
            record.insert(key::source, SourceJson(*source));
        records.append(record);
    }
    return QJsonObject{{key::mode, KindNumber(kind)},
                       {key::deletedSinceExport, store.DeletedSinceExport()},
                       {key::records, records}};
}

// The meaning of `table` depends on the fault: for BrokenTable it is the position in the list,
// counted from 1; for TooManyRecords it is the table's mode, 0 or 1, and `count` is the number of
// records found.
TablesReading Unreadable(TablesFault fault, int table = 0, int count = 0)
{
    return TablesReading{std::nullopt, fault, table, count, {}, {}};
}

// Where the file holds a key twice: in a record (the table's position in "tables" and the
// record's in "records"), in a record's source, or elsewhere, which breaks the whole file.
struct Duplicates {
    bool elsewhere = false;
    std::set<std::pair<int, int>> records;
    std::set<std::pair<int, int>> sources;
};

// Sorts the scanner's paths by how much damage a repeated key does. The path tables, 0, records, 4
// lands in `records` as {0, 4}; with source as its fifth step it lands in `sources` as {0, 4}; a
// path that ends at tables, 0 sets `elsewhere`. A step with an index of 0 or more is an array
// position, a negative one is a key.
Duplicates FindDuplicates(const std::vector<JsonPath>& paths)
{
    Duplicates found;
    for (const JsonPath& path : paths) {
        const bool inRecord = path.size() >= 4 && path[0].key == key::tables &&
                              path[1].index >= 0 && path[2].key == key::records &&
                              path[2].index < 0 && path[3].index >= 0;
        if (!inRecord) {
            found.elsewhere = true;
            continue;
        }
        // Both positions count from 0, as `t` and `r` do in ReadTablesFile, which looks them up
        // there.
        const std::pair<int, int> where{path[1].index, path[3].index};
        if (path.size() >= 5 && path[4].key == key::source && path[4].index < 0)
            found.sources.insert(where);
        else
            found.records.insert(where);
    }
    return found;
}

// The cells of a record, or nothing when it is no record of eight text cells with its
// "exported".
std::optional<TabRecord> RecordCells(const QJsonValue& item)
{
    if (!item.isObject())
        return std::nullopt;
    const QJsonValue cells = item.toObject().value(key::cells);
    if (!cells.isArray() || cells.toArray().size() != kTabColumns ||
        !item.toObject().value(key::exported).isBool())
        return std::nullopt;
    TabRecord record;
    for (int c = 0; c < kTabColumns; ++c) {
        const QJsonValue cell = cells.toArray().at(c);
        if (!cell.isString())
            return std::nullopt;
        record[c] = TabCell(cell.toString());
    }
    return record;
}

} // namespace

// With `newest` 2, the value 2 is Known, 3 is Newer, and 0, 2.5 or a missing key is Broken. The
// whole-number test comes before the comparison, so 3.5 is Broken and not Newer.
VersionCheck CheckVersion(const QJsonValue& value, int newest)
{
    if (!value.isDouble())
        return VersionCheck::Broken;
    const double version = value.toDouble();
    // Written as a negation so that a NaN, for which every comparison is false, would be Broken
    // too.
    if (!(version >= 1) || version != std::floor(version))
        return VersionCheck::Broken;
    return version > newest ? VersionCheck::Newer : VersionCheck::Known;
}

TablesFileKind JournalKind()
{
    // The 2 is firstSourceVersion: a journal of version 1 is read without sources.
    return TablesFileKind{QStringLiteral("mirelo-journal"), kJournalVersion, 2};
}

namespace
{

// The part both kinds of file share. `tables` is indexed by KindNumber, the same number
// TableObject writes as the mode, so the reader can put each table back by its mode, whatever its
// place in the list.
QJsonObject TablesRoot(const TablesFileKind& kind, const TableStores& tables)
{
    QJsonArray list;
    for (const TableKind table : kTableKinds)
        list.append(TableObject(table, tables[KindNumber(table)]));
    return QJsonObject{
        {key::format, kind.format}, {key::version, kind.version}, {key::tables, list}};
}

} // namespace

QByteArray TablesFileBytes(const TablesFileKind& kind, const TableStores& tables)
{
    return QJsonDocument(TablesRoot(kind, tables)).toJson(QJsonDocument::Compact);
}

// Asked on writing and again on reading, so a path that was written is accepted when read back.
// The limit counts UTF-8 bytes, not characters: "ü" takes two.
bool KeepsAsCaseFile(const QString& path)
{
    return path.startsWith(u'/') && !path.contains(QChar(0)) &&
           path.toUtf8().size() <= kMaxCaseFilePathBytes;
}

QByteArray JournalBytes(const TableStores& tables, const QString& caseFile)
{
    QJsonObject root = TablesRoot(JournalKind(), tables);
    // A path that does not qualify only loses its key; the tables are written all the same.
    if (KeepsAsCaseFile(caseFile))
        root.insert(key::caseFile, caseFile);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// Works from the outside in: JSON, format, version, repeated keys, then table by table. A fault in
// the file or in a table ends the reading with no tables at all, while a fault in a record costs
// only that record or its source and is collected in `faults`.
TablesReading ReadTablesFile(const TablesFileKind& kind, const QByteArray& bytes)
{
    // A number beyond a double's range is read as null: it breaks what holds it, not the file.
    const JsonScan scan = ScanJson(bytes);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(scan.inRange, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return Unreadable(TablesFault::NoJson);
    const QJsonObject root = document.object();
    if (root.value(key::format).toString() != kind.format)
        return Unreadable(TablesFault::OtherFormat);
    switch (CheckVersion(root.value(key::version), kind.version)) {
    case VersionCheck::Known:
        break;
    case VersionCheck::Newer:
        return Unreadable(TablesFault::Newer);
    case VersionCheck::Broken:
        return Unreadable(TablesFault::BrokenVersion);
    }
    // A known version: a whole number from 1 to kind.version.
    const double fileVersion = root.value(key::version).toDouble();
    // A parsed object holds one value per key, so a repeat shows only in the scan. It is judged
    // after the version, so a newer file is reported as Newer even if it repeats a key.
    const Duplicates duplicates = FindDuplicates(scan.duplicateKeys);
    if (duplicates.elsewhere)
        return Unreadable(TablesFault::KeyTwice);

    const QJsonValue list = root.value(key::tables);
    if (!list.isArray())
        return Unreadable(TablesFault::NoTableList);
    TableStores tables;
    std::vector<RecordFaultAt> faults;
    // Guards against two tables of one mode. A mode missing from the list is no fault; its store
    // stays as it was constructed.
    std::array<bool, 2> seen{};
    const QJsonArray tableList = list.toArray();
    for (int t = 0; t < tableList.size(); ++t) {
        const QJsonValue entry = tableList.at(t);
        const QJsonObject table = entry.toObject();
        // The range 0 to 1 keeps `*mode` a valid index for `seen`. An entry that is no object
        // becomes an empty one here and so has no mode.
        const std::optional<int> mode = WholeNumber(table.value(key::mode), 0, 1);
        if (!entry.isObject() || !mode || seen[*mode])
            return Unreadable(TablesFault::BrokenTable, t + 1);
        seen[*mode] = true;
        const QJsonValue records = table.value(key::records);
        const std::optional<int> deleted =
            WholeNumber(table.value(key::deletedSinceExport), 0, 1 << 30);
        if (!records.isArray() || !deleted)
            return Unreadable(TablesFault::BrokenTable, t + 1);
        // Checked before the first record is added, which is why the result of AddRecord can be
        // ignored below.
        if (records.toArray().size() > kMaxRecords)
            return Unreadable(TablesFault::TooManyRecords, *mode,
                              static_cast<int>(records.toArray().size()));
        RecordStore store;
        const QJsonArray recordList = records.toArray();
        for (int r = 0; r < recordList.size(); ++r) {
            const QJsonValue item = recordList.at(r);
            const std::optional<TabRecord> cells = RecordCells(item);
            if (!cells || duplicates.records.count({t, r}) > 0) {
                // The row number is the place in the file, not in the store. If the second of
                // three records is left out, the fault says row 2, and the third becomes record 2
                // of the store.
                faults.push_back(
                    {*mode, r + 1, cells ? RecordFault::KeyTwice : RecordFault::Unreadable});
                continue;
            }
            // Rows of a version before firstSourceVersion keep no source; from then on a row
            // may.
            std::optional<ClassificationSource> source;
            const QJsonValue sourceValue = item.toObject().value(key::source);
            // In an older version a source key is passed over without a fault, even if it is
            // broken or holds a key twice.
            if (fileVersion >= kind.firstSourceVersion && !sourceValue.isUndefined()) {
                source = ReadSource(sourceValue);
                if (!source || duplicates.sources.count({t, r}) > 0) {
                    source.reset();
                    faults.push_back({*mode, r + 1, RecordFault::SourceBroken});
                } else if (!SourceReproducesCells(*source, *cells)) {
                    // The cells win over a source that does not lead to them: the row stays,
                    // without its source.
                    source.reset();
                    faults.push_back({*mode, r + 1, RecordFault::SourceDiffers});
                }
            }
            // At most 100, checked above.
            (void)store.AddRecord(*cells, source, item.toObject().value(key::exported).toBool());
        }
        store.SetDeletedSinceExport(*deleted);
        tables[*mode] = std::move(store);
    }
    // The file may list mode 1 before mode 0, so the faults are put in table order here. The sort
    // must be stable to keep the rows of each table ascending, as the loop found them.
    std::stable_sort(
        faults.begin(), faults.end(),
        [](const RecordFaultAt& a, const RecordFaultAt& b) { return a.table < b.table; });
    // The root goes along so that the caller can read keys of its own, as ReadJournal does with
    // the case file.
    return TablesReading{std::move(tables), TablesFault::None, 0, 0, std::move(faults), root};
}

JournalReading ReadJournal(const QByteArray& bytes)
{
    TablesReading reading = ReadTablesFile(JournalKind(), bytes);
    switch (reading.fault) {
    case TablesFault::None:
        break;
    case TablesFault::OtherFormat:
        return JournalReading{std::nullopt,
                              QStringLiteral("Die Datei ist keine Sicherung von Mirelo."),
                              false,
                              {},
                              {}};
    case TablesFault::Newer:
        return JournalReading{
            std::nullopt,
            QStringLiteral("Die Datei stammt von einer neueren Version von Mirelo."),
            true,
            {},
            {}};
    // Every other fault of the whole file gets the same text; its kind, table and count are not
    // passed on.
    default:
        return JournalReading{std::nullopt, DamagedFileText(), false, {}, {}};
    }
    std::vector<JournalRowLoss> losses;
    for (const RecordFaultAt& fault : reading.recordFaults) {
        // The four record faults shrink to two outcomes: the row is missing, or it is there
        // without its source.
        const bool leftOut =
            fault.fault == RecordFault::Unreadable || fault.fault == RecordFault::KeyTwice;
        losses.push_back(
            {fault.table, fault.row,
             leftOut ? JournalRowLoss::Kind::LeftOut : JournalRowLoss::Kind::WithoutSource});
    }
    // A missing or unsuitable path gives an empty one and counts neither as an error nor as a
    // loss.
    const QString caseFile = reading.root.value(key::caseFile).toString();
    return JournalReading{std::move(reading.tables), QString(), false, std::move(losses),
                          KeepsAsCaseFile(caseFile) ? caseFile : QString()};
}

// The order of the tests matters: a newer file has no tables either and would otherwise count as
// Unreadable. One readable row in either table is enough for Rows, whatever was lost beside it.
JournalContent ContentOf(const JournalReading& reading)
{
    if (reading.newer)
        return JournalContent::Newer;
    if (!reading.tables)
        return JournalContent::Unreadable;
    if (std::any_of(reading.tables->cbegin(), reading.tables->cend(),
                    [](const RecordStore& s) { return s.RecordCount() > 0; }))
        return JournalContent::Rows;
    // Every record that cannot be read is a loss: there were some.
    return reading.losses.empty() ? JournalContent::NoRows : JournalContent::NoRowReadable;
}

JournalSummary SummariseJournal(const QByteArray& bytes)
{
    // When the quick look has an answer, the file is not read in full and no reason is given.
    if (const std::optional<JournalContent> content = QuickJournalContent(bytes))
        return {*content, QString()};
    const JournalReading reading = ReadJournal(bytes);
    const JournalContent content = ContentOf(reading);
    // Only Unreadable passes its reason on; the text for a newer file is dropped, since the
    // content value already says it.
    return {content, content == JournalContent::Unreadable ? reading.reason : QString()};
}

} // namespace mirelo
