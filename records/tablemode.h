// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The two kinds of result table: their headings, column headers and column widths.
#pragma once

#include "records/recordstore.h"

#include <QString>

#include <array>
#include <optional>

namespace mirelo
{

// The kind of a result table. The numbers are those the journal and the case file write.
enum class TableKind { Invariance = 0, Classification = 1 };
inline constexpr std::array<TableKind, 2> kTableKinds{TableKind::Invariance,
                                                      TableKind::Classification};
// The kind's number in a file (0 or 1); the tables of a file stand in this order.
constexpr int KindNumber(TableKind kind)
{
    return static_cast<int>(kind);
}

struct TableMode {
    QString title;
    std::array<QString, kTabColumns> headers;
    std::array<int, kTabColumns> columnWidths; // pixels
};

// The title, headers and widths of a kind of table; nothing for a value that is no kind.
std::optional<TableMode> TableModeFor(TableKind kind);

} // namespace mirelo
