// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window tests' fixture: the program's windows as main() creates them, writing their
// journal into a temporary state folder of the fixture's own, and the main() of the window
// tests.
#pragma once

#include "app/mireloapplication.h"
#include "app/platform/platform.h"
#include "app/programwindows.h"
#include "tests/support/testsupport.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Owns a temporary state folder, removed with everything in it when the fixture goes, and the
// program's windows on it: the windows a test creates never write into the user's state, data
// or settings folder, whether the test runs under CTest or by hand. Tests reach the windows through
// the accessors below, so that how the program holds its windows stays the fixture's business.
//
//     void init() { windows = std::make_unique<TestWindows>(); QVERIFY(windows->Open()); }
//     void cleanup() { windows.reset(); }
class TestWindows
{
public:
    // The state folder, empty; no windows yet.
    TestWindows();
    // Ends the windows first, as the program's end does, then removes the folder.
    ~TestWindows();
    TestWindows(const TestWindows&) = delete;
    TestWindows& operator=(const TestWindows&) = delete;

    // Creates the program's windows, all hidden, after ending those of an earlier call: a
    // second call is the program's next start on the same state folder.
    void Create();
    // Create(), then shows the main window and waits until it is active; false when it never
    // becomes active.
    [[nodiscard]] bool Open();
    // Ends the windows as the program's end does; the state folder and what it holds stay.
    void End();
    bool Exist() const { return windows_ != nullptr; }

    // Where the journal is written: "mirelo" in the state folder, created by the program only
    // when it writes.
    QString JournalFolder() const;
    // Where the test catalogue is kept: "mirelo" in a data folder of the fixture's own, which is
    // also the process's XDG_DATA_HOME while the fixture lives.
    QString CatalogueFolder() const;
    // Where the user's settings are kept: "mirelo" in a settings folder of the fixture's own,
    // which is also the process's XDG_CONFIG_HOME while the fixture lives.
    QString SettingsFolder() const;
    // A path in the state folder, for files of a test's own (an export, a blocking file).
    QString StatePath(const QString& name) const;

    // The windows and the data; only while they exist.
    mirelo::ProgramWindows& All() { return *windows_; }
    mirelo::TMainProg& MainProg() { return windows_->MainProg; }
    mirelo::TFInfo& FInfo() { return windows_->FInfo.get(); }
    mirelo::TFTabelle& FTabelle() { return windows_->FTabelle.get(); }   // invariance table
    mirelo::TFTabelle& FTabelle2() { return windows_->FTabelle2.get(); } // classification table
    mirelo::ResultTables& Tables() { return windows_->Tables; }
    mirelo::SessionGuard& Guard() { return windows_->Guard; }
    mirelo::CatalogueActions& Catalogue() { return windows_->Catalogue.get(); }
    mirelo::CaseActions& Case() { return windows_->Case; }

private:
    QTemporaryDir state_;
    QByteArray dataHome_; // XDG_DATA_HOME before the fixture
    bool hadDataHome_ = false;
    QByteArray configHome_; // XDG_CONFIG_HOME before the fixture
    bool hadConfigHome_ = false;
    std::unique_ptr<mirelo::ProgramWindows> windows_;
};

// Runs the tests of `Test` in the program's application with its look, as main() sets it up.
template <class Test> int RunWindowTests(int argc, char** argv)
{
    mirelo::MireloApplication app(argc, argv);
    mirelo::ApplyAppLook(app);
    Test test;
    return QTest::qExec(&test, argc, argv);
}

// The main() of a window test program.
#define MIRELO_WINDOW_TEST_MAIN(Test)                                                              \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        return RunWindowTests<Test>(argc, argv);                                                   \
    }
