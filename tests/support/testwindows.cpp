// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/testwindows.h"

TestWindows::TestWindows()
{
    if (!state_.isValid()) {
        qFatal("no temporary state folder for the windows");
    }
}

TestWindows::~TestWindows()
{
    End();
}

void TestWindows::Create()
{
    End();
    windows_ = std::make_unique<mirelo::ProgramWindows>(JournalFolder());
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

QString TestWindows::StatePath(const QString& name) const
{
    return state_.filePath(name);
}
