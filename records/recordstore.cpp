// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/recordstore.h"

#include <algorithm>

namespace mirelo
{

// Keeps the records of one table in order, each with its cut cells, its optional source and a flag
// for whether it was exported. Callers count records from 1. Adding, removing and marking keep the
// flags and the count of exported records deleted since then in step.
QString TabCell(QStringView text)
{
    qsizetype end = 0;
    for (int chars = 0; chars < kMaxTabCellLength && end < text.size(); ++chars) {
        // A surrogate pair counts as one character and is never split: with a limit of 45, 44
        // letters and one such pair take 46 code units.
        const bool pair =
            text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate();
        end += pair ? 2 : 1;
    }
    return text.first(end).toString();
}

bool RecordStore::AddRecord(const TabRecord& record, bool exported)
{
    return AddRecord(record, std::nullopt, exported);
}

bool RecordStore::AddRecord(const TabRecord& record,
                            const std::optional<ClassificationSource>& source, bool exported)
{
    if (RecordCount() >= kMaxRecords)
        return false;
    StoredRecord stored;
    for (int c = 0; c < kTabColumns; ++c)
        stored.cells[c] = TabCell(record[c]);
    stored.source = source;
    stored.exported = exported;
    records_.push_back(std::move(stored));
    return true;
}

void RecordStore::RemoveRecord(int k)
{
    // A number outside the records is ignored here, whereas Record, Source and Exported throw.
    if (k < 1 || k > RecordCount())
        return;
    const auto at = records_.begin() + (k - 1);
    // The flag has to be read before erase, which invalidates the iterator.
    if (at->exported)
        ++deletedSinceExport_;
    records_.erase(at);
}

const TabRecord& RecordStore::Record(int k) const
{
    // throws std::out_of_range for a number outside 1..RecordCount()
    return records_.at(static_cast<std::size_t>(k - 1)).cells;
}

const std::optional<ClassificationSource>& RecordStore::Source(int k) const
{
    // For k = 0 the cast gives a huge index, so at() throws here too. The reference does not
    // outlive a removal of the record.
    return records_.at(static_cast<std::size_t>(k - 1)).source;
}

bool RecordStore::Exported(int k) const
{
    return records_.at(static_cast<std::size_t>(k - 1)).exported;
}

void RecordStore::MarkExported()
{
    for (StoredRecord& record : records_)
        record.exported = true;
    deletedSinceExport_ = 0;
}

int RecordStore::UnexportedCount() const
{
    return static_cast<int>(std::count_if(records_.cbegin(), records_.cend(),
                                          [](const StoredRecord& r) { return !r.exported; }));
}

} // namespace mirelo
