// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The records of a result table and the store that holds them while the program runs.
#pragma once

#include "records/recordsource.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <vector>

namespace mirelo
{

inline constexpr int kTabColumns = 8;
inline constexpr int kMaxTabCellLength = 45; // characters (Unicode code points)
inline constexpr int kMaxRecords = 100;

// One row of a result table: eight cells in column order.
using TabRecord = std::array<QString, kTabColumns>;

// A table cell as it is stored: the first 45 characters of `text`. Characters are code points,
// so a character outside the Basic Multilingual Plane (a surrogate pair) counts once and is
// never split; a lone surrogate counts as one character.
//   TabCell(QString(60, 'x')).size() == 45
//   TabCell(44 x "a" + "😀" + "b") keeps the emoji whole: 44 + 2 UTF-16 units
QString TabCell(QStringView text);

// At most 100 records in the order they were added. Record numbers are 1-based, as the rows of
// the table window count them below its header row.
//
// The store also knows what its last successful export holds: which records went out with it,
// and how many of those have been deleted since. Together they tell whether closing the
// program would lose anything the user has not saved.
class RecordStore
{
public:
    // Appends `record` with each cell cut by TabCell. A full store (100 records) refuses the
    // record and stays unchanged; the answer tells whether the record was accepted. `exported`
    // is for putting back a record that an earlier export already holds.
    [[nodiscard]] bool AddRecord(const TabRecord& record, bool exported = false);
    // The same for a record that keeps what it was computed from (a classification row); an
    // empty `source` is a record without one (an invariance row, or a row of an older journal).
    [[nodiscard]] bool AddRecord(const TabRecord& record,
                                 const std::optional<ClassificationSource>& source,
                                 bool exported = false);

    // Removes record k (1..RecordCount()); the records after it move up by one. A number outside
    // that range changes nothing.
    void RemoveRecord(int k);

    int RecordCount() const { return static_cast<int>(records_.size()); }

    // Record k, 1..RecordCount().
    const TabRecord& Record(int k) const;
    // What record k (1..RecordCount()) was computed from, when it keeps that.
    const std::optional<ClassificationSource>& Source(int k) const;

    // Whether record k (1..RecordCount()) went out with the last successful export.
    bool Exported(int k) const;
    // After a successful export: every record is exported, no exported record is missing.
    void MarkExported();
    // Records that no export holds yet.
    int UnexportedCount() const;
    // Exported records deleted since the last export.
    int DeletedSinceExport() const { return deletedSinceExport_; }
    void SetDeletedSinceExport(int count) { deletedSinceExport_ = count < 0 ? 0 : count; }
    // Whether the table differs from its last export (or holds records and was never exported).
    bool HasUnexportedChanges() const { return UnexportedCount() > 0 || deletedSinceExport_ > 0; }

private:
    struct StoredRecord {
        TabRecord cells;
        std::optional<ClassificationSource> source;
        bool exported = false;
    };
    std::vector<StoredRecord> records_;
    int deletedSinceExport_ = 0;
};

} // namespace mirelo
