// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command line. "--help" and "--version" answer on the terminal and end the
// program before any window is made, so they need no display. The toolkit's own options
// ("-platform", "-style", ...) pass on to it unchanged. One argument that is no option names a
// case file to open (as the file manager passes it); anything else is a usage error.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QTextStream;

namespace mirelo
{

inline constexpr int kExitUsage = 2;

// Reads the arguments (the program's name first, as in argv). Returns the exit code when the
// program ends here: 0 after the help text or the version was written to `out`, kExitUsage
// after a message on `err` for an unknown option or a second argument; returns nothing when
// the windows are to open, with the case file to open in `caseFile` (empty without one).
//   {"mirelo"}                      -> nothing
//   {"mirelo", "-platform", "xcb"}  -> nothing (the toolkit's option)
//   {"mirelo", "Fall.mirelo"}       -> nothing, caseFile "Fall.mirelo"
//   {"mirelo", "a.mirelo", "b"}     -> 2, err: Das Programm öffnet einen Fall; „b“ ist einer zu
//                                      viel.
//   {"mirelo", "--version"}         -> 0, out "mirelo " + the version + "\n"
//   {"mirelo", "--verbose"}         -> 2, err: Die Option „--verbose“ gibt es nicht.
//   {"mirelo", "-platform"}         -> 2, err: Nach der Option „-platform“ fehlt ihr Wert.
std::optional<int> HandleCommandLine(const QStringList& arguments, QTextStream& out,
                                     QTextStream& err, QString* caseFile = nullptr);

// The same for the process's own arguments, answering on stdout and stderr.
std::optional<int> HandleCommandLine(int argc, char** argv, QString* caseFile = nullptr);

} // namespace mirelo
