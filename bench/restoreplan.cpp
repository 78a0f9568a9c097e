// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What deciding the restore at start costs (PlanRestore, the work before the restore question),
// for a journal folder that earlier runs filled:
//   many    JOURNALS journals of ROWS rows in each table (classification rows with the
//           calculation they were computed from), the newest offered, the others waiting
//   large   one journal of 8 MiB (ROWS rows, laid out with blanks) beside one ordinary journal;
//           larger than kMaxJournalBytes, it is set aside from its size without being read
// The folder is made before the measured step and the step runs once in Step(), so that the
// instruction count is repeatable on a busy machine:
//
//   valgrind --tool=callgrind --toggle-collect='*Step*' mirelo_restoreplan many 100 100
//
// Prints the step's processor time of this thread in milliseconds and how much the peak
// resident memory grew during it, in KiB.
// Usage: mirelo_restoreplan many|large [ROWS] [JOURNALS]   (ROWS 0..100, default 100 and 100)
#include "records/files/restoreplan.h"
#include "calc/classification.h"
#include "calc/numbers.h"
#include "records/files/sessionjournal.h"
#include "records/recordcompose.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace
{

double ThreadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

long PeakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Both tables with `rows` rows each, as the program writes them.
mirelo::TableStores Tables(int rows)
{
    using namespace mirelo;
    TableStores tables;
    for (int k = 1; k <= rows; ++k) {
        const QString name = QStringLiteral("Untertest %1").arg(k);
        (void)tables[0].AddRecord({QString::number(k), name, QStringLiteral("0.90"),
                                   QStringLiteral("100"), QStringLiteral("0.85"),
                                   QStringLiteral("0.93"), QStringLiteral("0.08"),
                                   QStringLiteral("Praktisch invariant (p<.05)")},
                                  k % 2 == 0);
        ClassificationCheck check;
        check.scoreText = std::to_string(30 + (k * 37) % 41);
        check.meanText = "50";
        check.sdText = "10";
        check.score = ParseDecimal(check.scoreText);
        check.mean = ParseDecimal(check.meanText);
        check.sd = ParseDecimal(check.sdText);
        check.reliabilityHundredths = 80 + k % 15;
        check.result = Classify(check.score, check.mean, check.sd, check.reliabilityHundredths,
                                check.alpha.z, check.nksDigit);
        (void)tables[1].AddRecord(MakeClassificationRecord(name, check),
                                  MakeClassificationSource(check), k % 3 == 0);
    }
    return tables;
}

bool Put(const QString& path, const QByteArray& bytes, int ageSeconds)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return false;
    out.close();
    const time_t when = ::time(nullptr) - ageSeconds;
    const timeval times[2] = {{when, 0}, {when, 0}};
    return ::utimes(QFile::encodeName(path).constData(), times) == 0;
}

// The measured step; not inlined, so that callgrind can count it alone.
[[gnu::noinline]] int Step(const QString& folder)
{
    const mirelo::RestorePlan plan = mirelo::PlanRestore(folder, QDateTime::currentDateTime());
    return plan.laterOffers + static_cast<int>(plan.unreadable.size()) +
           (plan.offer != nullptr ? 1 : 0);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const char* what = argc > 1 ? argv[1] : "many";
    const int rows = argc > 2 ? std::atoi(argv[2]) : 100;
    const int journals = argc > 3 ? std::atoi(argv[3]) : 100;
    const bool many = std::strcmp(what, "many") == 0;
    if ((!many && std::strcmp(what, "large") != 0) || rows < 0 || rows > mirelo::kMaxRecords ||
        journals < 1) {
        std::fprintf(stderr, "usage: mirelo_restoreplan many|large [ROWS] [JOURNALS]\n");
        return 2;
    }
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("mirelo"));
    if (!dir.isValid() || !QDir().mkpath(folder)) {
        std::fprintf(stderr, "mirelo_restoreplan: no temporary folder\n");
        return 1;
    }
    const QByteArray bytes = mirelo::JournalBytes(Tables(rows));
    bool written = true;
    if (many) {
        for (int j = 0; j < journals; ++j)
            written = written &&
                      Put(folder + QStringLiteral("/journal-%1-%1.json").arg(j + 1), bytes, 60 + j);
    } else {
        // The blanks go where JSON allows them: before the closing brace.
        QByteArray large = bytes;
        large.insert(large.size() - 1, QByteArray(8 * 1024 * 1024 - large.size(), ' '));
        written = Put(folder + QStringLiteral("/journal-1-1.json"), large, 60) &&
                  Put(folder + QStringLiteral("/journal-2-2.json"), bytes, 120);
    }
    if (!written) {
        std::fprintf(stderr, "mirelo_restoreplan: the journals cannot be written\n");
        return 1;
    }

    const long peakBefore = PeakKiB();
    const double start = ThreadCpuMs();
    const int decided = Step(folder);
    const double cpu = ThreadCpuMs() - start;
    std::printf("%s rows %d: %.2f ms CPU, peak +%ld KiB, %d journals decided\n", what, rows, cpu,
                PeakKiB() - peakBefore, decided);
    return 0;
}
