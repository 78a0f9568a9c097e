// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Prints where the program puts the named controls of the main window and of a table window,
// one line each, so that the end-to-end scripts click a control where it is rather than at a
// pixel number of their own:
//   main BAddToTable 145 476   (the centre, in the client area below the menu bar)
//   table BSave 561 236        (the centre, in the table window)
// The windows are made as the program makes them, on the offscreen platform, on a state folder
// of their own.

#include "tests/support/testwindows.h"

#include "app/mainprog.h"
#include "windows/tabelle.h"

#include <QTextStream>

namespace
{

void PrintControls(QTextStream& out, const char* window, QWidget* client)
{
    client->show();
    for (const QWidget* control : client->findChildren<QWidget*>()) {
        if (control->objectName().isEmpty() || control->objectName().startsWith(u"qt_"))
            continue;
        const QPoint centre = control->mapTo(client, control->rect().center());
        out << window << ' ' << control->objectName() << ' ' << centre.x() << ' ' << centre.y()
            << '\n';
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    mirelo::MireloApplication app(argc, argv);
    mirelo::ApplyAppLook(app);
    TestWindows windows;
    windows.Create();
    QTextStream out(stdout);
    windows.MainProg().show();
    PrintControls(out, "main", windows.MainProg().centralWidget());
    PrintControls(out, "table", &windows.FTabelle());
    return 0;
}
