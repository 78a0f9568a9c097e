// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The two kinds of result table: their headings, column headers and column widths.
#pragma once

#include "records/tabrecord.h"

#include <QString>

#include <array>
#include <optional>

namespace mirelo
{

inline constexpr int kInvarianceMode = 0;
inline constexpr int kClassificationMode = 1;

struct TableMode {
    QString title;
    std::array<QString, kTabColumns> headers;
    std::array<int, kTabColumns> columnWidths; // pixels
};

// Mode 0: the invariance table; mode 1: the classification table; nothing for any other number.
std::optional<TableMode> TableModeFor(int mode);

} // namespace mirelo
