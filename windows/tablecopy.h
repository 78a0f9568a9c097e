// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Copying from a result table's grid: "Kopieren" (Ctrl+C) puts the selected rows on the
// clipboard, "Alles kopieren" all rows, each time below the header row and in both forms of
// TableMimeData. Both actions are in the grid's context menu; Ctrl+C works wherever the focus is
// in the grid's window.
#pragma once

#include "records/recordstore.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <vector>

class QAbstractItemView;
class QAction;

namespace mirelo
{

class TableCopy : public QObject
{
    Q_OBJECT

public:
    // Adds the two actions to `view` (and makes them its context menu). The cells and headers
    // are read from the view's model; only rows below `recordCount()` hold records (a table
    // without records shows an empty row, which is never copied).
    TableCopy(QAbstractItemView* view, std::function<int()> recordCount);

    QAction* copyAction() const { return copy_; }
    QAction* copyAllAction() const { return copyAll_; }

    // What the actions copy: the header texts and the rows (0-based model rows).
    QStringList headers() const;
    std::vector<TabRecord> rows(const QList<int>& modelRows) const;
    // The selected rows that hold records, top to bottom.
    QList<int> selectedRows() const;

    // Puts the selected rows, or all rows, on the clipboard; with no row selected, the
    // clipboard stays as it was.
    void copySelected();
    void copyAll();

private:
    void put(const QList<int>& modelRows);

    QAbstractItemView* view_;
    std::function<int()> recordCount_;
    QAction* copy_;
    QAction* copyAll_;
};

} // namespace mirelo
