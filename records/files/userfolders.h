// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program keeps its files among the user's base folders (the XDG base directories):
// the journal in the state folder, the test catalogue in the data folder, the settings in the
// config folder.
#pragma once

#include <QString>

namespace mirelo
{

// "mirelo" in the base folder the environment variable `variable` names when it holds an
// absolute path (a relative one is ignored, as the XDG rules say), else in `underHome` below the
// home folder:
//   ProgramFolder("XDG_STATE_HOME", ".local/state") == "/home/anna/.local/state/mirelo"
QString ProgramFolder(const char* variable, const QString& underHome);

} // namespace mirelo
