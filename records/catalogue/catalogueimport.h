// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the CSV import into the test catalogue: reading the file the user chose, and
// adding its entries to the ones the catalogue holds. The questions in between are the
// window's; these functions only count and merge.
#pragma once

#include "records/catalogue/catalogue.h"
#include "records/catalogue/cataloguecsv.h"

#include <QString>

#include <optional>
#include <vector>

namespace mirelo
{

// A CSV file larger than this is no catalogue.
inline constexpr qint64 kMaxCatalogueCsvBytes = 16 * 1024 * 1024;

struct CsvFileImport {
    std::optional<CsvImport> read; // nothing when the file as a whole cannot be taken
    QString reason;                // then why, German whole sentences naming the file
};

// The CSV file at `path` read as a catalogue: a regular file of at most kMaxCatalogueCsvBytes
// (ReadRegularFile; a link the user chose is followed), its rows read by ReadCatalogueCsv.
// The problem names the file as the system writes it:
//   "Die Datei „/home/a/k.csv“ ist zu groß für einen Testkatalog."
//   "Die Datei „/home/a/k.csv“ ist kein Testkatalog. Die Datei ist leer."
//   "Die Datei „/home/a/k.csv“ kann nicht importiert werden. Die Datei ist keine gewöhnliche
//    Datei."
// A file whose rows are all bad is read: its rows' problems are in `read`.
CsvFileImport ReadCatalogueCsvFile(const QString& path);

// How many of `imported` have a test and subtest (SameSubtest) that `present` holds already.
int CountPresent(const std::vector<CatalogueEntry>& present,
                 const std::vector<CatalogueEntry>& imported);

struct CatalogueMerge {
    std::vector<CatalogueEntry> entries; // the catalogue with the imported entries
    int taken = 0;                       // how many imported entries it holds
};

// `present` with `imported` taken in, in file order: an entry whose test and subtest are not
// there yet is added at the end; one that is there replaces it when `replace`, else is left
// out.
//   present {A/1 .87}, imported {A/1 .78, B .80}, replace: {A/1 .78, B .80}, taken 2
//   the same, keep:                                        {A/1 .87, B .80}, taken 1
CatalogueMerge MergeImport(std::vector<CatalogueEntry> present,
                           const std::vector<CatalogueEntry>& imported, bool replace);

} // namespace mirelo
