// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/recordmodel.h"

#include <algorithm>

namespace mirelo
{

// Presents a record store to Qt views as a flat, read-only table and announces each change to
// them. Changes to the records go through this class, which wraps the store's operations in the
// matching model signals and then emits recordsChanged. An empty store still shows one blank row,
// so adding the first record and removing the last are changes of data, not of the row count.
RecordModel::RecordModel(QObject* parent) : QAbstractTableModel(parent) {}

bool RecordModel::SetMode(TableKind kind)
{
    const std::optional<TableMode> table = TableModeFor(kind);
    if (!table)
        return false;
    title_ = table->title;
    headers_ = table->headers;
    emit headerDataChanged(Qt::Horizontal, 0, kTabColumns - 1);
    return true;
}

bool RecordModel::AddRecord(const TabRecord& record,
                            const std::optional<ClassificationSource>& source)
{
    const int count = store_.RecordCount();
    // Refusing before beginInsertRows matters: once an insertion is announced, a row must follow.
    // It is also why the store's own answer can be ignored below.
    if (count >= kMaxRecords)
        return false;
    if (count == 0) {
        // The empty row becomes the first record.
        (void)store_.AddRecord(record, source);
        emit dataChanged(index(0, 0), index(0, kTabColumns - 1));
    } else {
        // The new record gets number count + 1 and therefore row count.
        beginInsertRows(QModelIndex(), count, count);
        (void)store_.AddRecord(record, source);
        endInsertRows();
    }
    emit recordsChanged();
    return true;
}

void RecordModel::RemoveRecords(int top, int bottom)
{
    const int count = store_.RecordCount();
    top = std::max(top, 1);
    bottom = std::min(bottom, count);
    // In an empty table bottom is clamped to 0 while top is at least 1, so this also covers that
    // case.
    if (top > bottom)
        return;
    // Removing everything must leave the blank row. With three records, rows 1 and 2 are removed,
    // then record 1 is deleted and row 0 is reported as changed.
    if (bottom - top + 1 == count) {
        // The rows below the first go; the first stays, emptied.
        if (count > 1) {
            beginRemoveRows(QModelIndex(), 1, count - 1);
            for (int k = count; k >= 2; --k)
                store_.RemoveRecord(k);
            endRemoveRows();
        }
        store_.RemoveRecord(1);
        emit dataChanged(index(0, 0), index(0, kTabColumns - 1));
    } else {
        // Record numbers start at 1 and rows at 0, so records 2 to 4 are rows 1 to 3.
        beginRemoveRows(QModelIndex(), top - 1, bottom - 1);
        // From the bottom up, so the numbers of the records still to go stay valid.
        for (int k = bottom; k >= top; --k)
            store_.RemoveRecord(k);
        endRemoveRows();
    }
    emit recordsChanged();
}

void RecordModel::MarkExported()
{
    store_.MarkExported();
    emit recordsChanged();
}

void RecordModel::ReplaceRecords(const RecordStore& store)
{
    // A reset covers any difference in row count, and makes views drop their selection and stored
    // indexes.
    beginResetModel();
    store_ = store;
    endResetModel();
    emit recordsChanged();
}

int RecordModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max(store_.RecordCount(), 1);
}

int RecordModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kTabColumns;
}

QVariant RecordModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= kTabColumns)
        return {};
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    const int k = index.row() + 1;
    // A number beyond the store occurs for the blank row, which shows empty text instead of
    // reaching Record(), which would throw.
    return k <= store_.RecordCount() ? store_.Record(k)[index.column()] : QString();
}

QVariant RecordModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < kTabColumns)
        return headers_[section];
    // Row headers come from Qt's default, which numbers sections from 1 and so matches the record
    // numbers.
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags RecordModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace mirelo
