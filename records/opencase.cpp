// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/opencase.h"

#include "records/resulttables.h"

#include <QFileInfo>

#include <algorithm>

namespace mirelo
{

// Compares the current result tables with the copy kept from the case file, and that copy with
// what the file on disk holds now.
bool OpenCase::MatchesSaved(TableCompare compare) const
{
    return std::all_of(kTableKinds.begin(), kTableKinds.end(), [&](TableKind kind) {
        return SameTable(tables_.Table(kind).Records(), saved_[KindNumber(kind)], compare);
    });
}

bool OpenCase::FileChangedElsewhere() const
{
    if (path_.isEmpty() || !QFileInfo::exists(path_))
        return false;
    const CaseReading now = ReadCaseFile(path_);
    // A file that cannot be read counts as changed; testing this first keeps the dereference to
    // readings that have tables.
    return !now.tables || CaseBytes(*now.tables) != CaseBytes(saved_);
}

int OpenCase::RowsOnlyHere(TableKind kind) const
{
    return RowsOnlyIn(tables_.Table(kind).Records(), saved_[KindNumber(kind)]);
}

} // namespace mirelo
