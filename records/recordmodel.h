// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of a result table as the table window shows and exports them: a table model over
// the record store, which is the only holder of the records, the header texts and the title.
#pragma once

#include "records/recordstore.h"
#include "records/tablemode.h"

#include <QAbstractTableModel>
#include <QString>

#include <array>

namespace mirelo
{

// Row r (0-based) shows record r + 1 of the store. A table without records still has one row,
// an empty one, so that the grid never shows a bare header. The horizontal header holds the
// column headers of the mode; nothing is editable.
class RecordModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit RecordModel(QObject* parent = nullptr);

    // The invariance or the classification table: title and header texts. A value that is no
    // kind changes nothing and answers false.
    bool SetMode(TableKind kind);
    const QString& Title() const { return title_; }
    const std::array<QString, kTabColumns>& Headers() const { return headers_; }

    const RecordStore& Records() const { return store_; }
    int RecordCount() const { return store_.RecordCount(); }

    // Appends a record (cells cut to 45 characters) with what it was computed from, if that is
    // kept; a full table (100 records) refuses it and answers false.
    [[nodiscard]] bool AddRecord(const TabRecord& record,
                                 const std::optional<ClassificationSource>& source = std::nullopt);
    // Removes the records top..bottom (1-based, both included; the numbers are clamped to the
    // records there are). The records below move up.
    void RemoveRecords(int top, int bottom);
    // The table went out with a successful export.
    void MarkExported();
    // Puts `store` in place of the records there are (restoring an earlier session).
    void ReplaceRecords(const RecordStore& store);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // After every change of the records or of what the last export holds.
    void recordsChanged();

private:
    RecordStore store_;
    QString title_;
    std::array<QString, kTabColumns> headers_;
};

} // namespace mirelo
