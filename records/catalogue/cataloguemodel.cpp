// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/catalogue/cataloguemodel.h"

#include "records/textrule.h"

#include <algorithm>

namespace mirelo
{

namespace
{

// Shows the store's entries as table cells and writes edits back through the store. The model
// keeps no copy of the entries: data() reads the store each time, and only rows_, the row count
// the views were told, is held here. Changes to the list go to the store first and then through
// Refresh, which brings rows_ and the views into line. A cell edit takes its own path in setData:
// change a copy, check it, write it, then announce the one row.
QString ReliabilityCell(int hundredths)
{
    // The padding matters: 7 must show as "0.07", since "0.7" would be read back by
    // TypedReliability as 70.
    return QStringLiteral("0.%1").arg(hundredths, 2, 10, QLatin1Char('0'));
}

QString Cell(const CatalogueEntry& entry, int column)
{
    switch (column) {
    case CTest:
        return entry.test;
    case CSubtest:
        return entry.subtest;
    case CShort:
        return entry.shortName;
    case CMean:
        return entry.mean;
    case CSd:
        return entry.sd;
    case CReliability:
        return ReliabilityCell(entry.reliability);
    case CSample:
        // No sample size shows as an empty cell, and TakeText turns empty text back into no size.
        return entry.sampleSize ? QString::number(*entry.sampleSize) : QString();
    case CNote:
        return entry.note;
    default:
        return {};
    }
}

// `text` (one line, trimmed) as the part of `entry` in `column`; answers why not, or nothing.
QString TakeText(CatalogueEntry& entry, int column, const QString& text)
{
    // Changes the caller's entry directly, so setData passes an element of a copy. The two
    // refusals return before anything is assigned.
    switch (column) {
    case CTest:
        entry.test = text;
        break;
    case CSubtest:
        entry.subtest = text;
        break;
    case CShort:
        entry.shortName = text;
        break;
    case CNote:
        entry.note = text;
        break;
    // Mean and SD are not refused at this point; CheckEntry judges them afterwards in setData.
    case CMean:
        entry.mean = ReadCommaDecimal(text).text;
        break;
    case CSd:
        entry.sd = ReadCommaDecimal(text).text;
        break;
    case CReliability:
        if (const auto hundredths = TypedReliability(text))
            entry.reliability = *hundredths;
        else
            return QStringLiteral("Die Reliabilität „%1“ ist keine Zahl wie 0.87.").arg(text);
        break;
    case CSample:
        // Empty text has to be caught before DigitsValue, because it means "no size" and is not a
        // typing error. No range is tested here.
        if (text.isEmpty())
            entry.sampleSize.reset();
        else if (const auto size = DigitsValue(text, 9))
            entry.sampleSize = *size;
        else
            return QStringLiteral("Die Stichprobengröße „%1“ ist keine ganze Zahl.").arg(text);
        break;
    default:
        break;
    }
    return {};
}

} // namespace

std::optional<int> TypedReliability(QStringView text)
{
    QString digits = ReadCommaDecimal(text.trimmed()).text;
    // Strips one leading "0." or "." only. "0,87" becomes "0.87" and then "87", while "1.5" keeps
    // its point and so is no plain number for DigitsValue.
    if (digits.startsWith(QLatin1StringView("0.")))
        digits.remove(0, 2);
    else if (digits.startsWith(u'.'))
        digits.remove(0, 1);
    const std::optional<int> value = DigitsValue(digits, 2);
    if (!value)
        return std::nullopt;
    // The number of characters decides, not the value: "7" is seven tenths and gives 70, "07"
    // stays 7.
    return digits.size() == 1 ? *value * 10 : *value;
}

CatalogueModel::CatalogueModel(Catalogue& store, QObject* parent)
    : QAbstractTableModel(parent), store_(store), rows_(static_cast<int>(store.Entries().size()))
{
}

FileResult CatalogueModel::Replace(std::vector<CatalogueEntry> entries)
{
    FileResult result = store_.Replace(std::move(entries));
    // Refresh compares the store's size with rows_, so it can only run once the store has changed;
    // after a failure there is nothing to announce.
    if (result)
        Refresh();
    return result;
}

FileResult CatalogueModel::Put(const CatalogueEntry& entry)
{
    FileResult result = store_.Put(entry);
    // Whether the entry was added or took another's place need not be known here: Refresh compares
    // the counts and reports every row as changed.
    if (result)
        Refresh();
    return result;
}

FileResult CatalogueModel::AddNew()
{
    std::vector<CatalogueEntry> entries = store_.Entries();
    CatalogueEntry entry;
    entry.mean = QStringLiteral("100");
    entry.sd = QStringLiteral("15");
    entry.reliability = 90;
    // Ends by itself, since each entry held can block only one of the names. With "Neuer Test" and
    // "Neuer Test 2" taken, n stops at 3.
    for (int n = 1;; ++n) {
        entry.test = n == 1 ? QStringLiteral("Neuer Test") : QStringLiteral("Neuer Test %1").arg(n);
        if (std::none_of(entries.begin(), entries.end(),
                         [&](const CatalogueEntry& e) { return SameSubtest(e, entry); }))
            break;
    }
    entries.push_back(entry);
    return Replace(std::move(entries));
}

FileResult CatalogueModel::Remove(std::vector<int> rows)
{
    std::vector<CatalogueEntry> entries = store_.Entries();
    // The erasing below needs ascending rows without repeats: {3, 1, 3} becomes {1, 3}. A row
    // erased twice would take the entry that moved up into its place.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // From the bottom up, so the rows still to go keep their places.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        // Rows outside the list are skipped without an error.
        if (*row >= 0 && *row < static_cast<int>(entries.size()))
            entries.erase(entries.begin() + *row);
    }
    return Replace(std::move(entries));
}

void CatalogueModel::Refresh()
{
    const int now = static_cast<int>(store_.Entries().size());
    // The difference is always reported at the end, wherever the change was. If row 0 of 5 is
    // deleted, the views hear that row 4 went, and dataChanged then makes them read rows 0 to 3
    // again.
    if (now > rows_) {
        beginInsertRows(QModelIndex(), rows_, now - 1);
        // rows_ changes between the begin and end calls because rowCount answers from it, and Qt
        // expects the old count before and the new one after.
        rows_ = now;
        endInsertRows();
    } else if (now < rows_) {
        beginRemoveRows(QModelIndex(), now, rows_ - 1);
        rows_ = now;
        endRemoveRows();
    }
    // An empty catalogue has no last row, so index(now - 1, ...) would be invalid.
    if (now > 0)
        emit dataChanged(index(0, 0), index(now - 1, kCatalogueColumns - 1));
}

int CatalogueModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int CatalogueModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kCatalogueColumns;
}

QVariant CatalogueModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const std::vector<CatalogueEntry>& entries = store_.Entries();
    // Checked against the store and not rows_: the store may already be shorter while the views
    // still know the old rows.
    if (index.row() >= static_cast<int>(entries.size()))
        return {};
    return Cell(entries[static_cast<std::size_t>(index.row())], index.column());
}

QVariant CatalogueModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < kCatalogueColumns)
        return CatalogueColumnTitle(static_cast<CatalogueColumn>(section));
    // Row headers come from Qt's default, which numbers from 1; the "Zeile %1" message in setData
    // counts the same way.
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags CatalogueModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}

bool CatalogueModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // All checks work on this copy, so a refused value never reaches the store.
    std::vector<CatalogueEntry> entries = store_.Entries();
    const int row = index.row();
    if (role != Qt::EditRole || !index.isValid() || row >= static_cast<int>(entries.size()))
        return false;
    // Leaving an editor without a change thus causes no write and no duplicate check.
    if (value == data(index, role))
        return true;
    CatalogueEntry& entry = entries[static_cast<std::size_t>(row)];
    QString problem = TakeText(entry, index.column(), SingleLineText(value.toString()).trimmed());
    // Each later check runs only while no problem is found, so the user gets the reason of the
    // first that failed.
    if (problem.isEmpty())
        problem = CheckEntry(entry);
    if (problem.isEmpty()) {
        // The last row with the same test and subtest is named.
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (i != static_cast<std::size_t>(row) && SameSubtest(entries[i], entry))
                problem = QStringLiteral("Test und Untertest stehen schon in Zeile %1.").arg(i + 1);
        }
    }
    if (problem.isEmpty()) {
        // `entry` refers into `entries` and must not be used after this move.
        const FileResult result = store_.Replace(std::move(entries));
        if (!result)
            problem = result.reason;
    }
    if (!problem.isEmpty()) {
        emit refused(problem);
        return false;
    }
    // The number of rows is unchanged, so announcing this row is enough and Refresh is not needed.
    emit dataChanged(this->index(row, 0), this->index(row, kCatalogueColumns - 1));
    return true;
}

} // namespace mirelo
