// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/commandline.h"
#include "app/mireloapplication.h"
#include "app/platform/displayconnectionguard.h"
#include "app/platform/fontconfigwarmup.h"
#include "app/platform/platform.h"
#include "app/platform/terminationsignals.h"
#include "app/programwindows.h"

int main(int argc, char* argv[])
{
    // Before any file is written: a write beyond the file size limit fails (EFBIG) and is
    // reported, instead of ending the program.
    mirelo::IgnoreFileSizeSignal();
    // "--help", "--version" and usage errors end the program before it needs a display.
    QString caseFile;
    if (const std::optional<int> exitCode = mirelo::HandleCommandLine(argc, argv, &caseFile)) {
        return *exitCode;
    }
    if (const std::optional<QByteArray> unknown = mirelo::UnknownPlatform(argc, argv)) {
        return mirelo::ReportUnknownPlatform(*unknown);
    }
    if (mirelo::DisplayMissing(argc, argv)) {
        return mirelo::ReportDisplayMissing();
    }
    // The font configuration is read while the application connects to the display.
    mirelo::FontConfigWarmUp fontConfig;
    mirelo::DisplayConnectionGuard guard;
    mirelo::MireloApplication app(argc, argv);
    guard.End();

    mirelo::ApplyAppLook(app);
    // Lets the desktop match the windows to the installed menu entry (and its icon).
    mirelo::MireloApplication::setDesktopFileName(QStringLiteral("org.mirelo.Mirelo"));

    fontConfig.Wait(); // the main window measures its texts as it is built
    // The journal folder and the catalogue's folder are the program's only places on disk
    // besides the exports.
    mirelo::ProgramWindows windows(mirelo::JournalFolder(), mirelo::CatalogueFolder());
    // A logout or "kill PID": the orderly end, without a question (nobody is there to answer);
    // the tables keep their journal when rows would be lost (neither exported nor in the open
    // case), and remove it otherwise.
    bool terminated = false;
    const mirelo::TerminationSignals termination([&terminated, &windows](int) {
        terminated = true;
        windows.Guard.EndWithoutQuestion(); // rows all saved in the case leave no journal
        mirelo::MireloApplication::exit(0); // also ends a message box that is open
    });
    windows.MainProg.show();
    // Rows an earlier run left unexported (it crashed or was killed) can be put back.
    windows.Guard.OfferRestore();
    // A case file named on the command line (a double click in the file manager) is opened.
    if (!caseFile.isEmpty()) {
        windows.Case.OpenNamed(caseFile);
    }
    return terminated ? 0 : mirelo::MireloApplication::exec();
}
