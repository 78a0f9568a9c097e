// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/opencase.h"

#include "records/resulttables.h"

#include <algorithm>

namespace mirelo
{

bool OpenCase::MatchesSaved(TableCompare compare) const
{
    return std::all_of(kTableKinds.begin(), kTableKinds.end(), [&](TableKind kind) {
        return SameTable(tables_.Table(kind).Records(), saved_[KindNumber(kind)], compare);
    });
}

int OpenCase::RowsOnlyHere(TableKind kind) const
{
    return RowsOnlyIn(tables_.Table(kind).Records(), saved_[KindNumber(kind)]);
}

} // namespace mirelo
