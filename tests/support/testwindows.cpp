// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/testwindows.h"

TestWindows::TestWindows()
{
    if (!state_.isValid()) {
        qFatal("no temporary state folder for the windows");
    }
    // Whatever reads the data or settings folder on its own finds the fixture's.
    hadDataHome_ = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    // qgetenv() gives an empty array for an unset variable too, hence the separate flag: the
    // destructor restores an empty value but removes a variable that was not set.
    dataHome_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(state_.filePath(QStringLiteral("data"))));
    hadConfigHome_ = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    configHome_ = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(state_.filePath(QStringLiteral("config"))));
}

TestWindows::~TestWindows()
{
    // Comes before the variables are put back, so that whatever the windows do while ending still
    // finds the fixture's folders.
    End();
    if (hadDataHome_)
        qputenv("XDG_DATA_HOME", dataHome_);
    else
        qunsetenv("XDG_DATA_HOME");
    if (hadConfigHome_)
        qputenv("XDG_CONFIG_HOME", configHome_);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

void TestWindows::Create()
{
    // Without this the new windows would be built while the old ones still live, because the
    // assignment destroys the old set last.
    End();
    windows_ = std::make_unique<mirelo::ProgramWindows>(JournalFolder(), CatalogueFolder());
}

bool TestWindows::Open()
{
    Create();
    return ShowActive(MainProg());
}

void TestWindows::End()
{
    windows_.reset();
}

QString TestWindows::JournalFolder() const
{
    return state_.filePath(QStringLiteral("mirelo"));
}

QString TestWindows::CatalogueFolder() const
{
    // Must match the "data" folder set as XDG_DATA_HOME in the constructor.
    return state_.filePath(QStringLiteral("data/mirelo"));
}

QString TestWindows::SettingsFolder() const
{
    return state_.filePath(QStringLiteral("config/mirelo"));
}

QString TestWindows::StatePath(const QString& name) const
{
    return state_.filePath(name);
}
