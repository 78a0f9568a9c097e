// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the data layer's file tests share: files written and read whole, and everything a
// record store holds as lines, for comparing what a file gave back with what went in.
#pragma once

#include "records/files/journalformat.h"
#include "records/recordstore.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace mirelo
{

// Writes `bytes` to `path`; stops the test program when that fails (a fixture must exist).
void WriteFile(const QString& path, const QByteArray& bytes);
// The bytes of the file at `path`, or none when it cannot be read.
QByteArray ReadAll(const QString& path);

// Every field of `store`: a line with its deletions since the last export, then one line per
// record, its cells, its kept calculation (in hexadecimal, so that every bit counts) and
// whether it is exported.
QStringList Dump(const RecordStore& store);
// Both tables, the invariance table first, parted by "--".
QStringList Dump(const TableStores& tables);

} // namespace mirelo
