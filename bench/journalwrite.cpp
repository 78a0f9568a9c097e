// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of one journal write after an add to a full table: both tables serialised (the
// invariance table with 100 rows of long cells, the classification table with 100 rows too) and
// written atomically and synced (file and folder), as the program does after every change.
// Prints the median and the slowest of the repetitions, for the serialisation alone, for
// serialisation plus synced write, and for what the window's thread spends when the write goes
// to the journal's own thread (JournalWriter), as it does in the program.
//
// Usage: mirelo_journalwrite [FOLDER] [REPETITIONS]
//   FOLDER       where the temporary journal folder is made (default: the system's temp folder);
//                pass a folder on the disk that holds ~/.local/state to measure that disk
//   REPETITIONS  default 500
// A synced write costs more than a frame (16 ms) on an ordinary disk, which is why the program
// writes on a thread of its own; goal for the window's share: under 2 ms.
#include "records/files/journalwriter.h"
#include "records/files/sessionjournal.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

struct Figures {
    double median;
    double slowest;
};

Figures Summary(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 500;
    QTemporaryDir dir(base + QStringLiteral("/mirelo-journalwrite-XXXXXX"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "mirelo_journalwrite: no temporary folder in %s\n", argv[1]);
        return 1;
    }

    mirelo::TableStores tables;
    for (int k = 1; k <= mirelo::kMaxRecords; ++k) {
        const QString name = QStringLiteral("Müller-Lüdenscheid, Probandin %1 – Ω😀").arg(k);
        (void)tables[0].AddRecord({QString::number(k), name, QStringLiteral("0.90"),
                                   QStringLiteral("100"), QStringLiteral("0.85"),
                                   QStringLiteral("0.93"), QStringLiteral("0.08"),
                                   QStringLiteral("Praktisch invariant (p<.05)")},
                                  k < 50);
        (void)tables[1].AddRecord({name, QStringLiteral("112.5"), QStringLiteral("100"),
                                   QStringLiteral("15"), QStringLiteral("104.25"),
                                   QStringLiteral("120.75"), QStringLiteral("P-M-K"),
                                   QStringLiteral("durchschnittlich bis überdurchschnittlich")});
    }

    mirelo::SessionJournal journal(dir.path());
    // The first write creates folder, lock and file.
    if (const mirelo::FileResult first = journal.Write(mirelo::JournalBytes(tables)); !first) {
        std::fprintf(stderr, "mirelo_journalwrite: %s\n", qPrintable(first.reason));
        return 1;
    }
    std::vector<double> serialise;
    std::vector<double> write;
    qsizetype bytes = 0;
    for (int i = 0; i < repetitions; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray content = mirelo::JournalBytes(tables);
        serialise.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        if (const mirelo::FileResult written = journal.Write(content); !written) {
            std::fprintf(stderr, "mirelo_journalwrite: %s\n", qPrintable(written.reason));
            return 1;
        }
        write.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        bytes = content.size();
    }
    journal.Remove();

    // In the program: serialised on the window's thread, handed to the writer's thread.
    std::vector<double> handOver;
    {
        mirelo::JournalWriter writer(dir.path());
        for (int i = 0; i < repetitions; ++i) {
            QElapsedTimer timer;
            timer.start();
            writer.Submit(mirelo::JournalBytes(tables));
            handOver.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        }
        if (const mirelo::FileResult last = writer.Flush(); !last) {
            std::fprintf(stderr, "mirelo_journalwrite: %s\n", qPrintable(last.reason));
            return 1;
        }
        writer.Remove();
    }

    const Figures s = Summary(serialise);
    const Figures w = Summary(write);
    const Figures h = Summary(handOver);
    std::printf("journal of 2 x 100 rows (%lld bytes) in %s, %d repetitions\n",
                static_cast<long long>(bytes), qPrintable(base), repetitions);
    std::printf("serialise              median %.3f ms   slowest %.3f ms\n", s.median, s.slowest);
    std::printf("serialise + synced write  median %.3f ms   slowest %.3f ms   (a frame: 16 ms)\n",
                w.median, w.slowest);
    std::printf(
        "window's thread, in the program  median %.3f ms   slowest %.3f ms   (goal < 2 ms)\n",
        h.median, h.slowest);
    return 0;
}
