// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/journalformat.h"

#include "records/jsonnumber.h"
#include "records/jsonscan.h"
#include "records/sourcecheck.h"
#include "records/tablemodes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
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
const QString format = QStringLiteral("format");
const QString version = QStringLiteral("version");
const QString tables = QStringLiteral("tables");
const QString mode = QStringLiteral("mode");
const QString deletedSinceExport = QStringLiteral("deletedSinceExport");
const QString records = QStringLiteral("records");
const QString cells = QStringLiteral("cells");
const QString exported = QStringLiteral("exported");
const QString source = QStringLiteral("source");
} // namespace key

const QString kFormat = QStringLiteral("mirelo-journal");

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

// The versions a reader knows, 1 up to kJournalVersion; every check of the version is here.
// The value's range is checked before it is converted, so that no value of the file (such as
// 1e300) reaches a conversion it does not fit.
enum class VersionCheck { Known, Newer, Broken };
VersionCheck CheckVersion(const QJsonValue& value)
{
    if (!value.isDouble())
        return VersionCheck::Broken;
    const double version = value.toDouble();
    if (!(version >= 1) || version != std::floor(version))
        return VersionCheck::Broken;
    return version > kJournalVersion ? VersionCheck::Newer : VersionCheck::Known;
}

JournalReading Unreadable(const QString& problem)
{
    return JournalReading{std::nullopt, problem, false, {}};
}

// Where the file holds a key twice: in a record (the table's position in "tables" and the
// record's in "records"), in a record's source, or elsewhere, which breaks the whole file.
struct Duplicates {
    bool elsewhere = false;
    std::set<std::pair<int, int>> records;
    std::set<std::pair<int, int>> sources;
};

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

QString JournalDamagedText()
{
    return QStringLiteral("Die Datei ist unvollständig oder beschädigt.");
}

QByteArray JournalBytes(const JournalTables& tables)
{
    QJsonArray list;
    for (const TableKind kind : kTableKinds)
        list.append(TableObject(kind, tables[KindNumber(kind)]));
    const QJsonObject root{
        {key::format, kFormat}, {key::version, kJournalVersion}, {key::tables, list}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

JournalReading ReadJournal(const QByteArray& bytes)
{
    // A number beyond a double's range is read as null: it breaks what holds it, not the file.
    const JsonScan scan = ScanJson(bytes);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(scan.inRange, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return Unreadable(JournalDamagedText());
    const QJsonObject root = document.object();
    if (root.value(key::format).toString() != kFormat)
        return Unreadable(QStringLiteral("Die Datei ist keine Sicherung von Mirelo."));
    switch (CheckVersion(root.value(key::version))) {
    case VersionCheck::Known:
        break;
    case VersionCheck::Newer: {
        JournalReading newer =
            Unreadable(QStringLiteral("Die Datei stammt von einer neueren Version von Mirelo."));
        newer.newer = true;
        return newer;
    }
    case VersionCheck::Broken:
        return Unreadable(JournalDamagedText());
    }
    // A known version: a whole number from 1 to kJournalVersion.
    const double fileVersion = root.value(key::version).toDouble();
    const Duplicates duplicates = FindDuplicates(scan.duplicateKeys);
    if (duplicates.elsewhere)
        return Unreadable(JournalDamagedText());

    const QJsonValue list = root.value(key::tables);
    if (!list.isArray())
        return Unreadable(JournalDamagedText());
    JournalTables tables;
    std::vector<JournalRowLoss> losses;
    std::array<bool, 2> seen{};
    const QJsonArray tableList = list.toArray();
    for (int t = 0; t < tableList.size(); ++t) {
        const QJsonValue entry = tableList.at(t);
        const QJsonObject table = entry.toObject();
        const std::optional<int> mode = WholeNumber(table.value(key::mode), 0, 1);
        if (!entry.isObject() || !mode || seen[*mode])
            return Unreadable(JournalDamagedText());
        seen[*mode] = true;
        const QJsonValue records = table.value(key::records);
        const std::optional<int> deleted =
            WholeNumber(table.value(key::deletedSinceExport), 0, 1 << 30);
        if (!records.isArray() || records.toArray().size() > kMaxRecords || !deleted)
            return Unreadable(JournalDamagedText());
        RecordStore store;
        const QJsonArray recordList = records.toArray();
        for (int r = 0; r < recordList.size(); ++r) {
            const QJsonValue item = recordList.at(r);
            const std::optional<TabRecord> cells = RecordCells(item);
            if (!cells || duplicates.records.count({t, r}) > 0) {
                losses.push_back({*mode, r + 1, JournalRowLoss::Kind::LeftOut});
                continue;
            }
            // Rows of version 1 keep no source; from version 2 on a row may.
            std::optional<ClassificationSource> source;
            const QJsonValue sourceValue = item.toObject().value(key::source);
            if (fileVersion >= 2 && !sourceValue.isUndefined()) {
                source = ReadSource(sourceValue);
                if (source && (duplicates.sources.count({t, r}) > 0 ||
                               !SourceReproducesCells(*source, *cells)))
                    source.reset();
                if (!source)
                    losses.push_back({*mode, r + 1, JournalRowLoss::Kind::WithoutSource});
            }
            // At most 100, checked above.
            (void)store.AddRecord(*cells, source, item.toObject().value(key::exported).toBool());
        }
        store.SetDeletedSinceExport(*deleted);
        tables[*mode] = std::move(store);
    }
    std::stable_sort(
        losses.begin(), losses.end(),
        [](const JournalRowLoss& a, const JournalRowLoss& b) { return a.table < b.table; });
    return JournalReading{std::move(tables), QString(), false, std::move(losses)};
}

} // namespace mirelo
