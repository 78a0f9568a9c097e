// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/tablecopy.h"

#include "records/tableclipboard.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QMimeData>

#include <algorithm>

namespace mirelo
{

// Both actions end in put(), which reads the header texts and the cells from the view's model and
// hands them to the clipboard as one object. They differ only in the row list: the selection
// filtered by the record count, or every row below that count. The count comes from a callback
// asked anew for each copy, so it follows the table as it grows. The view is the QObject parent
// and deletes this object and both actions.
TableCopy::TableCopy(QAbstractItemView* view, std::function<int()> recordCount)
    : QObject(view), view_(view), recordCount_(std::move(recordCount)),
      copy_(new QAction(QStringLiteral("&Kopieren"), view)),
      copyAll_(new QAction(QStringLiteral("&Alles kopieren"), view))
{
    copy_->setObjectName(QStringLiteral("Kopieren"));
    copy_->setShortcut(QKeySequence::Copy);
    // Anywhere in the window: also while a button holds the focus.
    copy_->setShortcutContext(Qt::WindowShortcut);
    copyAll_->setObjectName(QStringLiteral("AllesKopieren"));
    view->addAction(copy_);
    view->addAction(copyAll_);
    // With this policy the menu is built from the view's own action list, so the actions must be
    // added to the view.
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(copy_, &QAction::triggered, this, &TableCopy::copySelected);
    connect(copyAll_, &QAction::triggered, this, &TableCopy::copyAll);
}

QStringList TableCopy::headers() const
{
    QStringList texts;
    const QAbstractItemModel* model = view_->model();
    for (int c = 0; c < kTabColumns; ++c) {
        texts << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    return texts;
}

std::vector<TabRecord> TableCopy::rows(const QList<int>& modelRows) const
{
    std::vector<TabRecord> records;
    const QAbstractItemModel* model = view_->model();
    for (const int row : modelRows) {
        TabRecord record;
        for (int c = 0; c < kTabColumns; ++c) {
            record[c] = model->data(model->index(row, c), Qt::DisplayRole).toString();
        }
        records.push_back(record);
    }
    return records;
}

QList<int> TableCopy::selectedRows() const
{
    QList<int> selected;
    const int count = recordCount_();
    if (const QItemSelectionModel* selection = view_->selectionModel()) {
        for (const QModelIndex& index : selection->selectedIndexes()) {
            // The selection lists cells, so a row can turn up once per column. Cells in rows 3, 1,
            // 3 give 3, 1, then 1, 3 after sorting; with a count of 0, row 0 is dropped.
            if (index.row() < count && !selected.contains(index.row())) {
                selected.append(index.row());
            }
        }
    }
    std::sort(selected.begin(), selected.end());
    return selected;
}

void TableCopy::copySelected()
{
    const QList<int> selected = selectedRows();
    if (!selected.isEmpty()) {
        put(selected);
    }
}

void TableCopy::copyAll()
{
    QList<int> all;
    for (int row = 0; row < recordCount_(); ++row) {
        all.append(row);
    }
    // Unlike copySelected(), an empty list still replaces the clipboard content.
    put(all);
}

void TableCopy::put(const QList<int>& modelRows)
{
    // The clipboard takes ownership of the mime data, hence release().
    QApplication::clipboard()->setMimeData(TableMimeData(headers(), rows(modelRows)).release());
}

} // namespace mirelo
