// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/catalogue/catalogueimport.h"

#include "records/files/fileread.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace mirelo
{

// Turns a chosen CSV file into catalogue entries and works out how they join the ones already
// held. The bytes go from ReadRegularFile to ReadCatalogueCsv, and a failure at either step ends
// in a German sentence naming the file. CountPresent and MergeImport both match entries by
// SubtestKey, so the two agree on what counts as present. Nothing is stored here: the merged list
// is handed back to the caller.
CsvFileImport ReadCatalogueCsvFile(const QString& path)
{
    const QString native = QDir::toNativeSeparators(path);
    const FileReading file = ReadRegularFile(path, kMaxCatalogueCsvBytes, LinkRule::Follow);
    if (file.tooLarge)
        return {std::nullopt,
                QStringLiteral("Die Datei „%1“ ist zu groß für einen Testkatalog.").arg(native)};
    if (!file.bytes)
        return {std::nullopt,
                QStringLiteral("Die Datei „%1“ kann nicht importiert werden. ").arg(native) +
                    file.reason};
    CsvImport read = ReadCatalogueCsv(*file.bytes);
    if (!read.reason.isEmpty())
        return {std::nullopt,
                QStringLiteral("Die Datei „%1“ ist kein Testkatalog. ").arg(native) + read.reason};
    return {std::move(read), QString()};
}

int CountPresent(const std::vector<CatalogueEntry>& present,
                 const std::vector<CatalogueEntry>& imported)
{
    QSet<QString> keys;
    keys.reserve(static_cast<qsizetype>(present.size()));
    for (const CatalogueEntry& entry : present)
        keys.insert(SubtestKey(entry));
    int count = 0;
    // Adds 0 or 1 for each imported row, so two rows with the same present key count twice.
    for (const CatalogueEntry& entry : imported)
        count += keys.contains(SubtestKey(entry));
    return count;
}

CatalogueMerge MergeImport(std::vector<CatalogueEntry> present,
                           const std::vector<CatalogueEntry>& imported, bool replace)
{
    CatalogueMerge merge{std::move(present), 0};
    std::vector<CatalogueEntry>& entries = merge.entries;
    // Holds positions, not pointers, because push_back below may move the entries in memory.
    QHash<QString, std::size_t> where; // the first entry of each key
    where.reserve(static_cast<qsizetype>(entries.size() + imported.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const QString key = SubtestKey(entries[i]);
        // If `present` holds a key twice, the first entry is the one replaced and the later one
        // stays.
        if (!where.contains(key))
            where.insert(key, i);
    }
    for (const CatalogueEntry& entry : imported) {
        const QString key = SubtestKey(entry);
        const auto same = where.constFind(key);
        // Keys added in this loop are found too: of two new rows B .80 and B .85, `replace` ends
        // with .85, otherwise .80 stays.
        if (same == where.cend()) {
            where.insert(key, entries.size());
            entries.push_back(entry);
            ++merge.taken;
        } else if (replace) {
            entries[same.value()] = entry;
            ++merge.taken;
        }
    }
    return merge;
}

} // namespace mirelo
