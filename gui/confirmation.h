// SPDX-FileCopyrightText: 2026 The Mirelo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A short confirmation that a step the user started has happened ("12 Einträge importiert,
// 2 ersetzt"), where nothing else shows it: a file written or read, figures taken into the
// catalogue. The program shows it for a while in the main window's status bar; until a sink is
// installed (a window on its own, a test), a confirmation goes nowhere.
//
//     Confirm(QStringLiteral("Tabelle als „bericht.htm“ gespeichert"));
#pragma once

#include <QString>

#include <functional>

namespace mirelo
{

using ConfirmationSink = std::function<void(const QString& text)>;

// Hands `text` to the installed sink.
void Confirm(const QString& text);
// Installs `sink` (empty: none) and answers the one it replaces.
ConfirmationSink SetConfirmationSink(ConfirmationSink sink);

// How long the status bar shows a confirmation.
inline constexpr int kConfirmationMilliseconds = 10000;

} // namespace mirelo
