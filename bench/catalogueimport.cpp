// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV import of the test catalogue at 10, 1,000 and 10,000 entries: reading the file, counting
// the entries the catalogue holds already and merging them in, as "CSV importieren …" does (the
// catalogue holds every other entry of the file). Prints the median of five runs per size in
// milliseconds. No test: run it by hand when the import changes.
//   build/bench/mirelo_catalogueimport
#include "records/catalogue/catalogueimport.h"
#include "records/catalogue/catalogue.h"
#include "records/catalogue/cataloguecsv.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace mirelo;

namespace
{

std::vector<CatalogueEntry> Entries(int count)
{
    std::vector<CatalogueEntry> entries;
    for (int i = 0; i < count; ++i) {
        CatalogueEntry entry;
        entry.test = QStringLiteral("Testbatterie %1").arg(i / 10);
        entry.subtest = QStringLiteral("Untertest %1").arg(i % 10);
        entry.mean = QStringLiteral("100");
        entry.sd = QStringLiteral("15");
        entry.reliability = 90;
        entries.push_back(entry);
    }
    return entries;
}

} // namespace

int main()
{
    for (const int count : {10, 1000, 10000}) {
        const std::vector<CatalogueEntry> all = Entries(count);
        std::vector<CatalogueEntry> present;
        for (std::size_t i = 0; i < all.size(); i += 2)
            present.push_back(all[i]);
        const QByteArray csv = CatalogueCsv(all);
        std::vector<double> times;
        for (int run = 0; run < 5; ++run) {
            QElapsedTimer timer;
            timer.start();
            const CsvImport read = ReadCatalogueCsv(csv);
            const int there = CountPresent(present, read.entries);
            const CatalogueMerge merge = MergeImport(present, read.entries, true);
            times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
            if (there != static_cast<int>(present.size()) || merge.taken != count)
                return 1;
        }
        std::sort(times.begin(), times.end());
        std::printf("%6d entries: %9.2f ms\n", count, times[2]);
    }
    return 0;
}
