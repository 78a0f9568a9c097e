// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/catalogue/catalogueimport.h"

#include "records/files/fileread.h"

#include <QDir>

#include <algorithm>

namespace mirelo
{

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
    int count = 0;
    for (const CatalogueEntry& entry : imported) {
        count += std::any_of(present.begin(), present.end(),
                             [&](const CatalogueEntry& e) { return SameSubtest(e, entry); });
    }
    return count;
}

CatalogueMerge MergeImport(std::vector<CatalogueEntry> present,
                           const std::vector<CatalogueEntry>& imported, bool replace)
{
    CatalogueMerge merge{std::move(present), 0};
    std::vector<CatalogueEntry>& entries = merge.entries;
    for (const CatalogueEntry& entry : imported) {
        auto same = std::find_if(entries.begin(), entries.end(),
                                 [&](const CatalogueEntry& e) { return SameSubtest(e, entry); });
        if (same == entries.end()) {
            entries.push_back(entry);
            ++merge.taken;
        } else if (replace) {
            *same = entry;
            ++merge.taken;
        }
    }
    return merge;
}

} // namespace mirelo
