// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The German texts the program shows for failures of the file system.
#pragma once

#include <QString>

namespace mirelo
{

// A German sentence for the system error number `error` (an errno value), e.g.
//   FileErrorText(EACCES)       == "Der Zugriff wurde verweigert."
//   FileErrorText(ENAMETOOLONG) == "Der Dateiname ist zu lang."
// Every text is one whole sentence with its full stop, so that texts can follow one another.
// The system's own texts are English on many desktops and are never used. A number without a
// text of its own gets a general one that still names the number, so that it can be looked
// up: "Das System meldet einen Fehler mit der Nummer 71."
QString FileErrorText(int error);

// The one text for a file of the program (a journal, a case) that cannot be read as it was
// written: "Die Datei ist unvollständig oder beschädigt."
QString DamagedFileText();

} // namespace mirelo
