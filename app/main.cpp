// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandline.h"
#include "mireloapplication.h"
#include "nodisplay.h"
#include "platform.h"
#include "programwindows.h"

int main(int argc, char* argv[])
{
    // "--help", "--version" and usage errors end the program before it needs a display.
    if (const std::optional<int> exitCode = mirelo::HandleCommandLine(argc, argv)) {
        return *exitCode;
    }
    if (const std::optional<QByteArray> unknown = mirelo::UnknownPlatform(argc, argv)) {
        return mirelo::ReportUnknownPlatform(*unknown);
    }
    if (mirelo::DisplayMissing(argc, argv)) {
        return mirelo::ReportDisplayMissing();
    }
    mirelo::DisplayConnectionGuard guard;
    MireloApplication app(argc, argv);
    guard.End();

    mirelo::ApplyAppLook(app);
    // Lets the desktop match the windows to the installed menu entry (and its icon).
    MireloApplication::setDesktopFileName(QStringLiteral("org.mirelo.Mirelo"));

    ProgramWindows windows;
    windows.MainProg.show();
    // Rows an earlier run left unexported (it crashed or was killed) can be put back.
    windows.Guard.OfferRestore();
    return MireloApplication::exec();
}
