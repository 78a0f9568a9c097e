// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The test catalogue as its edit window shows it: a table model over the catalogue's store, one
// row per entry in the columns of CatalogueColumn. A cell is edited with the main window's input
// rules (a decimal comma becomes a point, the reliability in hundredths after "0." with a single
// digit read as tenths, the sample size from 4 to 9,999,999) and the catalogue's own (CheckEntry,
// no second entry of the same test and subtest); a value the catalogue keeps is written at once,
// a refused one leaves the cell as it was and its German reason goes out with refused().
#pragma once

#include "records/catalogue/catalogue.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace mirelo
{

// The reliability as typed into the edit window: "0.87", ".87", "0,87" or "87" are 87
// hundredths, a single digit ("0.8", "8") is tenths, 80; nothing for any other text ("1.5",
// "0.875", "0.").
std::optional<int> TypedReliability(QStringView text);

// Every change goes to the file at once and the rows follow it; on a failure the catalogue and
// the rows stay as they were. The rows hold real entries only: an empty catalogue has none.
class CatalogueModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Shows `store`, which must outlive the model.
    explicit CatalogueModel(Catalogue& store, QObject* parent = nullptr);

    const Catalogue& Store() const { return store_; }

    // Writes `entries` as the catalogue.
    [[nodiscard]] FileResult Replace(std::vector<CatalogueEntry> entries);
    // Adds `entry` (which CheckEntry accepts), or puts it in place of the one with the same
    // test and subtest.
    [[nodiscard]] FileResult Put(const CatalogueEntry& entry);
    // A new entry at the end: "Neuer Test" (or "Neuer Test 2", 3, … when the name is taken),
    // M 100, SD 15, reliability .90.
    [[nodiscard]] FileResult AddNew();
    // Deletes the entries in the rows `rows` (0-based).
    [[nodiscard]] FileResult Remove(std::vector<int> rows);
    // Shows what the store holds now, also after a change made past the model (Load, or a
    // write to the store itself): the rows at the end come or go and every row may have
    // changed, so rows that stay stay selected, as in a grid that is filled anew.
    void Refresh();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Takes the text `value` into the cell's part of the entry and writes the catalogue; answers
    // false, leaving the cell as it was, when the catalogue does not keep it (refused() says why)
    // or the file cannot be written (refused() gives the file's error). A text equal to the
    // cell's changes nothing.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // A cell's value was not taken (setData): the German reason for the user.
    void refused(const QString& reason);

private:
    Catalogue& store_;
    int rows_ = 0; // the rows the views know
};

} // namespace mirelo
