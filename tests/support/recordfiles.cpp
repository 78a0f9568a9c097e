// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/recordfiles.h"

#include <QFile>
#include <QtGlobal>

namespace mirelo
{

// Prepares and reads whole files for tests, and renders record tables as lines of text that can be
// compared. A file that cannot be written stops the test program, while one that cannot be read
// counts as empty.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot prepare %s", qPrintable(path));
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // A missing file and an empty one give the same result here.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList Dump(const RecordStore& store)
{
    QStringList lines{QStringLiteral("deleted %1").arg(store.DeletedSinceExport())};
    // Records are numbered from 1, so the last index is the count itself.
    for (int k = 1; k <= store.RecordCount(); ++k) {
        const TabRecord& r = store.Record(k);
        QString source;
        if (const std::optional<ClassificationSource>& s = store.Source(k)) {
            // The first arg() call fills %1 to %3 together; each later one takes the lowest number
            // left.
            source = QStringLiteral(" [source %1 %2 %3 %4 %5 %6]")
                         .arg(QString::number(s->score, 'a'), QString::number(s->mean, 'a'),
                              QString::number(s->sd, 'a'))
                         .arg(s->reliabilityHundredths)
                         .arg(s->alphaPercent)
                         .arg(s->decimals);
        }
        // The + binds before the <<, so cells, source and export mark form one line.
        lines << QStringList(r.begin(), r.end()).join(u'|') + source +
                     (store.Exported(k) ? QStringLiteral(" [exported]") : QString());
    }
    return lines;
}

QStringList Dump(const TableStores& tables)
{
    return Dump(tables[0]) + QStringList{QStringLiteral("--")} + Dump(tables[1]);
}

} // namespace mirelo
