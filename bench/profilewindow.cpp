// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the profile window costs the window's thread for one step of the classification table:
// an add (the last row of ROWS), an export marking the rows exported, a restore of ROWS rows,
// an add while the window is hidden, and a copy (the clipboard's data made and its text read,
// as a paste that wants text does); with the strengths and weaknesses: opening the window on
// ROWS rows, switching the analysis on, and a copy with it on (text and HTML read, as a paste
// into a word processor does; copystrengthspng also draws the picture). Each step runs once in
// Step(), with the events it leaves behind, so that instruction counts are repeatable on a busy
// machine:
//
//   valgrind --tool=callgrind --toggle-collect='*Step*' mirelo_profilewindow add 100
//
// Run on its own, it also prints the step's processor time of this thread in milliseconds.
// Usage: mirelo_profilewindow STEP ROWS   (ROWS 2..100), STEP one of add, export, restore,
//        hiddenadd, copy, copypng, open, strengths, copystrengths, copystrengthspng
#include "windows/profilewindow.h"
#include "records/recordmodel.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QMimeData>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>

namespace
{

double ThreadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// A T-scale row whose score varies with k, so that many pairs differ reliably.
void AddRow(mirelo::RecordModel& model, int k)
{
    const int score = 30 + (k * 37) % 41;
    const auto text = [](int v) { return QString::number(v); };
    const mirelo::TabRecord cells = {QStringLiteral("Untertest %1").arg(k),
                                     text(score),
                                     QStringLiteral("50"),
                                     QStringLiteral("10"),
                                     text(score - 5),
                                     text(score + 5),
                                     QStringLiteral("P-M-K"),
                                     QStringLiteral("durchschnittlich")};
    const mirelo::ClassificationSource source{
        static_cast<double>(score), 50, 10, 85 + k % 10, 10, 0};
    if (!model.AddRecord(cells, source)) {
        std::fprintf(stderr, "mirelo_profilewindow: the table is full\n");
        std::exit(1);
    }
}

// The measured step; not inlined, so that callgrind can count it alone.
[[gnu::noinline]] void Step(const std::function<void()>& step)
{
    step();
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const char* what = argc > 1 ? argv[1] : "add";
    const int rows = argc > 2 ? std::atoi(argv[2]) : 100;
    if (rows < 2 || rows > 100) {
        std::fprintf(stderr, "usage: mirelo_profilewindow add|export|restore|hiddenadd|copy|"
                             "copypng|open|strengths|copystrengths|copystrengthspng ROWS "
                             "(2..100)\n");
        return 2;
    }

    mirelo::RecordModel model;
    model.SetMode(mirelo::TableKind::Classification);
    const bool adds = std::strcmp(what, "add") == 0 || std::strcmp(what, "hiddenadd") == 0;
    for (int k = 1; k <= (adds ? rows - 1 : rows); ++k)
        AddRow(model, k);
    const mirelo::RecordStore saved = model.Records();

    const auto is = [what](const char* name) { return std::strcmp(what, name) == 0; };
    const auto switchOn = [](mirelo::ProfileWindow& profile) {
        profile.findChild<QCheckBox*>(QStringLiteral("StaerkenSchwaechen"))->setChecked(true);
    };
    std::unique_ptr<mirelo::ProfileWindow> opened;
    if (is("open")) {
        const double start = ThreadCpuMs();
        Step([&] {
            opened = std::make_unique<mirelo::ProfileWindow>(model);
            opened->show();
        });
        std::printf("open at %d rows: %.3f ms processor time of the window's thread\n", rows,
                    ThreadCpuMs() - start);
        return 0;
    }
    mirelo::ProfileWindow window(model);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "mirelo_profilewindow: the window did not show\n");
        return 1;
    }
    if (std::strcmp(what, "hiddenadd") == 0)
        window.hide();
    if (is("copystrengths") || is("copystrengthspng"))
        switchOn(window);
    QCoreApplication::processEvents();

    std::function<void()> step;
    if (is("strengths")) {
        step = [&] { switchOn(window); };
    } else if (is("copystrengths") || is("copystrengthspng")) {
        const bool png = is("copystrengthspng");
        step = [&window, png] {
            std::unique_ptr<QMimeData> data = window.ClipboardData();
            (void)data->text();
            (void)data->html();
            if (png)
                (void)data->data(QStringLiteral("image/png"));
        };
    } else if (adds)
        step = [&] { AddRow(model, rows); };
    else if (std::strcmp(what, "export") == 0)
        step = [&] { model.MarkExported(); };
    else if (std::strcmp(what, "restore") == 0)
        step = [&] { model.ReplaceRecords(saved); };
    else if (std::strcmp(what, "copy") == 0 || std::strcmp(what, "copypng") == 0) {
        const bool png = std::strcmp(what, "copypng") == 0;
        step = [&window, png] {
            std::unique_ptr<QMimeData> data = window.ClipboardData();
            (void)data->text();
            if (png)
                (void)data->data(QStringLiteral("image/png"));
        };
    } else {
        std::fprintf(stderr, "mirelo_profilewindow: unknown step %s\n", what);
        return 2;
    }

    const double start = ThreadCpuMs();
    Step(step);
    std::printf("%s at %d rows: %.3f ms processor time of the window's thread\n", what, rows,
                ThreadCpuMs() - start);
    return 0;
}
