// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The test catalogue as a CSV table, one row per subtest, for spreadsheet programs.
//
// Written as German spreadsheet programs open it directly: UTF-8 with a byte order mark,
// ";" between fields, CR LF after each row, a decimal comma, and a header row
//   Test;Untertest;Kurzname;M;SD;Reliabilität;Stichprobengröße;Anmerkung
//   Intelligenztest A;Rechnen;IA-R;10;3;0,87;1200;Retest, Manual S. 54
// A field holding ";", a quote, or a blank at either end is quoted ("" for a quote inside).
//
// Read as such programs write it: ";", "," or tab between fields (the one the header row uses
// most), decimal comma or point, UTF-8 with or without a byte order mark, UTF-16 with one, or
// else Windows-1252; quoted fields, also over several lines. The columns are found by their
// names in the header row (case, umlauts and blanks ignored; "Mittelwert", "Subtest", "N" and
// a few more are understood too), in any order; "Test", "M", "SD" and "Reliabilität" must be
// there. The reliability is read as a decimal fraction with at most two decimals (0,87 or .87).
#pragma once

#include "records/catalogue/catalogue.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace mirelo
{

QByteArray CatalogueCsv(const std::vector<CatalogueEntry>& entries);

// A row that could not be read, by the number of the line it starts on (the header row is
// line 1) and the German reason.
struct CsvProblem {
    int line = 0;
    QString reason;

    bool operator==(const CsvProblem&) const = default;
};

struct CsvImport {
    std::vector<CatalogueEntry> entries; // the good rows, in file order
    std::vector<CsvProblem> problems;    // the bad rows, in file order
    QString reason; // when the file as a whole cannot be read (no header row): why; else empty
};

CsvImport ReadCatalogueCsv(const QByteArray& bytes);

} // namespace mirelo
