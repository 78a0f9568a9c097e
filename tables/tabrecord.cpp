/*
 * Keeps the records of one table in order of adding, numbered from 1, and cuts each cell on its
 * way in.
 */
#include "tabrecord.h"

namespace mirelo
{

QString TabCell(QStringView text)
{
    // `end` counts UTF-16 units and `chars` counts characters, so a surrogate pair is kept or
    // dropped whole.
    qsizetype end = 0;
    for (int chars = 0; chars < kMaxTabCellLength && end < text.size(); ++chars) {
        const bool pair =
            text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate();
        end += pair ? 2 : 1;
    }
    return text.first(end).toString();
}

bool TRecordStore::AddRecord(const TTabRecord& record)
{
    if (RecordCount() >= kMaxRecords)
        return false;
    TTabRecord stored;
    for (int c = 0; c < kTabColumns; ++c)
        stored[c] = TabCell(record[c]);
    records_.push_back(std::move(stored));
    return true;
}

void TRecordStore::RemoveRecord(int k)
{
    if (k < 1 || k > RecordCount())
        return;
    // Record 1 sits at index 0.
    records_.erase(records_.begin() + (k - 1));
}

const TTabRecord& TRecordStore::Record(int k) const
{
    return records_.at(static_cast<std::size_t>(k - 1)); // throws std::out_of_range otherwise
}

} // namespace mirelo
