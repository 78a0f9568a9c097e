// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Exports a one-row invariance table through the table window to the file named on the
// command line, as "Speichern unter" does, and prints "ok" or the text of the error box.
// Used by overwrite_test.sh, which runs it as different users.
#include "records/recordmodel.h"
#include "tests/support/testsupport.h"
#include "windows/tabelle.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: export_helper FILE\n", stderr);
        return 2;
    }
    mirelo::RecordModel records;
    mirelo::TFTabelle window(records);
    window.SetMode(mirelo::TableKind::Invariance);
    if (!window.AddRecord({"1", "Neue Seite", "0.90", "100", "0.85", "0.93", "0.08",
                           "Praktisch invariant (p<.05)"}))
        return 2;

    BoxAnswerer box;
    const bool ok = window.ExportHtml(QString::fromLocal8Bit(argv[1]));
    std::puts(ok ? "ok" : box.text.simplified().toUtf8().constData());
    return ok ? 0 : 1;
}
