// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How fast the program answers: a click on a calculation button until the window shows the
// result, and the HTML export of a full result table. Prints the median (and the spread) over
// many repetitions; the first repetition of each kind is reported on its own as the cold case.
// The window is repainted synchronously after each click (repaint()), so the time includes
// painting the whole main window.
//
// Usage: mirelo_response [REPETITIONS]   (default 300)
// Runs on any platform plugin; response.sh runs it offscreen and on a private Xvfb.
#include "app/intspinfield.h"
#include "app/mireloapplication.h"
#include "app/platform/platform.h"
#include "app/programwindows.h"
#include "records/recordcompose.h"
#include "records/tablemode.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

namespace
{

template <class T> T* Control(QWidget* window, const char* name)
{
    T* w = window->findChild<T*>(QLatin1String(name));
    if (w == nullptr) {
        std::fprintf(stderr, "mirelo_response: no control %s\n", name);
        std::exit(1);
    }
    return w;
}

double ThreadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Percentile90(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() * 9 / 10];
}

// Runs `prepare` (untimed) and then `measured` (timed) `repetitions` times and prints, in
// milliseconds, the median and 90th percentile of the wall time, the median of the processor
// time of this thread (what the program itself spent; the wall time adds waiting for the
// disk and for the processor on a shared machine), and the first run on its own (cold).
void Measure(const char* what, int repetitions, const std::function<void()>& prepare,
             const std::function<void()>& measured)
{
    std::vector<double> wall;
    std::vector<double> cpu;
    double coldWall = 0.0;
    for (int i = 0; i < repetitions; ++i) {
        prepare();
        const double cpuStart = ThreadCpuMs();
        QElapsedTimer timer;
        timer.start();
        measured();
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        const double cpuMs = ThreadCpuMs() - cpuStart;
        if (i == 0) {
            coldWall = ms;
            continue;
        }
        wall.push_back(ms);
        cpu.push_back(cpuMs);
    }
    std::printf("%-46s median %7.3f ms  p90 %7.3f ms  CPU median %7.3f ms  cold %7.3f ms\n", what,
                Median(wall), Percentile90(wall), Median(cpu), coldWall);
}

} // namespace

int main(int argc, char* argv[])
{
    mirelo::MireloApplication app(argc, argv);
    mirelo::ApplyAppLook(app);
    const int repetitions = std::max(argc > 1 ? std::atoi(argv[1]) : 300, 3);

    // The journal of the measured rows and the test catalogue go to a folder of their own,
    // removed at the end.
    QTemporaryDir state;
    mirelo::ProgramWindows windows(state.filePath(QStringLiteral("mirelo")),
                                   state.filePath(QStringLiteral("katalog")));
    mirelo::TMainProg& main = windows.MainProg;
    main.show();
    if (!QTest::qWaitForWindowExposed(&main)) {
        std::fprintf(stderr, "mirelo_response: the main window did not show\n");
        return 1;
    }
    std::printf("platform %s, %d repetitions (medians without the first, cold run)\n",
                qPrintable(QGuiApplication::platformName()), repetitions);

    // The first opening of each secondary window: the click until the window has painted.
    const auto firstOpening = [&](const char* what, const char* windowName, auto open) {
        QElapsedTimer timer;
        timer.start();
        open();
        QWidget* window = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QLatin1String(windowName) && top->isVisible())
                window = top;
        }
        if (window == nullptr || !QTest::qWaitForWindowExposed(window)) {
            std::fprintf(stderr, "mirelo_response: %s did not open\n", what);
            std::exit(1);
        }
        window->repaint();
        std::printf("%-48s %8.3f ms (once)\n", what, timer.nsecsElapsed() / 1e6);
        window->hide();
    };
    firstOpening("first opening: information window (F1)", "TFInfo",
                 [&] { main.findChild<QAction*>(QStringLiteral("Information2"))->trigger(); });
    auto* tableButton = Control<QPushButton>(&main, "kltable");
    tableButton->setEnabled(true);
    firstOpening("first opening: classification table", "TFTabelle",
                 [&] { QTest::mouseClick(tableButton, Qt::LeftButton); });

    // Invariance check, R = .90, N = 100.
    Control<mirelo::IntSpinField>(&main, "reledit")->setValue(90);
    Control<mirelo::IntSpinField>(&main, "Spnedit")->setValue(100);
    auto* bcalc = Control<QPushButton>(&main, "BCalc");
    auto* verdict = Control<QLineEdit>(&main, "EOutputInv");
    Measure(
        "Berechnen (R=90, N=100) to painted result", repetitions,
        [&] {
            for (const char* name : {"EOutputKint", "EOutputInv", "EOutputLG", "EOutputRG"})
                Control<QLineEdit>(&main, name)->clear();
            main.repaint();
        },
        [&] {
            QTest::mouseClick(bcalc, Qt::LeftButton);
            main.repaint();
        });
    if (verdict->text().isEmpty()) {
        std::fprintf(stderr, "mirelo_response: Berechnen showed no result\n");
        return 1;
    }

    // Classification of a score of 115 on a scale with mean 100 and SD 15, R = .90, 5 %.
    Control<QLineEdit>(&main, "TWedit")->setText(QStringLiteral("115"));
    Control<QLineEdit>(&main, "Medit")->setText(QStringLiteral("100"));
    Control<QLineEdit>(&main, "SDedit")->setText(QStringLiteral("15"));
    Control<QComboBox>(&main, "klasel")->setCurrentIndex(1);
    auto* klcalc = Control<QPushButton>(&main, "Klcalc");
    auto* klf = Control<QLineEdit>(&main, "klf");
    Measure(
        "Berechnen (classification) to painted result", repetitions,
        [&] {
            for (const char* name : {"klb", "krb", "klf"})
                Control<QLineEdit>(&main, name)->clear();
            main.repaint();
        },
        [&] {
            QTest::mouseClick(klcalc, Qt::LeftButton);
            main.repaint();
        });
    if (klf->text().isEmpty()) {
        std::fprintf(stderr, "mirelo_response: the classification showed no result\n");
        return 1;
    }

    // A full invariance table: 100 records.
    mirelo::TFTabelle& table = windows.FTabelle.get();
    for (int k = 1; k <= 100; ++k) {
        const QString name = QStringLiteral("Müller-Lüdenscheid, Probandin %1").arg(k);
        if (!table.AddRecord(mirelo::MakeInvarianceRecord(
                k, name, 90, 100, QStringLiteral("-7.23"), QStringLiteral("7.23"),
                QStringLiteral("14.46"), QStringLiteral("invariant"),
                QStringLiteral(" (p<.05)")))) {
            std::fprintf(stderr, "mirelo_response: the table refused record %d\n", k);
            return 1;
        }
    }

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "mirelo_response: no temporary directory\n");
        return 1;
    }
    const QString file = dir.filePath(QStringLiteral("tabelle.htm"));
    Measure(
        "HTML export, 100 rows (ExportHtml to a file)", repetitions, [] {},
        [&] {
            if (!table.ExportHtml(file))
                std::exit(1);
        });

    // The page alone, written into memory: what the export costs without the file system.
    mirelo::HtmlPage page{
        file, table.Title(), mirelo::TableModeFor(mirelo::TableKind::Invariance)->headers, {}};
    Measure(
        "HTML page, 100 rows, into memory", repetitions, [] {},
        [&] {
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            page.stamp = mirelo::ExportStampAt(QDateTime::currentDateTime(), QLocale::system());
            if (!mirelo::WriteHtmlTable(buffer, page, table.Records()))
                std::exit(1);
        });
    return 0;
}
